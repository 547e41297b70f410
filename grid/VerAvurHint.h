#pragma once
// The grid's hint window: cell hints, scroll hints and hints over links.
#include "platform/ui/Hints.h"

class THTMLHintWindow : public THintWindow {
public:
    using THintWindow::THintWindow;
};

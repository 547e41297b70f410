#pragma once
// The base of windowed controls that host an embedded object of another program. No
// object is ever embedded here: the class exists as a base that components derive from,
// and behaves as a plain windowed control.
#include "platform/ui/Controls.h"

class TOleControl : public TWinControl {
public:
    explicit TOleControl(TComponent* AOwner) : TWinControl(AOwner) {}
};

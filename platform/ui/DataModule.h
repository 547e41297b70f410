#pragma once
// A data module: a component that holds a program's non-visual components in place of
// a form. It has no behaviour of its own; code tells it apart from a form by its class.
#include "platform/rtl/Component.h"

class TDataModule : public TComponent {
public:
    explicit TDataModule(TComponent* AOwner) : TComponent(AOwner) {}
};

#pragma once
// Giving back the window of a windowed control that is not shown, to save resources;
// it is made again when needed.
#include "platform/ui/Controls.h"

// Destroys the control's window (nothing for null).
void ZEVFreeResources(TWinControl* Control);

class TZEVResWinControl : public TWinControl {
public:
    using TWinControl::TWinControl;
    void FreeResources() { ZEVFreeResources(this); }
    void CreateHandle() override { TWinControl::CreateHandle(); }
};

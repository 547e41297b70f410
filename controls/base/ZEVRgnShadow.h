#pragma once
// The drop shadow of a shaped window: the library's shadow settings, off until a style
// is chosen.
#include "controls/base/ZEVFillObjects.h"

class TZEVRgnShadow : public TZEVShadow {
public:
    TZEVRgnShadow() {
        BeginUpdate();
        SetStyle(hssNone);
        EndUpdate(false);
    }
};

#pragma once
// Moving and sizing by the user, across controls: locking a whole form or container,
// and the border test that tells which edge or corner of a rectangle a point is on.
#include "platform/rtl/Geometry.h"
#include "platform/win/WinTypes.h"

class TCustomForm;
class TWinControl;

// Sets ControlLocked on every component of the form, or every child of the control,
// that can be moved and sized (nothing for null).
void ZEVSetCtlLocked(TCustomForm* Form, bool Value);
void ZEVSetCtlLocked(TWinControl* Control, bool Value);
// HTLEFT ... HTBOTTOMRIGHT for a point of R within Border pixels of its edges, 0 for a
// point inside them.
int ZEVControlSizingHitTest(HWND Window, const TPoint& P, const TRect& R, int Border);

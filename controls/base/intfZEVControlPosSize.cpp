/*
 * Locks or unlocks the direct components of a form or children of a control, skipping those
 * without IZEVControlPosSize, and sorts a point into an edge, a corner or the inside of a
 * rectangle.
 */
#include "controls/base/intfZEVControlPosSize.h"

#include "controls/base/intfZEVBase.h"
#include "platform/ui/Forms.h"

namespace {

void LockOne(TObject* Object, bool Value) {
    IZEVControlPosSize* pos = nullptr;
    if (ZEVSupports(Object, pos)) pos->set_ControlLocked(Value);
}

}  // namespace

void ZEVSetCtlLocked(TCustomForm* Form, bool Value) {
    if (Form == nullptr) return;
    for (int i = 0; i < Form->ComponentCount(); ++i) LockOne(Form->Components(i), Value);
}

void ZEVSetCtlLocked(TWinControl* Control, bool Value) {
    if (Control == nullptr) return;
    for (int i = 0; i < Control->ControlCount(); ++i) LockOne(Control->Controls(i), Value);
}

int ZEVControlSizingHitTest(HWND, const TPoint& P, const TRect& R, int Border) {
    // With R from 0 to 100 and Border 4, 95 is still inside and 96 is on the right edge.
    const TRect inner{R.Left + Border, R.Top + Border, R.Right - Border, R.Bottom - Border};
    const bool left = P.X < inner.Left, right = P.X >= inner.Right;
    if (P.Y >= inner.Bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (P.Y < inner.Top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    return left ? HTLEFT : right ? HTRIGHT : 0;
}

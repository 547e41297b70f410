/*
 * Shows a caption in a topmost popup window of its own, which takes no input because it is created
 * disabled. The appearance setters store their value and invalidate the control, so Paint picks it
 * up at the next repaint.
 */
#include "grid/VerObjPopupButton.h"

#include "grid/VerUtilDraw.h"
#include "platform/ui/controls/Panels.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/TextFlags.h"
#include "platform/gfx/TextOut.h"

TPopupButton::TPopupButton(TComponent* AOwner) : TCustomControl(AOwner) {
    FColor = clBtnFace;
    FParentColor = false;
}

void TPopupButton::SetFlat(bool Value) { FFlat = Value; Invalidate(); }
void TPopupButton::SetGradFrom(TColor Value) { FGradFrom = Value; Invalidate(); }
void TPopupButton::SetGradTo(TColor Value) { FGradTo = Value; Invalidate(); }

void TPopupButton::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    // The base's style is replaced, not extended, so no child-window bits survive.
    Params.Style = WS_POPUP | WS_DISABLED | WS_BORDER;
    Params.WindowClass.style |= CS_SAVEBITS;
}

void TPopupButton::CreateWnd() {
    TCustomControl::CreateWnd();
    // The flags keep position, size and activation as they are; only the stacking order changes.
    SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TPopupButton::Paint() {
    TCanvas* C = Canvas();
    TRect R = ClientRect();
    if (!FFlat) {
        TRect Frame = R;
        Frame3D(C, Frame, clWhite, clGray, 1);  // raised
    }
    // With FGradTo at clNone, DrawGradient fills R with FGradFrom alone.
    if (FGradFrom != clNone) DrawGradient(C, FGradFrom, FGradTo, 64, R, false);

    // The caption on one line, centred, cut with an ellipsis when too long. A caption
    // with markup shows as its plain text until the grid draws markup.
    C->Font()->Assign(Font());
    // An opaque background mode would put a box of background colour behind the letters.
    SetBkMode(C->Handle(), TRANSPARENT);
    String Text = Caption();
    DrawText(C->Handle(), Text.c_str(), int(Text.size()), &R,
             DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}

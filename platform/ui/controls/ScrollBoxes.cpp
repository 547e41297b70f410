/*
 * Adds a sunken border to a scrolling container that accepts child controls.
 */
#include "platform/ui/controls/ScrollBoxes.h"

TScrollBox::TScrollBox(TComponent* AOwner) : TScrollingWinControl(AOwner) {
    SetControlStyle(TControlStyleSet{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csAcceptsControls});
    SetBounds(Left(), Top(), 185, 41);
}

void TScrollBox::SetBorderStyle(TBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    // The edge is a creation style chosen in CreateParams, so a live window has to be recreated.
    if (HandleAllocated()) RecreateWnd();
}

void TScrollBox::CreateParams(TCreateParams& Params) {
    TScrollingWinControl::CreateParams(Params);
    if (FBorderStyle == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

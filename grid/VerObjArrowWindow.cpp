#include "grid/VerObjArrowWindow.h"

#include "platform/gfx/Regions.h"

namespace {

// The arrow outlines in window coordinates, one per direction.
constexpr TPoint ArrowOutline[4][7] = {
    {{5, 0}, {10, 5}, {7, 5}, {7, 9}, {3, 9}, {3, 5}, {0, 5}},    // up
    {{3, 0}, {7, 0}, {7, 4}, {9, 4}, {5, 8}, {1, 4}, {3, 4}},     // down
    {{0, 3}, {0, 7}, {4, 7}, {4, 10}, {8, 5}, {4, 0}, {4, 3}},    // left
    {{0, 5}, {4, 10}, {4, 7}, {8, 7}, {8, 3}, {4, 3}, {4, 0}},    // right
};

}  // namespace

TArrowWindow::TArrowWindow(TComponent* AOwner, TArrowDirection ADir) : TPanel(AOwner), FDir(ADir) {
    SetBevelOuter(bvNone);  // the arrow shows its colour inside its outline
    SetColor(clLime);
    FVisible = false;
    SetParent(dynamic_cast<TWinControl*>(AOwner));
}

void TArrowWindow::CreateParams(TCreateParams& Params) {
    TPanel::CreateParams(Params);
    Params.Style = WS_POPUP;
}

void TArrowWindow::CreateWnd() {
    TPanel::CreateWnd();
    HRGN Region = CreatePolygonRgn(ArrowOutline[FDir], 7, WINDING);
    SetWindowRgn(Handle(), Region, TRUE);
}

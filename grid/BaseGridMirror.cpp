// Cells of a grid laid out right to left: drawn as they would stand left to right on a
// canvas mirrored about the client width, their text written the right way round.
#include "grid/BaseGrid.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/TextLayout.h"

void TBaseGrid::SetCanvasMirrored(bool Value) {
    if (Value == FCanvasMirrored) return;
    HDC DC = Canvas()->Handle();
    TSavedMapping& M = FPlainMapping;
    if (Value) {
        M.Mode = GetMapMode(DC);
        GetWindowOrgEx(DC, &M.WindowOrg);
        GetViewportOrgEx(DC, &M.ViewportOrg);
        GetWindowExtEx(DC, &M.WindowExt);
        GetViewportExtEx(DC, &M.ViewportExt);
        // x becomes ClientWidth - x: a rectangle [L, R) shows as [W - R, W - L).
        SetMapMode(DC, MM_ANISOTROPIC);
        SetWindowOrgEx(DC, 0, 0, nullptr);
        SetWindowExtEx(DC, 1, 1, nullptr);
        SetViewportExtEx(DC, -1, 1, nullptr);
        SetViewportOrgEx(DC, M.ViewportOrg.X - M.WindowOrg.X + ClientWidth(), M.ViewportOrg.Y - M.WindowOrg.Y,
                         nullptr);
    } else {
        SetMapMode(DC, M.Mode);
        SetWindowExtEx(DC, M.WindowExt.cx, M.WindowExt.cy, nullptr);
        SetViewportExtEx(DC, M.ViewportExt.cx, M.ViewportExt.cy, nullptr);
        SetWindowOrgEx(DC, M.WindowOrg.X, M.WindowOrg.Y, nullptr);
        SetViewportOrgEx(DC, M.ViewportOrg.X, M.ViewportOrg.Y, nullptr);
    }
    FCanvasMirrored = Value;
}

TRect TBaseGrid::MirroredRect(const TRect& R) {
    const int W = ClientWidth();
    return TRect{W - R.Right, R.Top, W - R.Left, R.Bottom};
}

TBaseGrid::TPlainTextScope::TPlainTextScope(TBaseGrid* Grid, TRect& R)
    : FGrid(Grid), FRect(R), FActive(Grid->CanvasMirrored()) {
    if (!FActive) return;
    FRect = FGrid->MirroredRect(FRect);
    FGrid->SetCanvasMirrored(false);
}

TBaseGrid::TPlainTextScope::~TPlainTextScope() {
    if (!FActive) return;
    FGrid->SetCanvasMirrored(true);
    FRect = FGrid->MirroredRect(FRect);
}

unsigned TBaseGrid::TPlainTextScope::Format(unsigned Flags) const {
    if (!FActive || (Flags & DT_CENTER)) return Flags;
    return Flags ^ DT_RIGHT;
}

TAlignment TBaseGrid::TPlainTextScope::Alignment(TAlignment HA) const {
    if (!FActive || HA == taCenter) return HA;
    return HA == taLeftJustify ? taRightJustify : taLeftJustify;
}

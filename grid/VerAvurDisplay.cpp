// Keeping what the grid shows in step with its content: the update lock, column and row
// headers, the footer, gradients, scroll bars, visual-style adaptation, column sizes
// and stretching, and the cell controls.
#include "grid/VerAvur.h"

#include "grid/VerAvurFooter.h"
#include "grid/VerUtilDraw.h"

void TRedIzevozUvuv::BeginUpdate() { ++FUpdateCount; }

void TRedIzevozUvuv::EndUpdate() {
    if (FUpdateCount == 0) return;
    if (--FUpdateCount == 0) Invalidate();
}

void TRedIzevozUvuv::UpdateFooter() {
    if (FFooterPanel != nullptr && FFloatingFooter->Visible()) FFooterPanel->Invalidate();
}

void TRedIzevozUvuv::DrawGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, int Steps, TRect R,
                                  bool Direction) {
    ::DrawGradient(Canvas, FromColor, ToColor, Steps, R, Direction);
}

void TRedIzevozUvuv::UpdateVScrollBar() {}
void TRedIzevozUvuv::UpdateHScrollBar() {}
void TRedIzevozUvuv::CellControlsUpdate() {}

void TRedIzevozUvuv::StretchColumn(int ACol) {
    int Count = TBaseGrid::ColCount();
    if (ACol < 0 || ACol >= Count) ACol = Count - 1;
    int Others = 0;
    for (int c = 0; c < Count; ++c)
        if (c != ACol) Others += ColWidths(c);
    int Rest = ClientWidth() - Others;
    if (Rest > 0) SetColWidths(ACol, Rest);
}

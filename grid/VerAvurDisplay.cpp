// Keeping the footer and gradients in step with what the grid shows.
#include "grid/VerAvur.h"

#include "grid/VerAvurFooter.h"
#include "grid/VerUtilDraw.h"

void TRedIzevozUvuv::UpdateFooter() {
    if (FFooterPanel != nullptr && FFloatingFooter->Visible()) FFooterPanel->Invalidate();
}

void TRedIzevozUvuv::DrawGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, int Steps, TRect R,
                                  bool Direction) {
    ::DrawGradient(Canvas, FromColor, ToColor, Steps, R, Direction);
}

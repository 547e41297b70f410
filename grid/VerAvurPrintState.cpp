// What the grid keeps of printing between runs.
#include "grid/VerAvur.h"

namespace {

void CheckPrintColumn(int ACol) {
    if (ACol < 0 || ACol >= PrintLayoutColumns) throw EVerAvurError("Columns is not in valid range");
}

} // namespace

int TRedIzevozUvuv::PrintColWidth(int ACol) const {
    CheckPrintColumn(ACol);
    return FPrintState.ColWidths[ACol];
}

int TRedIzevozUvuv::PrintColOffset(int ACol) const {
    CheckPrintColumn(ACol);
    return FPrintState.ColOffsets[ACol];
}

void TRedIzevozUvuv::SetPreviewPage(int APage) {
    // Both ends take the same page, so the range is that single page.
    FPrintState.FromPage = APage;
    FPrintState.ToPage = APage;
}

int TRedIzevozUvuv::MapFontHeight(int Size) const {
    // Points become tenths of a millimetre, 254 to the inch, with the fraction cut: size 10 at
    // scale 1 gives -35. The negative sign asks for character height, not cell height.
    return -static_cast<int>(Size * 254.0 / 72.0 * FPrintState.FontScale);
}

int TRedIzevozUvuv::MapFontSize(int Height) const { return static_cast<int>(Height * 72.0 / 254.0); }

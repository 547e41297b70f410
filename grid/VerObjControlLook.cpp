/*
 * Copies glyphs into the look's own bitmaps and invalidates the grid, if there is one.
 */
#include "grid/VerObjControlLook.h"

#include "platform/ui/Controls.h"

void TControlLook::StoreGlyph(TBitmap& Glyph, TBitmap* Value) {
    Glyph.Assign(Value);
    Repaint();
}

void TControlLook::Repaint() {
    if (FGrid != nullptr) FGrid->Invalidate();
}

/*
 * Copies layouts as one change: the setters report through Store and Change, so both Assign
 * methods wrap their work in BeginUpdate and EndUpdate.
 */
#include "controls/base/ZEVGlyphTextLayout.h"

// ---- TZEVGlyphTextLayout ----

void TZEVGlyphTextLayout::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TZEVGlyphTextLayout*>(Source);
    if (other == nullptr) {
        TZEVObject::Assign(Source);
        return;
    }
    // When TZEVButtonLayout::Assign has already opened an update, it is left open here, so that
    // the arrow fields are copied too before the owner hears of the change.
    const bool outer = Updating();
    BeginUpdate();
    SetAlignment(other->FAlignment);
    SetAlignText2Glyph(other->FAlignText2Glyph);
    SetOffsetX(other->FOffsetX);
    SetOffsetY(other->FOffsetY);
    SetSpacing(other->FSpacing);
    if (!outer) EndUpdate(true);
}

// ---- TZEVButtonLayout ----

TZEVButtonLayout::TZEVButtonLayout() { SetAlignment(agCenter); }

void TZEVButtonLayout::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TZEVButtonLayout*>(Source);
    if (other == nullptr) {
        TZEVGlyphTextLayout::Assign(Source);
        return;
    }
    BeginUpdate();
    TZEVGlyphTextLayout::Assign(Source);
    FArrow = other->FArrow;
    FArrowColor = other->FArrowColor;
    FArrowIndent = other->FArrowIndent;
    FArrowPosition = other->FArrowPosition;
    FArrowSize = other->FArrowSize;
    EndUpdate(true);
}

void TZEVButtonLayout::SetArrowSize(TZEVDDArrowSize Value) {
    // Sizes 2 and 10 are accepted; 1 and 11 keep the old size.
    if (Value < 2 || Value > 10) return;
    Store(FArrowSize, Value);
}

#pragma once
// How a control lays out its caption and glyph: where the pair sits in the control,
// where the text sits beside the glyph, the gap between them and a final shift; a
// button's layout adds the drop-down arrow. Owned by the control; every change reaches
// the owner through OnChange.
#include "controls/base/ZEVButtonBase.h"
#include "controls/base/ZEVGraph.h"
#include "controls/base/Zevbase.h"

class TZEVGlyphTextLayout : public TZEVObject {
public:
    TZEVGlyphTextLayout() = default;
    // Alignment, AlignText2Glyph, OffsetX, OffsetY, Spacing.
    const TPropList& PublishedProperties() const override;

    void Assign(TPersistent* Source) override;

    TZEVAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TZEVAlignment Value) { Store(FAlignment, Value); }
    TZEVTextArrange AlignText2Glyph() const { return FAlignText2Glyph; }
    void SetAlignText2Glyph(TZEVTextArrange Value) { Store(FAlignText2Glyph, Value); }
    Integer OffsetX() const { return FOffsetX; }
    void SetOffsetX(Integer Value) { Store(FOffsetX, Value); }
    Integer OffsetY() const { return FOffsetY; }
    void SetOffsetY(Integer Value) { Store(FOffsetY, Value); }
    Integer Spacing() const { return FSpacing; }
    void SetSpacing(Integer Value) { Store(FSpacing, Value); }

protected:
    template <class T>
    void Store(T& Field, T Value) {
        if (Field == Value) return;
        Field = Value;
        Change();
    }

private:
    TZEVAlignment FAlignment = agTopLeft;
    TZEVTextArrange FAlignText2Glyph = taRight;
    Integer FOffsetX = 0;
    Integer FOffsetY = 0;
    Integer FSpacing = 2;
};

class TZEVButtonLayout : public TZEVGlyphTextLayout {
public:
    TZEVButtonLayout();
    // The layout's, Arrow, ArrowColor, ArrowIndent, ArrowPosition, ArrowSize.
    const TPropList& PublishedProperties() const override;

    // The layout through its setters and the arrow fields, with one change.
    void Assign(TPersistent* Source) override;

    bool Arrow() const { return FArrow; }
    void SetArrow(bool Value) { Store(FArrow, Value); }
    TColor ArrowColor() const { return FArrowColor; }
    void SetArrowColor(TColor Value) { Store(FArrowColor, Value); }
    // The gap between the arrow and the text or glyph it belongs to.
    Integer ArrowIndent() const { return FArrowIndent; }
    void SetArrowIndent(Integer Value) { Store(FArrowIndent, Value); }
    TZEVArrowPosition ArrowPosition() const { return FArrowPosition; }
    void SetArrowPosition(TZEVArrowPosition Value) { Store(FArrowPosition, Value); }
    TZEVDDArrowSize ArrowSize() const { return FArrowSize; }
    // Sizes outside 2..10 are ignored.
    void SetArrowSize(TZEVDDArrowSize Value);

private:
    bool FArrow = false;
    TColor FArrowColor = clBlack;
    Integer FArrowIndent = 3;
    TZEVArrowPosition FArrowPosition = apRightText;
    TZEVDDArrowSize FArrowSize = 3;
};

/*
 * Extends the platform pen with visibility, end style and small dots, and turns such a pen into
 * one the device context can draw with. Setters notify the owner only on a real change, and the
 * preset pens differ in their starting values and in what they publish as defaults. Drawing goes
 * through DiaSetDiaPen, which chooses between a dotted pen, a plain copy and a wide geometric pen.
 */
#include "charts/canvas/DiaChartPen.h"

#include "charts/canvas/DiaCanvasUnit.h"
#include "platform/rtl/TypInfo.h"

const TTypeInfo* ColorTypeInfo() { return NamedTypeInfo("TColor", TypeInfoOf<Integer>()); }

// The list carries names without ordinals, so their order has to follow the enumeration; the same
// holds for the other lists here.
const TTypeInfo* PenStyleTypeInfo() {
    return EnumTypeInfo("TPenStyle", {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear",
                                      "psInsideFrame", "psUserStyle", "psAlternate"});
}

const TTypeInfo* PenModeTypeInfo() {
    return EnumTypeInfo("TPenMode", {"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy",
                                     "pmMergePenNot", "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen", "pmMerge",
                                     "pmNotMerge", "pmMask", "pmNotMask", "pmXor", "pmNotXor"});
}

const TTypeInfo* BrushStyleTypeInfo() {
    return EnumTypeInfo("TBrushStyle", {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal",
                                        "bsBDiagonal", "bsCross", "bsDiagCross"});
}

namespace {
const TTypeInfo* EndStyleTypeInfo() { return EnumTypeInfo("TPenEndStyle", {"esRound", "esSquare", "esFlat"}); }
} // namespace

// ---- TChartPen

TChartPen::TChartPen(TNotifyEvent ChangeEvent) { OnChange = std::move(ChangeEvent); }

void TChartPen::NotifyChange() {
    if (OnChange) OnChange(this);
}

void TChartPen::SetEndStyle(TPenEndStyle Value) {
    if (Value == FEndStyle) return;
    FEndStyle = Value;
    NotifyChange();
}

void TChartPen::SetSmallDots(bool Value) {
    if (Value == FSmallDots) return;
    FSmallDots = Value;
    NotifyChange();
}

void TChartPen::SetSmallSpace(Integer Value) {
    if (Value == FSmallSpace) return;
    FSmallSpace = Value;
    NotifyChange();
}

void TChartPen::SetVisible(bool Value) {
    if (Value == FVisible) return;
    FVisible = Value;
    NotifyChange();
}

// Copies the fields directly, without the setters' notifications. FDefaultVisible and
// FDefaultEndStyle are left alone, so the target keeps its own idea of what is default. A source
// that is not a chart pen leaves the four extra settings unchanged.
void TChartPen::Assign(TPersistent* Source) {
    if (auto* pen = dynamic_cast<TChartPen*>(Source)) {
        FVisible = pen->FVisible;
        FSmallDots = pen->FSmallDots;
        FSmallSpace = pen->FSmallSpace;
        FEndStyle = pen->FEndStyle;
    }
    TPen::Assign(Source);
}

const TPropList& TChartPen::PublishedProperties() const {
    // Visible and EndStyle are compared with defaults held by each pen instead of a constant. A
    // TChartHiddenPen therefore stores Visible when it is true, a pen visible by default when it
    // is false.
    static const TPropList list =
        TPublisher<TChartPen>(TPen::PublishedProperties())
            .Ordinal("Color", ColorTypeInfo(), &TPen::Color, &TPen::SetColor, clBlack)
            .Ordinal("Mode", PenModeTypeInfo(), &TPen::Mode, &TPen::SetMode, pmCopy)
            .Ordinal("Style", PenStyleTypeInfo(), &TPen::Style, &TPen::SetStyle, psSolid)
            .Integer("Width", &TPen::Width, &TPen::SetWidth, 1)
            .Ordinal("EndStyle", EndStyleTypeInfo(), &TChartPen::EndStyle, &TChartPen::SetEndStyle)
            .Stored([](TChartPen* p) { return p->FEndStyle != p->FDefaultEndStyle; })
            .Boolean("SmallDots", &TChartPen::SmallDots, &TChartPen::SetSmallDots, false)
            .Integer("SmallSpace", &TChartPen::SmallSpace, &TChartPen::SetSmallSpace, 0)
            .Boolean("Visible", &TChartPen::Visible, &TChartPen::SetVisible)
            .Stored([](TChartPen* p) { return p->FVisible != p->FDefaultVisible; })
            .List();
    return list;
}

// ---- preset pens

TChartHiddenPen::TChartHiddenPen(TNotifyEvent ChangeEvent) : TChartPen(std::move(ChangeEvent)) {
    // Written to the field because the base constructor has already installed the handler, which
    // SetVisible would call.
    FVisible = false;
    FDefaultVisible = false;
}

// The presets take their colours before they take the owner's handler, so building
// one tells the owner nothing.
TDottedGrayPen::TDottedGrayPen(TNotifyEvent ChangeEvent) {
    SetColor(clGray);
    SetStyle(psDot);
    OnChange = std::move(ChangeEvent);
}

const TPropList& TDottedGrayPen::PublishedProperties() const {
    // Color and Style are published again with this pen's own starting values, so gray and dotted
    // count as its defaults in place of black and solid.
    static const TPropList list = TPublisher<TDottedGrayPen>(TChartPen::PublishedProperties())
                                      .Ordinal("Color", ColorTypeInfo(), &TPen::Color, &TPen::SetColor, clGray)
                                      .Ordinal("Style", PenStyleTypeInfo(), &TPen::Style, &TPen::SetStyle, psDot)
                                      .List();
    return list;
}

TDarkGrayPen::TDarkGrayPen(TNotifyEvent ChangeEvent) {
    SetColor(clGray);
    OnChange = std::move(ChangeEvent);
}

TWhitePen::TWhitePen(TNotifyEvent ChangeEvent) {
    SetColor(clWhite);
    OnChange = std::move(ChangeEvent);
}

const TPropList& TWhitePen::PublishedProperties() const {
    // White becomes the default colour, and Visible is marked as stored whatever its value.
    static const TPropList list = TPublisher<TWhitePen>(TChartPen::PublishedProperties())
                                      .Ordinal("Color", ColorTypeInfo(), &TPen::Color, &TPen::SetColor, clWhite)
                                      .Boolean("Visible", &TChartPen::Visible, &TChartPen::SetVisible)
                                      .Stored(true)
                                      .List();
    return list;
}

// ---- platform pens

HPEN DiaCreatePenSmallDots(TColor Color, Integer Space) {
    LOGBRUSH brush{BS_SOLID, ColorToRGB(Color), 0};
    // Without a gap the alternate style sets every other pixel. It exists only for cosmetic pens,
    // whose width must be 1.
    if (Space <= 0) return ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &brush, 0, nullptr);
    // Round caps make each zero-length dash one dot.
    const DWORD style[2] = {0, DWORD(Space) + 1};
    // The style array is a dash of 0 followed by a gap of Space + 1, so a Space of 3 gives {0, 4},
    // one dot every 4 units. User-defined dashes with round caps need a geometric pen.
    return ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_ROUND, 1, &brush, 2, style);
}

namespace {

// Pairs each end style with a matching join; esRound takes the default branch.
DWORD EndAndJoinFlags(TPenEndStyle Style) {
    switch (Style) {
    case esSquare: return PS_ENDCAP_SQUARE | PS_JOIN_BEVEL;
    case esFlat: return PS_ENDCAP_FLAT | PS_JOIN_MITER;
    default: return PS_ENDCAP_ROUND | PS_JOIN_ROUND;
    }
}

} // namespace

// Color replaces the chart pen's own colour in all three branches, so a caller can draw in another
// colour without changing the chart pen.
void DiaSetDiaPen(TPen* Pen, TChartPen* ChartPen, TColor Color, HDC DC) {
    if (ChartPen->SmallDots()) {
        Pen->SetHandle(DiaCreatePenSmallDots(Color, ChartPen->SmallSpace()));
        // Assign is skipped on this branch, so the mode has to be carried over separately.
        Pen->SetMode(ChartPen->Mode());
        return;
    }
    Pen->Assign(ChartPen);
    if (ChartPen->Width() <= 1) {
        if (Pen->Color() != Color) Pen->SetColor(Color);
        // Applies only to styled pens exactly one wide, and only while the shared DiaCheckPenWidth
        // setting is on.
        if (DiaCheckPenWidth && Pen->Style() != psSolid && Pen->Width() == 1) Pen->SetWidth(0);
        return;
    }
    Pen->SetColor(Color);
    // The platform's style codes are the order of the pen styles, solid to inside-frame.
    const DWORD style = PS_GEOMETRIC | DWORD(ChartPen->Style()) | EndAndJoinFlags(ChartPen->EndStyle());
    Pen->SetExtendedHandle(style, ChartPen->Width(), ColorToRGB(Color));
    // The mixing mode belongs to the device context, not to the pen handle, so it is set there;
    // this is the one branch that uses DC.
    SetROP2(DC, PenModeToROP2(ChartPen->Mode()));
}

// Callouts: the arrow from a mark box to its point, with or without a head, and the
// pointer drawn at the point when there is no head.
#include "charts/DiaMarks.h"
#include "charts/DiaPointer.h"
#include "platform/rtl/TypInfo.h"

namespace {

const TTypeInfo* ArrowHeadTypeInfo() { return EnumTypeInfo("TArrowHeadStyle", {"ahNone", "ahLine", "ahSolid"}); }

} // namespace

// The fields are set directly rather than through setters. The values of FInflateMargins, FVisible
// and FDraw3D equal the defaults given for them in PublishedProperties, so a change here needs the
// same change there.
TCallout::TCallout(TSeriesHooks* ASeries) : TSeriesPointer(ASeries) {
    FArrow = std::make_unique<TWhitePen>(ChangeCallback());
    FInflateMargins = true;
    FKeepGradientColors = true;
    FStyle = psRectangle;
    FVisible = true;
    FDraw3D = false;
    Brush()->SetColor(clBlack);
}

// A source that is no TCallout skips the arrow fields and goes straight to the base. The pen is
// copied by content, so each callout keeps its own FArrow with its own change callback.
void TCallout::Assign(TPersistent* Source) {
    if (auto* source = dynamic_cast<TCallout*>(Source)) {
        FDistance = source->FDistance;
        FArrow->Assign(source->FArrow.get());
        FArrowHead = source->FArrowHead;
        FArrowHeadSize = source->FArrowHeadSize;
    }
    TSeriesPointer::Assign(Source);
}

// The arrow and the pointer are decided separately. A visible FArrow draws the line, while the
// pointer needs ahNone and this callout's own Visible(), so both, one or neither may appear.
// Without a parent chart there is no canvas and nothing is drawn.
void TCallout::Draw(TColor Colour, TPoint From, bool UseBend, Integer Z, TPoint To, TPoint Bend) {
    TCustomDiaPanel* chart = ParentChart();
    if (chart == nullptr) return;
    TCanvas3D* canvas = chart->Canvas();
    const bool is3D = chart->View3D();
    const TRect& bounds = chart->ChartBounds;
    // The points come in relative to the chart's corner and are moved to canvas coordinates. With
    // bounds starting at (10, 20), a point (5, 5) becomes (15, 25). The points are passed by
    // value, so the caller's copies stay as they were.
    if (bounds.Left != 0 || bounds.Top != 0) {
        for (TPoint* p : {&From, &To, &Bend}) {
            p->X += bounds.Left;
            p->Y += bounds.Top;
        }
    }
    if (FArrow->Visible()) {
        Prepare();
        // Only a solid head wants a filled shape; for the other styles the brush is cleared.
        if (FArrowHead != ahSolid) canvas->Brush()->SetStyle(bsClear);
        TColor arrowColor = FArrow->Color();
        // With DiaCheckMarkArrowColor on, an arrow that would vanish against Colour or the chart's
        // background is recoloured: white on a black chart, black on a chart of another colour. A
        // white arrow on a white chart thus turns black.
        if (DiaCheckMarkArrowColor && (arrowColor == Colour || arrowColor == chart->Color()))
            arrowColor = chart->Color() == clBlack ? clWhite : clBlack;
        canvas->AssignVisiblePenColor(FArrow.get(), arrowColor);
        // A headed arrow is one straight stroke from From to To, and FArrowHeadSize serves as both
        // width and height of the head. UseBend and Bend count only in the headless branches
        // below.
        if (FArrowHead == ahLine || FArrowHead == ahSolid) {
            canvas->Arrow(FArrowHead == ahSolid, From, To, FArrowHeadSize, FArrowHeadSize, Z, 50);
        } else if (is3D) {
            canvas->MoveTo3D(From.X, From.Y, Z);
            if (UseBend) canvas->LineTo3D(Bend.X, Bend.Y, Z);
            canvas->LineTo3D(To.X, To.Y, Z);
        } else {
            canvas->MoveTo(From.X, From.Y);
            if (UseBend) canvas->LineTo(Bend.X, Bend.Y);
            canvas->LineTo(To.X, To.Y);
        }
    }
    if (FArrowHead == ahNone && Visible()) {
        // The arrow part may have left a clear brush and the arrow's pen on the canvas, so the
        // canvas is prepared again before the pointer is drawn.
        Prepare();
        // In 3D the point is projected to screen coordinates first, because DrawPointer gets only
        // X and Y here and is told to draw flat.
        const TPoint at = is3D ? canvas->Calculate3DPosition(From.X, From.Y, Z) : From;
        DrawPointer(canvas, false, at.X, at.Y, HorizSize(), VertSize(), Colour, FStyle);
    }
}

const TPropList& TCallout::PublishedProperties() const {
    using P = TCallout;
    // The list is built once, on the first call, and shared by all callouts. It starts from
    // TPersistent's properties, not TSeriesPointer's, so a pointer property is published for
    // callouts only if it is named here.
    static const TPropList list =
        TPublisher<P>(TPersistent::PublishedProperties())
            .Object("Arrow", &P::Arrow, &P::SetArrow)
            .Ordinal("ArrowHead", ArrowHeadTypeInfo(), &P::ArrowHead, &P::SetArrowHead, ahNone)
            .Integer("ArrowHeadSize", &P::ArrowHeadSize, &P::SetArrowHeadSize, 8)
            .Object("Brush", &P::Brush, &P::SetBrush)
            .Boolean("Dark3D", &P::Dark3D, &P::SetDark3D, true)
            .Integer("Distance", &P::Distance, &P::SetDistance, 0)
            .Boolean("Draw3D", &P::Draw3D, &P::SetDraw3D, false)
            .Object("Gradient", &P::Gradient, &P::SetGradient)
            .Integer("HorizSize", &P::HorizSize, &P::SetHorizSize, 4)
            .Boolean("InflateMargins", &P::InflateMargins, &P::SetInflateMargins, true)
            .Object("Pen", &P::Pen, &P::SetPen)
            .Object("Shadow", &P::Shadow, &P::SetShadow)
            .Ordinal("Style", EnumTypeInfo("TSeriesPointerStyle",
                                           {"psRectangle", "psCircle", "psTriangle", "psDownTriangle", "psCross",
                                            "psDiagCross", "psStar", "psDiamond", "psSmallDot", "psNothing",
                                            "psLeftTriangle", "psRightTriangle", "psHexagon"}),
                     &P::Style, &P::SetStyle)
            .Integer("Transparency", &P::Transparency, &P::SetTransparency, 0)
            .Integer("VertSize", &P::VertSize, &P::SetVertSize, 4)
            .Boolean("Visible", &P::Visible, &P::SetVisible, true)
            .List();
    return list;
}

// ---- the marks' callout

TMarksCallout::TMarksCallout(TSeriesHooks* ASeries) : TCallout(ASeries) {
    // A marks' callout starts with its pointer hidden and a white arrow, replacing the visible
    // pointer set by the TCallout constructor that has just run.
    FVisible = false;
    Arrow()->SetColor(clWhite);
}

void TMarksCallout::Assign(TPersistent* Source) {
    // A plain TCallout as source leaves FLength alone, yet its distance, arrow and pointer
    // settings are still copied by the base.
    if (auto* source = dynamic_cast<TMarksCallout*>(Source)) FLength = source->FLength;
    TCallout::Assign(Source);
}

void TMarksCallout::SetLength(Integer Value) {
    if (FLength == Value) return;
    FLength = Value;
    if (Series() != nullptr) Series()->Repaint();
}

// Moves a mark up, as Y grows downwards. With FLength 10 and a distance of 4, the box and the
// arrow's end rise by 14 and its start by 4, which leaves the arrow 10 longer and 4 clear of the
// point. The shifts add up, so call it once for each freshly computed position.
void TMarksCallout::ApplyArrowLength(TSeriesMarkPosition* Position) {
    const Integer lift = FLength + Distance();
    Position->BoxTopLeft.Y -= lift;
    Position->ArrowEnd.Y -= lift;
    Position->ArrowStart.Y -= Distance();
}

const TPropList& TMarksCallout::PublishedProperties() const {
    using P = TMarksCallout;
    static const TPropList list = TPublisher<P>(TCallout::PublishedProperties())
                                      .Integer("Length", &P::Length, &P::SetLength)
                                      .Stored(&P::LengthStored)
                                      .List();
    return list;
}

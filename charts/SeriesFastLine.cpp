// The fast line series: its poly-line, stairs and null rules, the point added without a
// repaint, the device-context pen, margins, legend symbol, clicks and gallery entries.
#include "charts/SeriesFastLine.h"

#include "charts/DiaAxisPanel.h"
#include "charts/canvas/DiaCanvasUnit.h"
#include "charts/canvas/DiaHitTests.h"
#include "charts/canvas/Diaconst.h"
#include "platform/gfx/DeviceContext.h"

// Draws a series as one continuous pen path, where FLastX and FLastY hold the last pixel handled
// and decide whether the next point needs drawing. DrawAllValues sets the pen, moves to a starting
// point and calls DrawValue in index order. DrawValue asks DrawsTo whether to draw or to move, and
// goes through DoMove and LineTo, which choose between 2-D and 3-D. NotifyNewValue uses the same
// steps to add one segment to the picture already on screen. Clicked follows the same path, stairs
// included, to find the segment under a pixel.
TFastLineSeries::TFastLineSeries(TComponent* AOwner) : TCustomLineSeries(AOwner) {
    FTreatNulls = tnIgnore;
    SetAllowSinglePoint(false);
    SetDrawBetweenPoints(true);
}

void TFastLineSeries::Assign(TPersistent* Source) {
    // The fields of this class are copied only from another fast line. Any other source still
    // passes its common properties through the base class.
    if (auto* s = dynamic_cast<TFastLineSeries*>(Source)) {
        FAutoRepaint = s->FAutoRepaint;
        FDrawAllPoints = s->FDrawAllPoints;
        FFastPen = s->FFastPen;
        FDCPen = s->FDCPen;
        FIgnoreNulls = s->FIgnoreNulls;
        FInvertedStairs = s->FInvertedStairs;
        FStairs = s->FStairs;
    }
    TCustomLineSeries::Assign(Source);
}

void TFastLineSeries::SetFastPen(bool Value) {
    if (DiaSetDCPenColor == nullptr) return;
    FFastPen = Value;
    // A stock object belongs to the system and is never deleted, so Assign may copy the handle
    // freely.
    FDCPen = static_cast<HPEN>(GetStockObject(DC_PEN));
}

// ---- colours and pen

void TFastLineSeries::SetSeriesColor(TColor Color) {
    TCustomLineSeries::SetSeriesColor(Color);
    // The line takes the colour in force: clDefault stands for the automatic one.
    LinePen()->SetColor(SeriesColor());
}

void TFastLineSeries::SetPen(TChartPen* Value) {
    TCustomLineSeries::SetPen(Value);
    // The series colour follows the new pen, and SetSeriesColor then writes the colour in force
    // back to the line pen.
    SetSeriesColor(LinePen()->Color());
}

void TFastLineSeries::Added() {
    TCustomLineSeries::Added();
    if (!IsColorStored()) LinePen()->SetColor(SeriesColor());
}

// ---- drawing

void TFastLineSeries::CalcPosition(Integer Index, Integer& X, Integer& Y) {
    X = CalcXPosValue(XValues()->Value(Index));
    Y = CalcYPosValue(YValues()->Value(Index));
}

void TFastLineSeries::PrepareCanvas() {
    TCanvas3D* canvas = FParentChart->Canvas();
    canvas->AssignVisiblePen(LinePen());
    canvas->Brush()->SetStyle(bsClear);
    canvas->SetBackMode(cbmTransparent);
}

void TFastLineSeries::DoMove(Integer X, Integer Y) {
    TCanvas3D* canvas = FParentChart->Canvas();
    if (FParentChart->View3D()) canvas->MoveTo3D(X, Y, MiddleZ());
    else canvas->MoveTo(X, Y);
}

void TFastLineSeries::LineTo(Integer X, Integer Y) {
    TCanvas3D* canvas = FParentChart->Canvas();
    if (FParentChart->View3D()) canvas->LineTo3D(X, Y, MiddleZ());
    else canvas->LineTo(X, Y);
}

void TFastLineSeries::DrawAllValues() {
    const Integer first = FirstValueIndex();
    // The last index is held within the point count, so CalcPosition never reads past the lists.
    const Integer last = std::min(LastValueIndex(), Count() - 1);
    if (FParentChart == nullptr || first < 0 || last < first) return;
    PrepareCanvas();
    // Starting one point before the first visible one lets the line come in from outside the
    // chart. With first 5 and last 9 the pen moves to point 4 and draws to 5 through 9. With first
    // 0 it moves to point 0 and draws from 1 on.
    CalcPosition(first > 0 ? first - 1 : first, FLastX, FLastY);
    DoMove(FLastX, FLastY);
    if (first > 0) DrawValue(first);
    for (Integer t = first + 1; t <= last; ++t) DrawValue(t);
}

// Under tnDontPaint a null is moved to, and so is the point after it, which leaves a gap on both
// sides. If point 3 is null, the pen moves to 3 and to 4 and draws again to 5.
bool TFastLineSeries::DrawsTo(Integer Index) {
    if (FIgnoreNulls) return true;
    if (IsNull(Index)) return FTreatNulls == tnIgnore;
    return !(FTreatNulls == tnDontPaint && Index > 0 && IsNull(Index - 1));
}

void TFastLineSeries::DrawValue(Integer ValueIndex) {
    Integer X, Y;
    CalcPosition(ValueIndex, X, Y);
    // A point on the pixel already reached adds nothing. Without FDrawAllPoints a matching X is
    // enough: of three points at X 100 with Y 50, 20 and 80, only the first is drawn.
    if (X == FLastX && (!FDrawAllPoints || Y == FLastY)) return;
    // A skipped null leaves the pen where it was.
    if (!FIgnoreNulls && FTreatNulls == tnSkip && IsNull(ValueIndex)) return;
    if (DrawsTo(ValueIndex)) {
        if (FStairs) {
            // The corner takes one coordinate from the last pixel and the other from the new one,
            // so FLastX and FLastY must not be updated until the step is drawn.
            if (FInvertedStairs) LineTo(FLastX, Y);
            else LineTo(X, FLastY);
        }
        LineTo(X, Y);
    } else {
        DoMove(X, Y);
    }
    FLastX = X;
    FLastY = Y;
}

void TFastLineSeries::NotifyNewValue(TChartSeries* Sender, Integer ValueIndex) {
    if (FAutoRepaint) {
        TCustomLineSeries::NotifyNewValue(Sender, ValueIndex);
        return;
    }
    // Handlers and series fed by this one hear of the point as they do with a repaint.
    if (OnAfterAdd) OnAfterAdd(Sender, ValueIndex);
    NotifyValue(veAdd, ValueIndex);
    // This test comes after the notifications, so handlers and dependent series hear of the point
    // even when there is nothing to draw on.
    if (FParentChart == nullptr || !Active() || GetHorizAxis() == nullptr || GetVertAxis() == nullptr) return;
    TCanvas3D* canvas = FParentChart->Canvas();
    if (canvas == nullptr || canvas->Canvas() == nullptr) return;
    // The segment starts at the previous point. Point 0 starts at itself, so DrawValue finds the
    // same pixel and draws nothing.
    CalcPosition(ValueIndex > 0 ? ValueIndex - 1 : 0, FLastX, FLastY);
    HDC dc = nullptr;
    HGDIOBJ previous = nullptr;
    if (FFastPen && FDCPen != nullptr && DiaSetDCPenColor != nullptr) {
        dc = canvas->Handle();
        // The pen selected before is kept and put back after drawing. On the other path it stays
        // null, which is what skips the restoring step.
        previous = SelectObject(dc, FDCPen);
        DiaSetDCPenColor(dc, ColorToRGB(LinePen()->Color()));
    } else {
        canvas->AssignVisiblePen(LinePen());
    }
    DoMove(FLastX, FLastY);
    DrawValue(ValueIndex);
    if (previous != nullptr) SelectObject(dc, previous);
}

// ---- margins, legend and marks

void TFastLineSeries::CalcHorizMargins(Integer& Left, Integer& Right) {
    TCustomLineSeries::CalcHorizMargins(Left, Right);
    // The margin grows with about half the pen's width: a width of 1 gives 1, 5 gives 4 and 10
    // gives 6. It is added to what the base class asked for.
    const Integer extra = PenMargin(LinePen()->Width());
    Left += extra;
    Right += extra;
}

void TFastLineSeries::CalcVerticalMargins(Integer& Top, Integer& Bottom) {
    TCustomLineSeries::CalcVerticalMargins(Top, Bottom);
    const Integer extra = PenMargin(LinePen()->Width());
    Top += extra;
    Bottom += extra;
}

void TFastLineSeries::PrepareLegendCanvas(Integer, TColor&, TBrushStyle&) { PrepareCanvas(); }

// Draws with the pen that PrepareLegendCanvas has set, so that call has to come first.
void TFastLineSeries::DrawLegendShape(Integer, const TRect& Rect) {
    TCanvas3D* canvas = FParentChart->Canvas();
    const Integer middle = (Rect.Top + Rect.Bottom) / 2;
    canvas->MoveTo(Rect.Left, middle);
    canvas->LineTo(Rect.Right, middle);
}

void TFastLineSeries::DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition* Position) {
    // The arrow length changes Position, so it must be applied before the base class draws the
    // mark there.
    Marks()->ApplyArrowLength(Position);
    TCustomLineSeries::DrawMark(ValueIndex, Text, Position);
}

// ---- clicks

Integer TFastLineSeries::Clicked(Integer X, Integer Y) {
    const Integer first = FirstValueIndex();
    const Integer last = std::min(LastValueIndex(), Count() - 1);
    if (FParentChart == nullptr || first < 0 || last < first) return -1;
    // The click is brought into the flat coordinates of the series' middle depth, the depth at
    // which the line is drawn in 3-D, so it can be compared with CalcPosition.
    FParentChart->Canvas()->Calculate2DPosition(X, Y, MiddleZ());
    const TPoint click{X, Y};
    TPoint prev{};
    for (Integer t = first; t <= last; ++t) {
        TPoint p;
        CalcPosition(t, p.X, p.Y);
        // A click exactly on a point returns that point, while one on a segment returns the point
        // where the segment starts. Between points 3 and 4 the answer is 3, and -1 means nothing
        // was hit.
        if (p.X == X && p.Y == Y) return t;
        if (t > first) {
            if (!FStairs) {
                if (PointInLine(click, prev, p)) return t - 1;
            } else {
                // The corner must be the one DrawValue turns at, or clicks would be tested against
                // a path that is not on screen.
                const TPoint corner = FInvertedStairs ? TPoint{prev.X, p.Y} : TPoint{p.X, prev.Y};
                if (PointInLine(click, prev, corner) || PointInLine(click, corner, p)) return t - 1;
            }
        }
        prev = p;
    }
    return -1;
}

// ---- gallery

void TFastLineSeries::CreateSubGallery(const std::function<void(const String& Caption)>& AddSubChart) {
    TCustomLineSeries::CreateSubGallery(AddSubChart);
    for (const String* caption : {&DiaMsg_Marks, &DiaMsg_Dotted, &DiaMsg_Stairs}) AddSubChart(*caption);
}

void TFastLineSeries::SetSubGallery(Integer Index) {
    // Cases 1 to 3 follow the order in which CreateSubGallery adds its captions, so the two must
    // be changed together. Any other index leaves the series as it is.
    switch (Index) {
    case 1: Marks()->SetVisible(true); break;
    case 2: LinePen()->SetSmallDots(true); break;
    case 3: SetStairs(true); break;
    default: break;
    }
}

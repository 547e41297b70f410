// Drawing one point of a line, point or area series: the segment from the previous point
// (2-D line, 3-D ribbon, stairs, height band, filled area), the lead-in from the chart's
// edge, and the markers drawn after the segments that touch them.
#include <cmath>

#include "charts/DiaAxisPanel.h"
#include "charts/Series.h"
#include "charts/canvas/DiaCanvasProcs.h"
#include "charts/canvas/DiaCanvasUnit.h"

namespace {

// Draws one point of a series at a time and carries state from one call to the next. DrawValue
// works out the point's position, colour and origin, then has DrawSegment join it to the point
// held in PrevX, PrevY, PrevOrigin and PrevColor, and finally stores the new point there. The
// points must therefore come in display order, starting with the first displayed one, which also
// sets DarkSlope. DrawSegment picks the ribbon, the area step or the flat line and lets the
// markers follow. Blending is opened and closed by a scoped object, so each block's braces decide
// which shapes are blended.
TRect SeriesBoundsOf(std::initializer_list<TPoint> Points) {
    return PolygonBounds(Points.begin(), Integer(Points.size()) - 1);
}

// Blending over R for the life of the object, when Transparency is not 0.
class SeriesBlending {
public:
    SeriesBlending(TCanvas3D* Canvas, TDiaTransparency Transparency, const TRect& R) : FCanvas(Canvas) {
        // With Transparency 0 no blend is opened, so callers may pass an empty R in that case and
        // save the work of computing it.
        if (Transparency != 0) FBlend = Canvas->BeginBlending(R, Transparency);
    }
    ~SeriesBlending() {
        if (FBlend != nullptr) FCanvas->EndBlending(FBlend);
    }
    // A copy would hold the same FBlend and end it a second time, so copying is ruled out.
    SeriesBlending(const SeriesBlending&) = delete;
    SeriesBlending& operator=(const SeriesBlending&) = delete;

private:
    TCanvas3D* FCanvas;
    TDiaBlend* FBlend = nullptr;
};

} // namespace

void TCustomSeries::SetCanvasBrushColor(TCanvas3D* Canvas, TColor Colour, TBrushStyle Style) {
    // Colour and style are each set only when they differ, so a brush that already matches is left
    // untouched. The style is tested after the colour, so it is the style in force when the method
    // returns.
    if (Canvas->Brush()->Color() != Colour) Canvas->Brush()->SetColor(Colour);
    if (Canvas->Brush()->Style() != Style) Canvas->Brush()->SetStyle(Style);
}

void TCustomSeries::DrawValue(Integer ValueIndex) {
    // The parent panel, not the axis chart: no cast on the path of every point.
    TCustomDiaPanel* chart = FParentChart;
    if (chart == nullptr) return;
    TCanvas3D* canvas = chart->Canvas();
    const TColor PC = ValueColor(ValueIndex);
    Integer X = CalcXPos(ValueIndex), Y = CalcYPos(ValueIndex);
    const Integer F = FirstDisplayedIndex(), L = LastDisplayedIndex();

    if (PC == clNone && FTreatNulls == tnSkip) {
        if (ValueIndex == F) {
            // The first displayed point has no previous point to fall back on, so a skipped null
            // takes the place of the first non-null point of the whole series. If every point is
            // null, X and Y keep the null's own position.
            for (Integer t = 0; t < Count(); ++t)
                if (!IsNull(t)) {
                    X = CalcXPos(t);
                    Y = CalcYPos(t);
                    break;
                }
        } else {
            // Standing on the previous point gives a segment of no length, which DrawSegment
            // leaves out. The stored position also stays put, so the next real point is joined to
            // the last real one.
            X = PrevX;
            Y = PrevY;
        }
    }
    if (canvas->Pen()->Color() != clBlack) canvas->Pen()->SetColor(clBlack);
    if (canvas->Brush()->Color() != PC) canvas->Brush()->SetColor(PC);
    // No segment joins a point to a gap.
    if (ValueIndex > 0 && FTreatNulls == tnDontPaint && IsNull(ValueIndex - 1)) {
        // Equal coordinates make DrawSegment leave out the segment, while the markers are still
        // considered.
        PrevX = X;
        PrevY = Y;
    }
    // This must be known before any drawing below, because the lead-in, the area step and its end
    // walls all read OriginPos.
    OriginPos = GetOriginPos(ValueIndex);

    if (ValueIndex == F) {
        // The slope of the depth direction on screen, against which DrawRibbon compares each
        // segment. It is computed once per pass, at the first displayed point. With Width3D 20 and
        // Height3D 10 it is 0.5, and a zero width gives 1.0 instead of a division by zero.
        if (FDark3D) DarkSlope = chart->Width3D == 0 ? 1.0 : std::abs(double(chart->Height3D) / chart->Width3D);
        // When drawing runs from the lowest index upward, the point before the first displayed one
        // lies outside the range, and the lead-in stands for the segment from it. In the opposite
        // order that point is the neighbour of the last one drawn, which the branch for L handles.
        if (F == FirstValueIndex() && ValueIndex > 0) DrawLeadIn(ValueIndex, PC, X, Y, true);
        // A marker is normally drawn along with the next point's segment. When a single point is
        // displayed there is no next one, so it is drawn here.
        if (ValueIndex == L && FPointer->Visible() && PC != clNone) DrawPointer(X, Y, PC, ValueIndex);
        // Closes the starting side of the area through its whole depth, which can be seen once the
        // chart can be turned fully. DrawAreaStep closes the other end.
        if (canvas->SupportsFullRotation() && FDrawArea && chart->View3D())
            canvas->RectangleZ(X, Y, OriginPos, StartZ(), EndZ());
    } else if (ValueIndex == L) {
        DrawSegment(ValueIndex, PC, X, Y, true);
        if (F == LastValueIndex() && ValueIndex > 0) DrawLeadIn(ValueIndex, PC, X, Y, false);
    } else {
        DrawSegment(ValueIndex, PC, X, Y, true);
    }
    // Stored after all drawing, since the segment needs the old values and DrawLeadIn overwrites
    // three of them with a place that is not this point.
    PrevX = X;
    PrevY = Y;
    PrevOrigin = OriginPos;
    PrevColor = PC;
}

// Puts the start of the lead-in into PrevX, PrevY and PrevOrigin, then draws it as an ordinary
// segment without markers, since no displayed point lies at that start. ValueIndex must be above
// 0, because the point before it is read.
void TCustomSeries::DrawLeadIn(Integer ValueIndex, TColor PC, Integer X, Integer Y, bool UseAxis) {
    const Integer before = ValueIndex - 1;
    if (FDrawArea) {
        // An area starts from the real previous point rather than the chart's edge, so its slope
        // and its origin both stay those of the data.
        PrevX = CalcXPos(before);
        PrevY = CalcYPos(before);
        PrevOrigin = GetOriginPos(before);
    } else {
        const TRect& r = FParentChart->ChartRect;
        PrevOrigin = GetOriginPos(before);
        if (!IsHorizontal()) {
            // On an inverted axis the lower labels lie on the right, so the line comes in from
            // that side.
            PrevX = GetHorizAxis() != nullptr && GetHorizAxis()->Inverted() ? r.Right : r.Left;
            // A stair keeps one level between two points, so the previous point's level holds at
            // the edge too. A sloping line has to be interpolated there.
            PrevY = FStairs ? CalcYPos(before) : InterpolatedEdge(before, ValueIndex, PrevX, UseAxis);
        } else {
            PrevY = GetVertAxis() != nullptr && GetVertAxis()->Inverted() ? r.Top : r.Bottom;
            PrevX = FStairs ? CalcXPos(before) : InterpolatedEdge(before, ValueIndex, PrevY, UseAxis);
        }
    }
    if (!IsNull(before)) DrawSegment(ValueIndex, PC, X, Y, false);
}

Integer TCustomSeries::InterpolatedEdge(Integer I, Integer J, Integer Edge, bool UseAxis) {
    const bool vertical = !IsHorizontal();
    TChartAxis* labelAxis = vertical ? GetHorizAxis() : GetVertAxis();
    TChartAxis* valueAxis = vertical ? GetVertAxis() : GetHorizAxis();
    double at;
    if (UseAxis && labelAxis != nullptr) at = labelAxis->CalcPosPoint(Edge);
    else at = vertical ? XScreenToValue(Edge) : YScreenToValue(Edge);
    TChartValueList* labels = NotMandatoryValueList();
    TChartValueList* values = MandatoryValueList();
    const double d = labels->Value(J) - labels->Value(I);
    if (d == 0) return vertical ? CalcYPos(I) : CalcXPos(I);
    const double vi = values->Value(I), vj = values->Value(J), li = labels->Value(I);
    double v;
    // A straight line on a logarithmic axis is straight in the logarithms, so those are
    // interpolated: halfway between 10 and 1000 lies 100, not 505. The test on vi and vj keeps
    // zero and negative values away from std::log.
    if (valueAxis != nullptr && valueAxis->Logarithmic())
        v = vi > 0 && vj > 0 ? std::exp(std::log(vi) + (std::log(vj) - std::log(vi)) * (at - li) / d) : 0;
    else
        v = vi + (at - li) * (vj - vi) / d;
    return vertical ? CalcYPosValue(v) : CalcXPosValue(v);
}

// ---- the segment step

void TCustomSeries::DrawSegment(Integer ValueIndex, TColor PC, Integer X, Integer Y, bool WithMarkers) {
    TCustomDiaPanel* chart = FParentChart;
    // A segment of no length, or one ending in a null that is not to be ignored, is left out. The
    // markers below are not part of this test, because the previous point still waits for its own.
    const bool skip = (X == PrevX && Y == PrevY) || (FTreatNulls != tnIgnore && PC == clNone);
    if (!skip) {
        const bool is3D = chart->View3D();
        // In 3-D the ribbon comes first, and for an area it forms the top surface. The front face
        // and its outline are then drawn over it.
        if (is3D && (FDrawArea || FConnectPoints)) DrawRibbon(ValueIndex, PC, X, Y);
        if (FDrawArea) {
            TCanvas3D* canvas = chart->Canvas();
            // The brush carries the colour on to DrawAreaStep, which is given what the canvas
            // holds after the pen has been assigned.
            canvas->Brush()->SetColor(GetAreaBrushColor(PC));
            if (FAreaLinesPen->Visible() && FAreaLinesPen->Color() != clDefault)
                canvas->AssignVisiblePen(FAreaLinesPen.get());
            else
                canvas->AssignVisiblePenColor(FAreaLinesPen.get(), PC);
            DrawAreaStep(ValueIndex, canvas->Brush()->Color(), X, Y);
        } else if (!is3D && FConnectPoints) {
            DrawLine2D(PC, X, Y);
        }
    }
    if (WithMarkers) DrawMarkers(ValueIndex, PC, X, Y);
}

// Draws the previous point's marker now that both segments touching it are done, so that neither
// covers it. The last displayed point has no later segment and adds its own marker at once. With
// points 0 to 2 displayed, the call for 1 draws marker 0 and the call for 2 draws markers 1 and 2.
void TCustomSeries::DrawMarkers(Integer ValueIndex, TColor PC, Integer X, Integer Y) {
    if (!FPointer->Visible()) return;
    if (PrevColor != clNone) DrawPointer(PrevX, PrevY, PrevColor, ValueIndex - 1);
    else if (FTreatNulls != tnDontPaint) DrawPointer(PrevX, PrevY, PC, ValueIndex - 1);
    if (ValueIndex == LastDisplayedIndex() && PC != clNone) DrawPointer(X, Y, PC, ValueIndex);
}

void TCustomSeries::DrawLine2D(TColor PC, Integer X, Integer Y) {
    TCanvas3D* canvas = FParentChart->Canvas();
    // With markers visible the line keeps the series colour and the point colours show in the
    // markers, unless each line is to be coloured.
    LinePrepareCanvas(canvas, !FPointer->Visible() || FColorEachLine ? PC : SeriesColor());
    const Integer w = LinePen()->Width();
    TRect r = SeriesBoundsOf({{PrevX, PrevY}, {X, Y}});
    // The bounds of the two ends do not cover the thickness of the pen, so the blended area is
    // widened by its width.
    InflateRect(&r, w, w);
    SeriesBlending blending(canvas, GetTransparency(), r);
    if (FStairs) {
        // Inverted stairs change level first and then go across. From (10, 50) to (30, 20) the
        // corner is at (10, 20), otherwise it is at (30, 50).
        if (FInvertedStairs) canvas->DoVertLine(PrevX, PrevY, Y);
        else canvas->DoHorizLine(PrevX, X, PrevY);
        canvas->LineTo(X, Y);
    } else {
        canvas->Line(PrevX, PrevY, X, Y);
    }
}

// ---- 3-D ribbons

void TCustomSeries::DrawRibbon(Integer ValueIndex, TColor PC, Integer X, Integer Y) {
    TCanvas3D* canvas = FParentChart->Canvas();
    const TColor S = FColorEachLine || FDrawArea ? GetAreaBrushColor(PC) : SeriesColor();
    if (Brush()->HasGraphic()) FParentChart->SetBrushCanvas(S, Brush(), clWhite);
    else SetCanvasBrushColor(canvas, S, LineBrush());
    canvas->AssignVisiblePen(LinePen());
    if (FStairs) {
        DrawRibbonStairs(canvas, S, X, Y);
        return;
    }
    // The band is drawn before the ribbon, so the ribbon covers it where the two meet.
    if (FLineHeight != 0 && !FDrawArea) DrawHeightBand(ValueIndex, X, Y);
    bool dark = false;
    // A segment that climbs to the right more steeply than the depth direction is shaded. From
    // (100, 80) to (110, 70) the slope is 10 / 10 = 1, which is above a DarkSlope of 0.5. Screen Y
    // grows downward, hence PrevY - Y. The test on X comes before the division and guards it.
    if (FDark3D && !canvas->SupportsFullRotation() && X != PrevX && DarkSlope != 0 &&
        double(PrevY - Y) / (X - PrevX) > DarkSlope) {
        canvas->Brush()->SetColor(ApplyDark(S, DarkColorQuantity));
        dark = true;
    }
    if (canvas->Monochrome()) canvas->Brush()->SetColor(clWhite);
    const Integer front = StartZ(), back = EndZ();
    TRect blendRect{};
    if (GetTransparency() != 0) {
        const Integer w = LinePen()->Width();
        blendRect = SeriesBoundsOf({canvas->Calculate3DPosition(X, Y, front - w),
                                    canvas->Calculate3DPosition(PrevX, PrevY, front - w),
                                    canvas->Calculate3DPosition(X, Y, back + w),
                                    canvas->Calculate3DPosition(PrevX, PrevY, back + w)});
    }
    {
        SeriesBlending blending(canvas, GetTransparency(), blendRect);
        if (FGradient->Visible()) {
            const TPoint p[4] = {canvas->Calculate3DPosition(X, Y, front), canvas->Calculate3DPosition(PrevX, PrevY, front),
                                 canvas->Calculate3DPosition(PrevX, PrevY, back), canvas->Calculate3DPosition(X, Y, back)};
            canvas->ClipPolygon(p, 3, 4, false);
            // The gradient starts from the brush colour chosen above, dark shade included, and its
            // own start colour stays changed afterwards.
            FGradient->SetStartColor(canvas->Brush()->Color());
            FGradient->Draw(canvas, SeriesBoundsOf({p[0], p[1], p[2], p[3]}));
            canvas->UnClipRectangle();
            if (LinePen()->Style() != psClear) {
                // The gradient has already filled the clipped shape, so the plane is drawn again
                // with a clear brush for its outline alone.
                canvas->Brush()->SetStyle(bsClear);
                canvas->Plane3D({X, Y}, {PrevX, PrevY}, front, back);
            }
        } else {
            canvas->Plane3D({X, Y}, {PrevX, PrevY}, front, back);
        }
    }
    if (dark) canvas->Brush()->SetColor(S);
}

void TCustomSeries::DrawRibbonStairs(TCanvas3D* Canvas, TColor S, Integer X, Integer Y) {
    const Integer front = StartZ(), back = EndZ();
    const TColor darker = FDark3D ? ApplyDark(S, DarkColorQuantity) : S;
    // Runs one drawing step with the dark shade and puts S back, so the face drawn next is not
    // shaded as well.
    auto darkened = [&](auto Draw) {
        Canvas->Brush()->SetColor(darker);
        Draw();
        Canvas->Brush()->SetColor(S);
    };
    if (!IsHorizontal()) {
        if (!FInvertedStairs) {
            Canvas->RectangleY(PrevX, PrevY, X, front, back);
            darkened([&] { Canvas->RectangleZ(X, Y, PrevY, front, back); });
        } else {
            darkened([&] { Canvas->RectangleZ(PrevX, PrevY, Y, front, back); });
            Canvas->RectangleY(X, Y, PrevX, front, back);
        }
    } else if (!FInvertedStairs) {
        Canvas->RectangleZ(PrevX, PrevY, Y, front, back);
        darkened([&] { Canvas->RectangleY(PrevX, Y, X, front, back); });
    } else {
        darkened([&] { Canvas->RectangleY(X, Y, PrevX, front, back); });
        Canvas->RectangleZ(X, PrevY, Y, front, back);
    }
}

void TCustomSeries::DrawHeightBand(Integer ValueIndex, Integer X, Integer Y) {
    TCanvas3D* canvas = FParentChart->Canvas();
    const Integer front = StartZ(), h = FLineHeight, w = LinePen()->Width();
    // The screen bounds of a face of up to four points at depth Z, widened by the pen.
    auto faceBounds = [&](std::initializer_list<TPoint> Points, Integer Z) {
        TRect r{};
        if (GetTransparency() == 0) return r;
        TFourPoints q{};
        Integer n = 0;
        for (const TPoint& p : Points) q[size_t(n++)] = canvas->Calculate3DPosition(p.X, p.Y, Z);
        r = PolygonBounds(q.data(), n - 1);
        InflateRect(&r, w, w);
        return r;
    };
    {
        // The band reaches h pixels below the line, as screen Y grows downward: with Y 40 and h 6
        // it ends at 46. Both depths are the front one, so the face is flat.
        TFourPoints p{TPoint{X, Y}, TPoint{PrevX, PrevY}, TPoint{PrevX, PrevY + h}, TPoint{X, Y + h}};
        SeriesBlending blending(canvas, GetTransparency(), faceBounds({p[0], p[1], p[2], p[3]}, front));
        canvas->PlaneFour3D(p, front, front);
    }
    if (ValueIndex == LastDisplayedIndex()) {
        SeriesBlending blending(canvas, GetTransparency(), faceBounds({{X, Y}, {X, Y + h}}, front));
        canvas->RectangleZ(X, Y, Y + h, front, EndZ());
    }
}

// ---- areas

void TCustomSeries::DrawAreaStep(Integer ValueIndex, TColor B, Integer X, Integer Y) {
    TCustomDiaPanel* chart = FParentChart;
    TCanvas3D* canvas = chart->Canvas();
    const bool is3D = chart->View3D();
    const bool vertical = !IsHorizontal();
    const Integer front = StartZ(), back = EndZ();
    TColor K = FAreaChartBrush->Color() == clDefault ? SeriesColor() : FAreaChartBrush->Color();
    // A pattern in the same two colours would not show, so its second colour becomes white.
    if (FAreaChartBrush->HasGraphic() && K == B) K = clWhite;
    auto setBrush = [&] { chart->SetBrushCanvas(B, FAreaChartBrush.get(), K); };
    setBrush();

    // The range test lets callers ask about the neighbours of the first and last points without
    // reading outside the series.
    auto nullGap = [&](Integer Index) {
        return Index >= 0 && Index < Count() && FTreatNulls == tnDontPaint && IsNull(Index);
    };
    // Where the area ends, at the last displayed point or beside a gap, a side wall closes it from
    // the point to its origin. The wall may be shaded, so the brush is set up again for the front
    // face.
    if (is3D && (ValueIndex == LastDisplayedIndex() || nullGap(ValueIndex + 1) || nullGap(ValueIndex - 1))) {
        if (FDark3D) canvas->Brush()->SetColor(ApplyDark(canvas->Brush()->Color(), DarkColorQuantity));
        if (vertical) canvas->RectangleZ(X, Y, OriginPos, front, back);
        else canvas->RectangleY(X, Y, OriginPos, front, back);
        setBrush();
    }
    if (FStairs) {
        DrawAreaStairs(ValueIndex, X, Y);
        return;
    }
    TPoint q[4];
    if (vertical) {
        q[0] = {PrevX, PrevOrigin};
        q[3] = {X, OriginPos};
    } else {
        q[0] = {PrevOrigin, PrevY};
        q[3] = {OriginPos, Y};
    }
    q[1] = {PrevX, PrevY};
    q[2] = {X, Y};
    TRect blendRect = SeriesBoundsOf({q[0], q[1], q[2], q[3]});
    if (is3D && GetTransparency() != 0) blendRect = canvas->CalcRect3D(blendRect, front);
    {
        SeriesBlending blending(canvas, GetTransparency(), blendRect);
        if (is3D) {
            const Integer rotation = chart->View3DOptions()->Rotation();
            // The face turned toward the viewer is the front one up to 90 degrees and from 270 on,
            // and the back one between them: 45 gives front, 180 gives back.
            const Integer z = rotation < 91 || rotation > 269 ? front : back;
            TFourPoints four{q[0], q[1], q[2], q[3]};
            if (FGradient->Visible()) FGradient->Draw(canvas, four, z);
            else canvas->PlaneWithZ(four, z);
            if (canvas->SupportsFullRotation()) canvas->PlaneWithZ(four, back);
        } else if (FGradient->Visible()) {
            canvas->ClipPolygon(q, 3, 4, false);
            // The gradient spans from the origin to the highest value of the whole series, not of
            // this segment, so a given level has the same colour in every segment. The clip cuts
            // it to the segment's shape, and min and max keep the rectangle in order on an
            // inverted axis.
            const Integer top = CalcPosValue(MandatoryValueList()->MaxValue());
            FGradient->Draw(canvas, vertical ? TRect{PrevX, std::min(top, OriginPos), X, std::max(top, OriginPos)}
                                             : TRect{std::min(top, OriginPos), PrevY, std::max(top, OriginPos), Y});
            canvas->UnClipRectangle();
            canvas->Brush()->SetStyle(bsClear);
            if (canvas->Pen()->Style() != psClear) {
                if (vertical) canvas->DoVertLine(PrevX, PrevY, PrevOrigin);
                else canvas->DoHorizLine(PrevOrigin, PrevX, PrevY);
            }
        } else {
            canvas->Polygon(q, 3);
        }
    }
    // The line is drawn after the blending has ended, so it lies unblended on top of the fill.
    if (LinePen()->Visible()) {
        canvas->AssignVisiblePen(LinePen());
        canvas->LineWithZ(PrevX, PrevY, X, Y, front);
    }
}

void TCustomSeries::DrawAreaStairs(Integer ValueIndex, Integer X, Integer Y) {
    TCustomDiaPanel* chart = FParentChart;
    TCanvas3D* canvas = chart->Canvas();
    const bool vertical = !IsHorizontal();
    const Integer front = StartZ();
    // The step is as high as the previous point, or as the new one with inverted stairs, and the
    // origin is taken from the same point. With PrevY 40 and Y 20 the level is 40, or 20 when
    // inverted.
    const Integer level = vertical ? (FInvertedStairs ? Y : PrevY) : (FInvertedStairs ? X : PrevX);
    const Integer origin = FInvertedStairs ? OriginPos : PrevOrigin;
    const TRect r = vertical ? TRect{PrevX, origin, X + 1, level} : TRect{origin, PrevY + 1, level + 1, Y};
    {
        TRect blendRect = r;
        if (chart->View3D() && GetTransparency() != 0) blendRect = canvas->CalcRect3D(r, front);
        SeriesBlending blending(canvas, GetTransparency(), blendRect);
        if (chart->View3D()) {
            canvas->RectangleWithZ(r, front);
            if (canvas->SupportsFullRotation()) canvas->RectangleWithZ(r, EndZ());
        } else if (FGradient->Visible()) {
            FGradient->Draw(canvas, r);
            if (canvas->Pen()->Style() != psClear) {
                canvas->Brush()->SetStyle(bsClear);
                canvas->Rectangle(r);
            }
        } else {
            canvas->Rectangle(r);
        }
    }
    if (!LinePen()->Visible()) return;
    canvas->AssignVisiblePen(LinePen());
    const Integer i = ValueIndex;
    const Integer F = FirstDisplayedIndex();
    if (vertical) {
        if (FInvertedStairs) {
            canvas->LineWithZ(PrevX, Y, X, Y, front);
            if (i > FirstValueIndex() + 1) canvas->LineWithZ(PrevX, PrevY, PrevX, Y, front);
        } else {
            canvas->LineWithZ(PrevX, PrevY, X, PrevY, front);
            if (i < LastValueIndex()) canvas->LineWithZ(X, PrevY, X, Y, front);
            // This step's rectangle has painted over the riser it shares with the step before, so
            // that riser is drawn again. The test keeps i - 2 from falling before the first
            // displayed point.
            if (i > F + 1) canvas->LineWithZ(PrevX, PrevY, PrevX, CalcYPos(i - 2), front);
        }
    } else if (FInvertedStairs) {
        canvas->LineWithZ(X, PrevY, X, Y, front);
        if (i > FirstValueIndex() + 1) canvas->LineWithZ(PrevX, PrevY, X, PrevY, front);
    } else {
        canvas->LineWithZ(PrevX, PrevY, PrevX, Y, front);
        if (i < LastValueIndex()) canvas->LineWithZ(PrevX, Y, X, Y, front);
        if (i > F + 1) canvas->LineWithZ(PrevX, PrevY, CalcXPos(i - 2), PrevY, front);
    }
}

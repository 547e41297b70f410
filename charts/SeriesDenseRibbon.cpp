// A 3-D line series drawn as its ribbons: each segment a band from the front of the
// series' depth to its back, filled in the point's colour and outlined with the line's
// pen. Point by point, each band sets the pen and the brush on the canvas and goes to the
// raster as a polygon of its own. The bands between the first and the last visible
// point share the pen and differ only in their corners and their fill colour, so they
// are placed here and handed over in order, a block at a time, to be filled and outlined
// as the polygons one by one would be: the same pixels in the same order. Each point's
// corners are projected once, as the back end of one band and the front end of the next.
#include <algorithm>
#include <limits>
#include <typeinfo>
#include <vector>

#include "charts/DiaAxisPanel.h"
#include "charts/Series.h"
#include "charts/canvas/DiaCanvas.h"
#include "charts/canvas/DiaCanvasProcs.h"
#include "charts/canvas/DiaCanvasUnit.h"
#include "platform/gfx/Colors.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Drawing.h"

bool TCustomSeries::DenseRibbonDrawable() {
    TCustomDiaPanel* chart = FParentChart;
    // A type of its own may draw its points in its own way.
    if (typeid(*this) != typeid(TLineSeries)) return false;
    if (chart == nullptr || !chart->View3D() || !FConnectPoints || FDrawArea || FStairs || FLineHeight != 0)
        return false;
    if (IsHorizontal() || FPointer->Visible() || GetTransparency() != 0 || FGradient->Visible()) return false;
    // A plain brush: a picture or a hatch fills in its own way.
    if (Brush()->HasGraphic() || LineBrush() != bsSolid) return false;
    auto* canvas = dynamic_cast<TDiaCanvas3D*>(chart->Canvas());
    if (canvas == nullptr || canvas->NamesEntities() || canvas->Monochrome() || canvas->SupportsFullRotation())
        return false;
    if (!DrawValuesForward()) return false;
    const Integer first = FirstValueIndex(), last = LastValueIndex();
    return first >= 0 && last - first >= 2;
}

bool TCustomSeries::DrawDenseRibbons() {
    if (!DenseRibbonDrawable()) return false;
    const Integer F = FirstValueIndex(), L = LastValueIndex();
    // Points without a value: point by point.
    for (Integer t = F; t <= L; ++t)
        if (ValueColor(t) == clNone) return false;

    auto* canvas = static_cast<TDiaCanvas3D*>(FParentChart->Canvas());
    DrawValue(F);  // with its lead-in from the chart's edge

    const Integer front = StartZ(), back = EndZ();
    const bool dark = FDark3D && DarkSlope != 0;
    TPoint prevFront = canvas->Calculate3DPosition(PrevX, PrevY, front);
    TPoint prevBack = canvas->Calculate3DPosition(PrevX, PrevY, back);
    // The bands go to the raster a block at a time, with the pen every band takes.
    constexpr Integer Block = 512;
    std::vector<TColorQuad> quads;
    quads.reserve(Block);
    bool penSet = false;
    TColor lastFill = clNone;
    auto drawQuads = [&] {
        if (quads.empty()) return;
        if (!penSet) {
            canvas->AssignVisiblePen(LinePen());
            penSet = true;
        }
        PolygonsInOrder(canvas->Handle(), quads.data(), int(quads.size()));
        quads.clear();
    };
    TChartAxis* horizontal = GetHorizAxis();
    TChartAxis* vertical = GetVertAxis();
    const bool plain = FStacked != cssStack && FStacked != cssStack100 && horizontal != nullptr && vertical != nullptr;
    const double* xValues = XValues()->Values();
    const double* yValues = YValues()->Values();
    Integer xs[Block], ys[Block];
    TColor colours[Block];
    TPoint fronts[Block], backs[Block];
    TColor areaOf = clNone, area = clNone;
    // A block of bands lying wholly outside the clip's box changes no pixel: its points
    // are not projected. The projection being linear, every corner of its bands lies
    // within the block's box of points projected at its eight corners, give or take the
    // rounding, a pixel at most.
    HDC dc = canvas->Handle();
    TRect clipBox{};
    const bool mayLeaveOut =
        canvas->ProjectsLinearly() && GetMapMode(dc) == MM_TEXT && GetClipBox(dc, &clipBox) != RGN_ERROR;
    auto outsideClip = [&](const Integer* Xs, const Integer* Ys, Integer Count) {
        Integer x0 = PrevX, x1 = PrevX, y0 = PrevY, y1 = PrevY;
        for (Integer i = 0; i < Count; ++i) {
            x0 = std::min(x0, Xs[i]);
            x1 = std::max(x1, Xs[i]);
            y0 = std::min(y0, Ys[i]);
            y1 = std::max(y1, Ys[i]);
        }
        constexpr Int64 Margin = 2;
        Int64 left = std::numeric_limits<Int64>::max(), top = left, right = std::numeric_limits<Int64>::min(),
              bottom = right;
        for (const Integer x : {x0, x1})
            for (const Integer y : {y0, y1})
                for (const Integer z : {front, back}) {
                    const TPoint p = canvas->Calculate3DPosition(x, y, z);
                    left = std::min(left, Int64(p.X));
                    right = std::max(right, Int64(p.X));
                    top = std::min(top, Int64(p.Y));
                    bottom = std::max(bottom, Int64(p.Y));
                }
        return right + Margin < clipBox.Left || left - Margin >= clipBox.Right || bottom + Margin < clipBox.Top ||
               top - Margin >= clipBox.Bottom;
    };
    for (Integer first = F + 1; first < L; first += Block) {
        const Integer n = std::min(Block, L - first);
        if (plain) {
            // Placed straight from the value lists through the axes, as CalcXPos and
            // CalcYPos place them.
            horizontal->CalcXPosValues(xValues + first, n, xs);
            vertical->CalcYPosValues(yValues + first, n, ys);
        } else {
            for (Integer i = 0; i < n; ++i) {
                colours[i] = ValueColor(first + i);
                xs[i] = CalcXPos(first + i);
                ys[i] = CalcYPos(first + i);
            }
        }
        const bool leftOut = mayLeaveOut && outsideClip(xs, ys, n);
        if (!leftOut) {
            canvas->Calculate3DPositions(xs, ys, n, front, fronts);
            canvas->Calculate3DPositions(xs, ys, n, back, backs);
        }
        // Of a block left out only its last segment matters: the brush of the last band,
        // and where the next band starts. A point repeating the one before it is no segment.
        Integer start = 0;
        if (leftOut) {
            start = n;
            for (Integer i = n - 1; i >= 0 && start == n; --i) {
                const Integer x = i > 0 ? xs[i - 1] : PrevX, y = i > 0 ? ys[i - 1] : PrevY;
                if (xs[i] != x || ys[i] != y) {
                    start = i;
                    PrevX = x;
                    PrevY = y;
                }
            }
        }
        if (plain) {
            // The colours of the points whose bands are drawn.
            if (!leftOut) OwnValueColors(first, n, colours);
            else if (start < n) OwnValueColors(first + start, 1, colours + start);
        }
        for (Integer i = start; i < n; ++i) {
            const Integer X = xs[i], Y = ys[i];
            if (X == PrevX && Y == PrevY) continue;  // no segment
            TColor S = SeriesColor();
            if (FColorEachLine) {
                if (colours[i] != areaOf) {
                    areaOf = colours[i];
                    area = GetAreaBrushColor(areaOf);
                }
                S = area;
            }
            if (dark && X != PrevX && double(PrevY - Y) / (X - PrevX) > DarkSlope) S = ApplyDark(S, DarkColorQuantity);
            lastFill = S;
            PrevX = X;
            PrevY = Y;
            if (leftOut) continue;
            const TPoint atFront = fronts[i], atBack = backs[i];
            quads.push_back({{atFront, prevFront, prevBack, atBack}, COLORREF(ColorToRGB(S))});
            if (Integer(quads.size()) == Block) drawQuads();
            prevFront = atFront;
            prevBack = atBack;
        }
        if (leftOut) {
            prevFront = canvas->Calculate3DPosition(PrevX, PrevY, front);
            prevBack = canvas->Calculate3DPosition(PrevX, PrevY, back);
        }
    }
    drawQuads();
    // The pen as the bands would leave it.
    if (!penSet && lastFill != clNone) canvas->AssignVisiblePen(LinePen());
    // The brush as the last band leaves it.
    if (lastFill != clNone) SetCanvasBrushColor(canvas, FColorEachLine ? area : SeriesColor(), LineBrush());
    ContinueFromPoint(L - 1);
    DrawValue(L);
    return true;
}

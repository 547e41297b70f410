// A 2-D line series with more points than pixel columns. Point by point, each segment
// is a line from the previous point to the next, most of them within one pixel column.
// The segments of one column in one colour cover the column from the lowest to the
// highest point they visit, so the line through the run's first point, its lowest and
// highest points (in the order they come) and its last point covers the same pixels:
// a one-pixel line leaves out its end pixel, and the run's last point is kept apart from
// the extremes for that. Wider pens end in caps that cover their end points, so there
// the extremes are taken over the whole run (pens of odd width only: an even one is not
// centred on the line). Segments across columns are drawn as they
// are. Only pens whose overdrawing changes nothing take this way: solid, copying, opaque.
// A small-dot pen starts its dots anew at every segment, so no segment can be left out:
// its line keeps every segment, in order, and only the way they are drawn changes (the
// points placed a block at a time, the segments of one colour in one call).
#include <algorithm>
#include <typeinfo>
#include <vector>

#include "charts/DiaAxisPanel.h"
#include "charts/Series.h"
#include "charts/canvas/DiaCanvasUnit.h"
#include "platform/gfx/Drawing.h"

// A point to draw the line to and the colour of the segment that ends there.
struct TDenseStep {
    Integer X, Y;
    TColor Colour;
};

// Collects the reduced line. The pen starts at the anchor; a run is the points after
// it in the anchor's column whose segments share one colour, or a single segment into
// another column.
class TDenseReducer {
public:
    // EverySegment keeps every segment that draws anything, as it comes, reducing none.
    TDenseReducer(TPoint Start, bool WidePen, std::vector<TDenseStep>& Out, bool EverySegment = false)
        : FWide(WidePen), FEvery(EverySegment), FOut(Out), FAnchor(Start), FPen(Start) {}

    void Add(Integer X, Integer Y, TColor Colour) {
        if (FEvery) {
            FColour = Colour;
            Emit({X, Y});
            return;
        }
        if (FActive && X == FAnchor.X && FLast.X == X && Colour == FColour) {
            // The run's last point so far is now one of its inner points.
            Take(FLast);
            FLast = {X, Y};
            return;
        }
        Flush();
        FActive = true;
        FColour = Colour;
        FLow = FHigh = FAnchor;
        FLowAt = FHighAt = FCount = 0;
        FLast = {X, Y};
    }

    // The points of a block in order, as Add takes them one by one; the points that go
    // on the run in the anchor's column are taken in a loop of their own.
    void AddBlock(const Integer* Xs, const Integer* Ys, const TColor* Colours, Integer N) {
        if (FEvery) {
            for (Integer i = 0; i < N; ++i) {
                FColour = Colours[i];
                Emit({Xs[i], Ys[i]});
            }
            return;
        }
        Integer i = 0;
        while (i < N) {
            if (!(FActive && Xs[i] == FAnchor.X && FLast.X == FAnchor.X && Colours[i] == FColour)) {
                Add(Xs[i], Ys[i], Colours[i]);
                ++i;
                continue;
            }
            const Integer x = FAnchor.X;
            Integer end = i + 1;
            while (end < N && Xs[end] == x && Colours[end] == FColour) ++end;
            // Every point but the newest is an inner one; all lie in the anchor's column.
            Integer lowY = FLow.Y, highY = FHigh.Y, lowAt = FLowAt, highAt = FHighAt, count = FCount;
            auto take = [&](Integer y) {
                ++count;
                if (y > lowY) {
                    lowY = y;
                    lowAt = count;
                }
                if (y < highY) {
                    highY = y;
                    highAt = count;
                }
            };
            take(FLast.Y);
            for (Integer k = i; k < end - 1; ++k) take(Ys[k]);
            if (lowAt != FLowAt) FLow = {x, lowY};
            if (highAt != FHighAt) FHigh = {x, highY};
            FLowAt = lowAt;
            FHighAt = highAt;
            FCount = count;
            FLast = {x, Ys[end - 1]};
            i = end;
        }
    }

    // Ends the run; the pen is then at its last point.
    void Flush() {
        if (!FActive) return;
        if (FWide) Take(FLast);
        const bool lowFirst = FLowAt <= FHighAt;
        EmitExtreme(lowFirst ? FLow : FHigh, lowFirst ? FLowAt : FHighAt);
        EmitExtreme(lowFirst ? FHigh : FLow, lowFirst ? FHighAt : FLowAt);
        Emit(FLast);
        FAnchor = FLast;
        FActive = false;
    }

private:
    void Take(TPoint P) {
        ++FCount;
        // Screen rows grow downwards: the lowest value has the largest Y.
        if (P.Y > FLow.Y) {
            FLow = P;
            FLowAt = FCount;
        }
        if (P.Y < FHigh.Y) {
            FHigh = P;
            FHighAt = FCount;
        }
    }
    // An extreme that is the anchor is where the pen already is.
    void EmitExtreme(TPoint P, Integer At) {
        if (At != 0) Emit(P);
    }
    void Emit(TPoint P) {
        if (P.X == FPen.X && P.Y == FPen.Y) return;  // no segment: nothing to draw
        FOut.push_back({P.X, P.Y, FColour});
        FPen = P;
    }

    bool FWide, FEvery;
    std::vector<TDenseStep>& FOut;
    TPoint FAnchor, FPen, FLast{}, FLow{}, FHigh{};
    bool FActive = false;
    TColor FColour = clDefault;
    Integer FLowAt = 0, FHighAt = 0, FCount = 0;
};

bool TCustomSeries::DenseLineDrawable() {
    TCustomDiaPanel* chart = FParentChart;
    // A type of its own may draw its points in its own way.
    if (typeid(*this) != typeid(TLineSeries)) return false;
    if (chart == nullptr || chart->View3D() || !FConnectPoints || FDrawArea || FStairs || IsHorizontal()) return false;
    if (FPointer->Visible() || GetTransparency() != 0) return false;
    TChartPen* pen = LinePen();
    if (!pen->Visible() || pen->Mode() != pmCopy) return false;
    // A small-dot pen is one pixel wide whatever its width and style; its segments are
    // all drawn.
    if (!pen->SmallDots()) {
        if (pen->Style() != psSolid) return false;
        // A pen of even width lies off the line's centre, and its segments' ends do not
        // fall on one another.
        if (pen->Width() > 1 && pen->Width() % 2 == 0) return false;
    }
    TCanvas3D* canvas = chart->Canvas();
    if (canvas == nullptr || canvas->NamesEntities() || canvas->Monochrome()) return false;
    if (!DrawValuesForward()) return false;
    // Worth it only where the points outnumber the pixel columns.
    const Integer first = FirstValueIndex(), last = LastValueIndex();
    return first >= 0 && last - first + 1 > std::max<Integer>(1, chart->ChartWidth);
}

bool TCustomSeries::ReduceDenseLine(Integer From, Integer To, TDenseReducer& Reducer) {
    TChartAxis* horizontal = GetHorizAxis();
    TChartAxis* vertical = GetVertAxis();
    if (FStacked == cssStack || FStacked == cssStack100 || horizontal == nullptr || vertical == nullptr) {
        for (Integer t = From; t < To; ++t) {
            const TColor colour = ValueColor(t);
            if (colour == clNone) return false;  // gaps and nulls: point by point
            Reducer.Add(CalcXPos(t), CalcYPos(t), colour);
        }
        return true;
    }
    // A plain line series places its points straight from its value lists through its
    // axes: a block of points at a time, each placed as CalcXPos and CalcYPos place it.
    constexpr Integer Block = 512;
    Integer xs[Block], ys[Block];
    TColor colours[Block];
    const double* xValues = XValues()->Values();
    const double* yValues = YValues()->Values();
    for (Integer first = From; first < To; first += Block) {
        const Integer n = std::min(Block, To - first);
        OwnValueColors(first, n, colours);
        horizontal->CalcXPosValues(xValues + first, n, xs);
        vertical->CalcYPosValues(yValues + first, n, ys);
        // Gaps and nulls: point by point. Counted over the whole block, with no early way
        // out, the colours are looked at several at a time.
        Integer gaps = 0;
        for (Integer i = 0; i < n; ++i) gaps += colours[i] == clNone ? 1 : 0;
        if (gaps != 0) return false;
        Reducer.AddBlock(xs, ys, colours, n);
    }
    return true;
}

bool TCustomSeries::DrawDenseLine() {
    if (!DenseLineDrawable()) return false;
    const Integer F = FirstValueIndex(), L = LastValueIndex();
    // The steps between the first and the last visible point; those two are drawn as
    // ever, with their lead-ins from the chart's edges.
    const bool dotted = LinePen()->SmallDots();
    std::vector<TDenseStep> steps;
    steps.reserve(dotted ? size_t(L - F) : size_t(4 * std::max<Integer>(1, FParentChart->ChartWidth) + 16));
    const TPoint start{CalcXPos(F), CalcYPos(F)};
    const bool wide = LinePen()->Width() > 1;
    TDenseReducer reducer(start, wide, steps, dotted);
    if (!ReduceDenseLine(F + 1, L, reducer)) return false;
    if (ValueColor(F) == clNone || ValueColor(L) == clNone) return false;
    reducer.Flush();

    TCanvas3D* canvas = FParentChart->Canvas();
    DrawValue(F);
    if (dotted) DrawDottedSteps(canvas, steps);
    else DrawDenseSteps(canvas, steps);
    if (L - 1 > F) ContinueFromPoint(L - 1);
    DrawValue(L);
    return true;
}

void TCustomSeries::ContinueFromPoint(Integer Index) {
    PrevX = CalcXPos(Index);
    PrevY = CalcYPos(Index);
    PrevOrigin = GetOriginPos(Index);
    PrevColor = ValueColor(Index);
}

void TCustomSeries::DrawDottedSteps(TCanvas3D* Canvas, const std::vector<TDenseStep>& Steps) {
    // Each segment is a line of its own, its dots started anew as a line drawn point by
    // point starts them; the segments of one colour go in one call, in their order.
    std::vector<TPoint> lines;
    lines.reserve(2 * Steps.size());
    const std::vector<DWORD> counts(Steps.size(), 2);
    TColor current = clNone;
    auto drawLines = [&] {
        if (!lines.empty()) {
            LinePrepareCanvas(Canvas, current);
            PolyPolyline(Canvas->Handle(), lines.data(), counts.data(), DWORD(lines.size() / 2));
        }
        lines.clear();
    };
    for (const TDenseStep& s : Steps) {
        if (s.Colour != current) {
            drawLines();
            current = s.Colour;
        }
        lines.push_back({PrevX, PrevY});
        lines.push_back({s.X, s.Y});
        PrevX = s.X;
        PrevY = s.Y;
    }
    drawLines();
}

void TCustomSeries::DrawDenseSteps(TCanvas3D* Canvas, const std::vector<TDenseStep>& Steps) {
    // The steps of one colour go as one polyline: the same segments, the pen set once.
    // A pen one pixel wide, once set up, differs from one colour to the next in its colour
    // alone (nothing here changes the rest of it): the next colour is set on it as it is.
    std::vector<TPoint> line;
    line.reserve(Steps.size() + 1);
    TColor current = clNone;
    const bool recolour = LinePen()->Width() <= 1;
    bool prepared = false;
    auto drawLine = [&] {
        if (line.size() >= 2) {
            if (recolour && prepared) {
                Canvas->Pen()->SetColor(current);
            } else {
                LinePrepareCanvas(Canvas, current);
                prepared = true;
            }
            Canvas->Polyline(line.data(), Integer(line.size()) - 1);
        }
        line.clear();
    };
    for (const TDenseStep& s : Steps) {
        if (s.Colour != current) {
            drawLine();
            current = s.Colour;
        }
        if (line.empty()) line.push_back({PrevX, PrevY});
        line.push_back({s.X, s.Y});
        PrevX = s.X;
        PrevY = s.Y;
    }
    drawLine();
}

void TCustomSeries::DrawOwnValues() {
    if (!DrawDenseLine() && !DrawDenseRibbons()) TChartSeries::DrawAllValues();
}

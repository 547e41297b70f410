// Drawing pies: several pies sharing the chart rectangle, exploded slices, the shadow,
// slices in 2-D, as donuts and in 3-D (back to front), marks on leader lines, the other
// slice's legend, and finding the slice under the mouse.
#include <cmath>

#include "charts/Chart.h"
#include "charts/SeriesPie.h"
#include "charts/canvas/DiaCanvasProcs.h"
#include "charts/canvas/DiaHitTests.h"
#include "charts/canvas/DiaTextProcs.h"
#include "platform/rtl/ScopeExit.h"

namespace {

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
Integer PieRound(double Value) { return Integer(std::nearbyint(Value)); }

} // namespace

// ---- several pies in one chart

Integer TPieSeries::PieCount() {
    TCustomAxisPanel* chart = Chart();
    if (chart == nullptr) return 0;
    Integer n = 0;
    for (Integer t = 0; t < chart->SeriesCount(); ++t)
        if (chart->GetSeries(t)->Active() && SameClass(chart->GetSeries(t))) ++n;
    return n;
}

void TPieSeries::DoBeforeDrawValues() {
    TCustomAxisPanel* chart = Chart();
    if (chart != nullptr) {
        // Saved even when the chart is not divided, because DoAfterDrawValues puts it back in
        // either case.
        SavedChartRect = chart->ChartRect;
        const Integer n = FMultiPie == mpAutomatic ? PieCount() : 0;
        if (n >= 2) {
            // Two pies give 1 column and 2 rows; five give 2 columns (2.24 rounded) and 3 rows
            // (2.74 rounded).
            const Integer columns = std::max(1, PieRound(std::sqrt(double(n))));
            const Integer rows = std::max(1, PieRound(std::sqrt(double(n)) + 0.5));
            Integer k = 0;
            // Counts the active pies ahead of this one to find its cell, filling row by row. With
            // 2 columns, k = 3 is the second column of the second row.
            for (Integer t = 0; t < chart->SeriesCount() && chart->GetSeries(t) != this; ++t)
                if (chart->GetSeries(t)->Active() && SameClass(chart->GetSeries(t))) ++k;
            const TRect& r = SavedChartRect;
            const Integer w = (r.Right - r.Left) / columns, h = (r.Bottom - r.Top) / rows;
            const Integer left = r.Left + (k % columns) * w, top = r.Top + (k / columns) * h;
            chart->ChartRect = chart->Canvas()->CalcRect3D(TRect{left, top, left + w, top + h}, 0);
        }
    }
    // Called after the cell is chosen, so the base class works with the reduced rectangle.
    TCircledSeries::DoBeforeDrawValues();
}

void TPieSeries::DoAfterDrawValues() {
    // Without this the next pie would divide this pie's cell instead of the full rectangle.
    if (TCustomAxisPanel* chart = Chart()) chart->ChartRect = SavedChartRect;
    TCircledSeries::DoAfterDrawValues();
}

// ---- slices

Integer TPieSeries::MostExplodedSlice() {
    // The first of equally exploded slices wins, and distances of 0 or less do not count. The test
    // on t ends the loop at once when no point is visible.
    Integer most = -1, distance = 0;
    for (Integer t = FirstValueIndex(); t >= 0 && t <= LastValueIndex(); ++t) {
        const Integer e = FExplodedSlice.Get(t);
        if (e > distance) {
            distance = e;
            most = t;
        }
    }
    return most;
}

void TPieSeries::DrawAllValues() {
    TCustomAxisPanel* chart = Chart();
    if (chart == nullptr) return;
    TCanvas3D* canvas = chart->Canvas();
    if (FExplodeBiggest > 0) CalcExplodeBiggest();
    const Integer most = MostExplodedSlice();
    // Values may have changed while their number stayed the same, which CheckAngles cannot see, so
    // the angles are recalculated at each drawing.
    FAngles.clear();
    CheckAngles();
    // Must be set before CalcExplodedOffset is called, since that returns zero offsets while
    // ExplodedNow is false.
    ExplodedNow = most != -1 || FSliceHeights.Count() > 0;
    if (most != -1) {
        Integer dx = 0, dy = 0;
        CalcExplodedOffset(most, dx, dy);
        // The circle gives up half the largest offset on each side to make room for the pulled-out
        // slice: an offset of 40 pixels takes 20 from the left and 20 from the right. The radii
        // are then recalculated, and since offsets are a percentage of the radius, they shrink a
        // little too.
        CircleBounds.Left += std::abs(dx) / 2;
        CircleBounds.Right -= std::abs(dx) / 2;
        CircleBounds.Top += std::abs(dy) / 2;
        CircleBounds.Bottom -= std::abs(dy) / 2;
        AdjustCircleRect();
        CalcRadius();
    }
    if (Shadow()->Visible() && Shadow()->Size() != 0) Shadow()->DrawEllipse(canvas, CircleBounds, EndZ() - 10);
    const bool partial = FAngleSize < 360;
    // Point order is enough in 2-D and for a plain full 3-D pie, where no cut sides show.
    // Exploded, donut and partial pies in 3-D need the far slices drawn first, except on a canvas
    // with full rotation, which is left to the base class.
    if (!chart->View3D() || (!ExplodedNow && FDonutPercent == 0 && !partial) || canvas->SupportsFullRotation())
        TCircledSeries::DrawAllValues();
    else
        DrawSlicesInDepthOrder();
    DrawOtherSliceLegend();
}

void TPieSeries::DrawSlicesInDepthOrder() {
    DrawOrder.clear();
    for (Integer t = FirstValueIndex(); t >= 0 && t <= LastValueIndex(); ++t) DrawOrder.push_back(t);
    if (DrawOrder.empty()) return;
    const double whole = FAngleSize * Pi / 180, quarter = whole / 4;
    // Measures how far a slice's middle lies from the back of the pie, a quarter of the sweep
    // round. For a full pie 90 degrees gives 0, 0 gives 90, 270 gives 180, and 350 gives 100, the
    // shorter way round. Sorting upwards therefore draws the back slices first and the front ones
    // over them.
    auto distance = [&](Integer ValueIndex) {
        double a = Angles(ValueIndex).MidAngle + RotationRadians();
        if (a > whole) a -= whole;
        if (a <= quarter) return quarter - a;
        const double r = a - quarter;
        return r <= Pi ? r : whole - r;
    };
    DiaSort(
        0, Integer(DrawOrder.size()) - 1,
        [&](Integer A, Integer B) {
            const double a = distance(DrawOrder[size_t(A)]), b = distance(DrawOrder[size_t(B)]);
            return a < b ? -1 : (a > b ? 1 : 0);
        },
        [&](Integer A, Integer B) { std::swap(DrawOrder[size_t(A)], DrawOrder[size_t(B)]); });
    // An unexploded donut or partial pie shows cut sides at its first and last slice. Those two
    // are drawn with ExplodedNow raised so that Pie3D treats them as separate pieces. They do not
    // move, because no visible slice has an explode distance in this case.
    const bool showSides = !ExplodedNow && (FDonutPercent > 0 || FAngleSize < 360);
    for (Integer index : DrawOrder) {
        const bool edge = index == FirstValueIndex() || index == LastValueIndex();
        if (showSides && edge) ExplodedNow = true;
        DrawValue(index);
        if (showSides && edge) ExplodedNow = false;
    }
}

void TPieSeries::DrawOtherSliceLegend() {
    if (!FOtherSlice->HasLegend()) return;
    TChartLegend* legend = FOtherSlice->Legend();
    if (!legend->Visible()) return;
    if (legend->ParentChart() != FParentChart) legend->SetParent(FParentChart);
    // CountLegendItems and LegendToValueIndex compare against this pointer to list the grouped
    // points instead of the rest.
    FCurrentLegend = legend;
    // Clears the pointer even if drawing throws; left set, it would make the main legend list the
    // grouped points.
    TScopeExit restoreCurrentLegend([&] { FCurrentLegend = nullptr; });
    legend->DrawLegend();
}

TBrushStyle TPieSeries::SliceBrushStyle(Integer ValueIndex) {
    static const TBrushStyle patterns[] = {bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross};
    const bool monochrome = FParentChart != nullptr && FParentChart->Monochrome();
    // The six patterns repeat, so point 7 gets the same one as point 1. Monochrome charts use them
    // even when patterns are off, because there the slices share one colour. Index -1 stays solid.
    if ((FUsePatterns || monochrome) && ValueIndex != -1) return patterns[std::abs(ValueIndex) % 6];
    return bsSolid;
}

void TPieSeries::PreparePiePen(Integer ValueIndex) {
    if (FParentChart == nullptr) return;
    TCanvas3D* canvas = FParentChart->Canvas();
    if (FDarkPen <= 0 || ValueIndex < 0) canvas->AssignVisiblePen(PiePen());
    else canvas->AssignVisiblePenColor(PiePen(), ApplyDark(ValueColor(ValueIndex), Byte(255 - std::min(FDarkPen, 255))));
}

// The gradient ends in the slice's own colour. Its start is that colour brightened for a positive
// setting or darkened for a negative one, and 0 leaves the start colour as it is.
void TPieSeries::SetGradientColor(TColor Colour) {
    Gradient()->SetEndColor(Colour);
    if (FGradientBright > 0) Gradient()->SetStartColor(ApplyBright(Colour, Byte(std::min(FGradientBright, 255))));
    else if (FGradientBright < 0) Gradient()->SetStartColor(ApplyDark(Colour, Byte(std::min(-FGradientBright, 255))));
}

void TPieSeries::DrawValue(Integer ValueIndex) {
    TCustomAxisPanel* chart = Chart();
    // Grouped points are skipped because the other slice stands for them, and a circle under 5
    // pixels across is not drawn at all.
    if (chart == nullptr || CircleSpanX < 5 || CircleSpanY < 5 || BelongsToOtherSlice(ValueIndex)) return;
    TCanvas3D* canvas = chart->Canvas();
    Brush()->SetStyle(SliceBrushStyle(ValueIndex));
    const TColor colour = chart->Monochrome() ? clBlack : ValueColor(ValueIndex);
    if (colour == clNone) {
        // A point coloured clNone gets no fill, but its outline is still drawn below.
        canvas->Brush()->SetStyle(bsClear);
    } else {
        chart->SetBrushCanvas(colour, Brush(), CalcCircleBackColor());
        if (Gradient()->Visible()) SetGradientColor(colour);
    }
    PreparePiePen(ValueIndex);
    DrawPie(ValueIndex);
}

void TPieSeries::DrawPie(Integer ValueIndex) {
    TCustomAxisPanel* chart = Chart();
    TCanvas3D* canvas = chart->Canvas();
    Integer dx = 0, dy = 0;
    CalcExplodedOffset(ValueIndex, dx, dy);
    const TPieAngle& a = Angles(ValueIndex);
    const double rotation = RotationRadians();
    if (chart->View3D()) {
        // Offsets count upwards while screen y grows downwards, so dy is subtracted. Pie3D and
        // Donut are given angles with the rotation added, whereas AngleToPos is given the bare
        // angle.
        canvas->Pie3D(CentreX + dx, CentreY - dy, RadiusX, RadiusY, StartZ(), SliceEndZ(ValueIndex),
                      a.StartAngle + rotation, a.EndAngle + rotation, FDark3D, ExplodedNow, FDonutPercent,
                      Gradient()->Visible() ? Gradient() : nullptr);
    } else if (FDonutPercent == 0) {
        TPoint p1, p2;
        AngleToPos(a.StartAngle, RadiusX, RadiusY, p1.X, p1.Y);
        AngleToPos(a.EndAngle, RadiusX, RadiusY, p2.X, p2.Y);
        // A canvas can take two equal end points for a full circle, so a sliver whose ends fall on
        // the same pixel is skipped. A lone point, or a sweep of more than 1 radian (about 57
        // degrees), really is that large and is drawn.
        if (p1.X != p2.X || p1.Y != p2.Y || Count() == 1 || a.EndAngle - a.StartAngle > 1) {
            const TRect r{CircleBounds.Left + dx, CircleBounds.Top - dy, CircleBounds.Right + dx,
                          CircleBounds.Bottom - dy};
            canvas->Pie(r.Left, r.Top, r.Right, r.Bottom, p1.X + dx, p1.Y - dy, p2.X + dx, p2.Y - dy);
        }
    } else if (PieValues()->Value(ValueIndex) != 0) {
        canvas->Donut(CentreX + dx, CentreY - dy, RadiusX, RadiusY, a.StartAngle + rotation, a.EndAngle + rotation,
                      FDonutPercent);
    }
}

void TPieSeries::CalcExplodedOffset(Integer ValueIndex, Integer& OffsetX, Integer& OffsetY) {
    OffsetX = OffsetY = 0;
    if (!ExplodedNow || FExplodedSlice.Count() == 0) return;
    const Integer e = FExplodedSlice.Get(ValueIndex);
    if (e <= 0) return;
    double a = Angles(ValueIndex).MidAngle;
    if (FParentChart != nullptr && FParentChart->Canvas()->SupportsFullRotation())
        a += FAngleSize * Pi / 45 + Pi;
    a += RotationRadians();
    // The explode distance is a percentage of the radius: 30 with a radius of 200 moves a slice at
    // angle 0 by 60 pixels to the right.
    OffsetX = PieRound(std::cos(a) * RadiusX * e / 100);
    OffsetY = PieRound(std::sin(a) * RadiusY * e / 100);
}

void TPieSeries::CalcExplodedRadius(Integer ValueIndex, Integer& ARadiusX, Integer& ARadiusY) {
    // Gives the rim as seen from the pie's centre, for placing marks and selection points: 200
    // with a distance of 30 becomes 260. Unlike CalcExplodedOffset it does not depend on
    // ExplodedNow.
    const double grow = 1 + FExplodedSlice.Get(ValueIndex) / 100.0;
    ARadiusX = PieRound(RadiusX * grow);
    ARadiusY = PieRound(RadiusY * grow);
}

Integer TPieSeries::SliceEndZ(Integer ValueIndex) {
    // A slice past the end of the list has the full depth, whereas a stored 0 gives it none. From
    // 0 to 80, a height of 50 ends at 40.
    if (ValueIndex < 0 || ValueIndex >= FSliceHeights.Count()) return EndZ();
    return StartZ() + PieRound(FSliceHeights.Get(ValueIndex) * (EndZ() - StartZ()) * 0.01);
}

// ---- marks

void TPieSeries::DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition* Position) {
    if (BelongsToOtherSlice(ValueIndex)) return;
    Integer rx = RadiusX, ry = RadiusY;
    // Starts from the exploded rim so that the mark moves out with its slice.
    CalcExplodedRadius(ValueIndex, rx, ry);
    double angle = Angles(ValueIndex).MidAngle;
    Integer z = SliceEndZ(ValueIndex);
    if (FParentChart->Canvas()->SupportsFullRotation()) {
        angle += 3 * Pi / 2;
        z = StartZ();
    }
    Marks()->SetZPosition(z);
    Position->ArrowFixed = true;
    const Integer distance = Marks()->Callout()->Distance();
    const Integer l = Marks()->Callout()->Length() + distance;
    // With a rim at 200, a length of 8 and no distance, the line runs from 200 to 208. The
    // distance shifts both ends outwards and leaves the length unchanged.
    AngleToPos(angle, rx + l, ry + l, Position->ArrowEnd.X, Position->ArrowEnd.Y);
    AngleToPos(angle, rx + distance, ry + distance, Position->ArrowStart.X, Position->ArrowStart.Y);
    const bool right = Position->ArrowEnd.X > CentreX, below = Position->ArrowEnd.Y > CentreY;
    // The box grows away from the centre on both axes, so it does not lie back over the pie.
    Position->BoxTopLeft.X = right ? Position->ArrowEnd.X : Position->ArrowEnd.X - Position->BoxWidth;
    Position->BoxTopLeft.Y = below ? Position->ArrowEnd.Y : Position->ArrowEnd.Y - Position->BoxHeight;
    // Moves the line's end to the middle of the box's height; the box itself stays where it is.
    if (FPieMarks->VertCenter()) Position->ArrowEnd.Y += below ? Position->BoxHeight / 2 : -Position->BoxHeight / 2;
    const Integer leg = FPieMarks->LegSize();
    Position->UsesBendPoint = leg > 0;
    if (leg > 0) {
        // The bend shares the end's height, which makes the last stretch horizontal.
        Position->BendPoint.Y = Position->ArrowEnd.Y;
        if (right) {
            if (Position->ArrowEnd.X - leg < Position->ArrowStart.X) {
                Position->BendPoint.X = Position->ArrowStart.X;
                Position->ArrowEnd.X += leg;
                Position->BoxTopLeft.X += leg;
            } else {
                Position->BendPoint.X = Position->ArrowEnd.X - leg;
            }
        } else {
            // Without room for the leg, the bend goes straight above or below the start and the
            // box moves further out. Start 200, end 192 and leg 20 put the bend at 200, the end at
            // 180 and the box's right edge at 180.
            if (Position->ArrowEnd.X + leg > Position->ArrowStart.X) {
                Position->BendPoint.X = Position->ArrowStart.X;
                Position->ArrowEnd.X = Position->ArrowStart.X - leg;
                Position->BoxTopLeft.X = Position->ArrowEnd.X - Position->BoxWidth;
            } else {
                Position->BendPoint.X = Position->ArrowEnd.X + leg;
            }
        }
    }
    // Has to follow the leg, which may have moved the box, and come before the base class draws
    // the mark.
    if (FAutoMarkPosition) Marks()->AntiOverlap(FirstValueIndex(), ValueIndex, Position);
    TCircledSeries::DrawMark(ValueIndex, Text, Position);
}

// ---- mouse

Integer TPieSeries::Clicked(Integer X, Integer Y) {
    // The first hit wins: the base class, then visible marks, then the slices.
    Integer result = TCircledSeries::Clicked(X, Y);
    if (result == -1 && Marks()->Visible()) result = Marks()->Clicked(X, Y);
    if (result == -1) result = CalcClickedPie(X, Y, true);
    return result;
}

Integer TPieSeries::CalcClickedPie(Integer X, Integer Y, bool Exploded) {
    // Angles are not calculated here: before the first drawing there is nothing on screen to hit.
    if (FParentChart == nullptr || FAngles.empty()) return -1;
    TCanvas3D* canvas = FParentChart->Canvas();
    const Integer z = EndZ();
    TPoint poly[32];
    for (Integer t = 0; t < Integer(FAngles.size()) && t < Count(); ++t) {
        if (BelongsToOtherSlice(t)) continue;
        const TPieAngle& a = FAngles[size_t(t)];
        // Leaves out slices without width, such as zero values and points outside the visible
        // range.
        if (a.EndAngle <= a.StartAngle) continue;
        Integer dx = 0, dy = 0;
        if (Exploded) CalcExplodedOffset(t, dx, dy);
        // Applies the explode offset and the 3-D projection to a rim point, so the polygon matches
        // the screen and can be compared with the mouse position directly.
        auto at = [&](double Angle) {
            Integer px = 0, py = 0;
            AngleToPos(Angle, RadiusX, RadiusY, px, py);
            return canvas->Calculate3DPosition(px + dx, py - dy, z);
        };
        poly[0] = at(a.StartAngle);
        poly[1] = canvas->Calculate3DPosition(CentreX + dx, CentreY - dy, z);
        const double step = (a.EndAngle - a.StartAngle) / 30;
        // The outline runs from the start of the rim to the centre, then along the rim from the
        // end back towards the start in 30 steps. A slice of 90 degrees gets a point every 3
        // degrees, the last one 3 degrees from the start, where the polygon closes.
        for (Integer i = 0; i < 30; ++i) poly[2 + i] = at(a.EndAngle - i * step);
        if (PointInPolygon(TPoint{X, Y}, poly, 31)) return t;
    }
    return -1;
}

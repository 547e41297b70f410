// Drawing an axis: which labels it shows for each label style, then its line, ticks,
// grid lines, minor ticks and minor grid.
#include <cmath>

#include "charts/DiaAxisPanel.h"
#include "platform/rtl/Convert.h"

namespace {

// Bounds on the label loops, so that no scale can keep a drawing busy.
constexpr Integer AxisMaxLabels = 10000;
// Limits DrawNextLabels to the indexes 0 to 2000, because there the event handler decides when to
// stop and might never do so.
constexpr Integer AxisMaxNextLabelCalls = 2001;

} // namespace

// The order matters: the label methods fill TickPositions, and DrawLineTicksGrids reads it
// afterwards to place ticks, grid lines and minor marks. With CalcPosAxis false the axis is drawn
// at the PosAxis already stored.
void TChartAxis::Draw(bool CalcPosAxis) {
    TCustomAxisPanel* chart = FParentChart;
    TCanvas3D* canvas = chart->Canvas();
    canvas->BeginEntity("axis");
    IsDateTimeAxis = IsDateTime();
    if (CalcPosAxis) PosAxis = ApplyPosition(GetRectangleEdge(chart->ChartRect), chart->ChartRect);
    if (FTitle->Visible() && !FTitle->Caption().empty()) {
        if (IsDepthAxis) DrawTitle(PosTitle, DepthAxisPos());
        else if (FHorizontal) DrawTitle(CenterPos, PosTitle);
        else DrawTitle(PosTitle, CenterPos);
    }
    // These three carry state from label to label within one drawing, so each drawing resets them.
    // An FAlternateWidth of -1 means not measured yet; DrawLabelAt fills it in when the first
    // label on the outer row needs it.
    TickPositions.clear();
    FLabelCount = 0;
    FAlternateWidth = -1;
    // Automatic items are rebuilt on each drawing: the list is emptied here, and DrawLabelAt adds
    // every label it draws and then sets Auto to true, so the next drawing takes this branch
    // again.
    if (FItems->Auto()) {
        FItems->Clear();
        const TAxisLabelStyle style = CalcLabelStyle();
        if (style != talNone) {
            // DrawLabelAt assigns a font only for custom items, so automatic labels are measured
            // and drawn with the font set here.
            canvas->AssignFont(LabelsFont());
            const double increment = CalcIncrement();
            TDateTimeStep step = dtNone;
            // The date step is found from the increment the user set, then raised until it is at
            // least as long as the calculated increment. The search stops at dtOneYear, even when
            // the increment is longer than that.
            if (IsDateTimeAxis && FExactDateTime && FIncrement != 0) {
                step = FindDateTimeStep(FIncrement);
                if (step != dtNone)
                    while (step != dtOneYear && increment > DateTimeStep[step]) step = TDateTimeStep(step + 1);
            }
            // A range whose maximum lies below its minimum gets no labels. TickPositions then
            // stays empty, but the axis line is still drawn below.
            if ((increment > 0 || (step >= dtHalfMonth && step <= dtOneYear)) && WorkMaximum >= WorkMinimum) {
                switch (style) {
                case talValue:
                    // A handler for the next label replaces the calculated values for the talValue
                    // style only; marks and texts do not ask it.
                    if (chart->OnGetNextAxisLabel) DrawNextLabels(increment, step);
                    else DrawValueLabels(increment, step);
                    break;
                case talMark: DrawSeriesLabels(talMark); break;
                case talText:
                    if (IsDepthAxis) DrawDepthTextLabels();
                    else DrawSeriesLabels(talText);
                    break;
                default: break;
                }
            }
        }
    } else {
        DrawCustomItems();
    }
    DrawLineTicksGrids();
    canvas->EndEntity();
}

// ---- labels by style

void TChartAxis::DrawValueLabel(double Value) {
    const Integer p = CalcPosValue(Value);
    // Unless labels may stand on the axis ends, a value exactly at StartPos or EndPos loses both
    // its label and its tick.
    if (!FLabelsOnAxis && (p <= StartPos || p >= EndPos)) return;
    // A tick is recorded here for each value, or else in DrawLabelAt for each label actually
    // drawn. The two places test FTickOnLabelsOnly the opposite way round, so a label never
    // records its tick twice.
    if (!FTickOnLabelsOnly) TickPositions.push_back(p);
    if (Labels()) DrawLabelAt(p, Value, LabelValue(Value), nullptr);
}

// Works downwards from WorkMaximum to WorkMinimum, so TickPositions starts with the highest value.
// DrawGrids counts its DrawEvery from that end.
void TChartAxis::DrawValueLabels(double Increment, TDateTimeStep Step) {
    // A logarithmic axis is labelled by powers only while no increment is set; with an explicit
    // FIncrement it takes the evenly spaced values below.
    if (FLogarithmic && FIncrement == 0) {
        DrawLogValueLabels();
        return;
    }
    // Too fine an increment draws no labels at all instead of the first 10000: a range of 100 with
    // an increment of 0.02 gives 5000 steps and passes, while 0.005 gives 20000 and returns.
    if (Increment <= 0 || std::abs(WorkRange / Increment) >= AxisMaxLabels) return;
    double v;
    // Picks the first label at the top of the range. Exact date steps round the maximum to a
    // calendar step; otherwise it is cut to a multiple of the increment, so a maximum of 97 with
    // an increment of 10 starts at 90.
    if (IsDateTimeAxis && FExactDateTime && Step >= dtOneDay && Step <= dtOneYear)
        v = DiaRoundDate(WorkMaximum, Step);
    else if (FloatToStr(WorkMinimum) != FloatToStr(WorkMaximum))
        v = FRoundFirstLabel ? std::trunc(WorkMaximum / Increment) * Increment : WorkMaximum;
    else
        v = WorkMaximum;
    // Truncation goes towards zero, so a negative maximum can give a start above the range: -97
    // with an increment of 10 gives -90, and one step down brings it to -100.
    for (Integer n = 0; v > WorkMaximum && n < AxisMaxLabels; ++n) IncDecDateTime(false, v, Increment, Step);
    // When the range is practically a single value, or one step down would print the same text, a
    // single label is drawn instead of a row of identical ones.
    if (RangeZero || std::abs(WorkMaximum - WorkMinimum) < 1e-10 || FloatToStr(v) == FloatToStr(v - Increment)) {
        DrawValueLabel(v);
        return;
    }
    // Repeated subtraction can leave v a little under the minimum, so the limit lies slightly
    // lower. For a minimum of 0 it is -MinAxisIncrement / (1 + MinAxisIncrement), which still
    // admits a last label that should have landed on 0. A negative minimum is compared as it is.
    const double limit =
        WorkMinimum >= 0 ? (WorkMinimum - MinAxisIncrement) / (1 + MinAxisIncrement) : WorkMinimum;
    for (Integer n = 0; v >= limit && n < AxisMaxLabels; ++n) {
        DrawValueLabel(v);
        IncDecDateTime(false, v, Increment, Step);
    }
}

// Works upwards, unlike DrawValueLabels, so the last entry of TickPositions is the highest power.
// The logarithmic part of DrawMinor starts from that last entry.
void TChartAxis::DrawLogValueLabels() {
    if (WorkMinimum == WorkMaximum) return;
    double first;
    if (WorkMinimum > 0) {
        // The rounded power may lie on either side of the minimum, so the code below allows for a
        // first value that is too low as well as one that is too high.
        first = RoundLogPower(WorkMinimum);
    } else if (WorkMinimum < 0) {
        // Logarithms need a positive range, so WorkMinimum itself is replaced for a negative or
        // zero minimum. The comparisons below, and those in DrawMinor, then use the new bound.
        WorkMinimum = RoundLogPower(MinAxisRange);
        first = WorkMinimum;
    } else {
        WorkMinimum = 0.1;
        first = 0.1;
    }
    if (FMinorGrid->Visible()) {
        // The minor grid fills the part-decade before the first label.
        double below = first;
        // With a minimum of 20 and base 10, a first value of 100 gives 10 here, and a first value
        // of 10 is kept; either way the position of 10 is recorded without a label.
        if (first >= WorkMinimum) below = first / FLogarithmicBase;
        if (below < WorkMinimum) TickPositions.push_back(CalcPosValue(below));
    }
    bool drawn = false;
    // With a base of 1 or less the multiplication would not make v grow, so the powers are tried
    // only for a larger base. From 1 to 500 in base 10 this labels 1, 10 and 100.
    if (FLogarithmicBase > 1) {
        double v = first;
        for (Integer n = 0; v <= WorkMaximum && n < AxisMaxLabels; ++n, v *= FLogarithmicBase) {
            if (v < WorkMinimum) continue;
            DrawValueLabel(v);
            drawn = true;
        }
    }
    // No power fell inside the range, so evenly spaced values are used. The step is the first
    // value divided by the base: with first 10 and base 10 it is 1, and a range of 20 to 90 gets
    // the labels 20, 21 and so on up to 90. The step > 0 test also fails for the NaN that a
    // negative base produces.
    if (!drawn) {
        const double step = std::pow(FLogarithmicBase, std::log(first) / std::log(FLogarithmicBase) - 1);
        double v = first;
        for (Integer n = 0; v <= WorkMaximum && n < AxisMaxLabels && step > 0; ++n, v += step)
            if (v >= WorkMinimum) DrawValueLabel(v);
    }
    // Gives the minor grid an upper end when the first power lies beyond the range. For 20 to 90
    // with first 100, the last tick is 100, and DrawMinor divides it by the base 10 to fill the
    // decade from 10.
    if (FMinorGrid->Visible() && first > WorkMaximum) TickPositions.push_back(CalcPosValue(first));
}

void TChartAxis::DrawNextLabels(double Increment, TDateTimeStep Step) {
    // The value is kept from call to call, starting at the minimum, so a handler can simply add to
    // the previous label's value.
    double v = WorkMinimum;
    for (Integer index = 0; index < AxisMaxNextLabelCalls; ++index) {
        // Stop is set to true before each call, so a handler must clear it to have its value
        // drawn. Stopping at index 0 means it has no labels of its own, and the calculated ones
        // are drawn instead.
        bool stop = true;
        FParentChart->OnGetNextAxisLabel(this, index, v, stop);
        if (stop) {
            if (index == 0) DrawValueLabels(Increment, Step);
            return;
        }
        // The small tolerance accepts end values that are off by rounding. A value further out
        // ends the labels; it is not skipped in favour of the next one.
        if (v < WorkMinimum - 1e-7 || v > WorkMaximum + 1e-7) return;
        DrawValueLabel(v);
    }
}

void TChartAxis::DrawSeriesLabels(TAxisLabelStyle Style) {
    TCustomAxisPanel* chart = FParentChart;
    std::vector<TChartSeries*> list;
    for (Integer t = 0; t < chart->SeriesCount(); ++t)
        if (chart->GetSeries(t)->Active() && chart->GetSeries(t)->AssociatedToAxis(this))
            list.push_back(chart->GetSeries(t));
    Integer first = -1, last = -1;
    for (TChartSeries* series : list) {
        // The visible indexes are refreshed before they are read. A first index of -1 marks a
        // series with no visible points, and the loop below covers the span of all the others
        // together.
        series->CalcFirstLastVisibleIndex();
        if (series->FirstValueIndex() != -1 && (first == -1 || series->FirstValueIndex() < first))
            first = series->FirstValueIndex();
        last = std::max(last, series->LastValueIndex());
    }
    if (first == -1) return;
    // Tells whether the text runs in the direction of the axis, which a quarter turn swaps. If so
    // a label takes up its text width, otherwise its number of lines times the font height.
    bool along = FHorizontal;
    if (FLabelsAngle == 90 || FLabelsAngle == 270) along = !along;
    const Integer fontHeight = chart->Canvas()->FontHeight();
    bool havePrevious = false;
    Integer previous = 0, previousHalf = 0;
    for (Integer k = first; k <= last; ++k) {
        TChartSeries* source = nullptr;
        // When several series cover an index, the first in list order supplies the text and value,
        // and the others get no label at that index.
        for (TChartSeries* series : list)
            if (k >= series->FirstValueIndex() && k <= series->LastValueIndex() && series->FirstValueIndex() != -1) {
                source = series;
                break;
            }
        if (source == nullptr) continue;
        String text = Style == talMark ? source->GetMarkText(k) : source->XLabel(k);
        // The handler may change the text, and a text left empty drops the tick along with the
        // label.
        if (chart->OnGetAxisLabel) chart->OnGetAxisLabel(this, source, k, text);
        if (text.empty()) continue;
        const double v = FHorizontal ? source->XValue(k) : source->YValue(k);
        if (v < WorkMinimum || v > WorkMaximum) continue;
        const Integer p = CalcPosValue(v);
        if (!FTickOnLabelsOnly) TickPositions.push_back(p);
        if (!Labels()) continue;
        Integer lines = 0;
        Integer size = chart->MultiLineTextWidth(text, lines);
        if (!along) size = lines * fontHeight;
        // A label is drawn only when it is clear of the last one drawn, whichever way the
        // positions run. A separation of 10 widens a size of 40 to 48, half of which is 24; after
        // a first label at 100 with half size 20, the next needs a position of at least 144. One
        // that fails keeps its tick unless ticks follow labels only.
        if (FLabelsSeparation != 0 && havePrevious) {
            size = Integer(std::trunc(size + size * 0.02 * FLabelsSeparation)) / 2;
            const bool clear = p < previous ? previous - previousHalf >= p + size : p - size >= previous + previousHalf;
            if (!clear) continue;
            DrawLabelAt(p, v, text, nullptr);
            previous = p;
            previousHalf = size;
        } else {
            DrawLabelAt(p, v, text, nullptr);
            previous = p;
            previousHalf = size / 2;
            havePrevious = true;
        }
    }
}

void TChartAxis::DrawDepthTextLabels() {
    TCustomAxisPanel* chart = FParentChart;
    if (chart->CountActiveSeries() == 0) return;
    for (Integer k = Integer(std::trunc(WorkMinimum)); k <= Integer(std::trunc(WorkMaximum)); ++k) {
        // Puts each series in the middle of a slot one unit deep, counting from the maximum: with
        // a range of -0.5 to 2.5, the series 0, 1 and 2 stand at 2, 1 and 0.
        const double v = WorkMaximum - k - 0.5;
        const Integer p = CalcYPosValue(v);
        if (!FTickOnLabelsOnly) TickPositions.push_back(p);
        if (!Labels()) continue;
        String text = chart->SeriesTitleLegend(k, true);
        if (chart->OnGetAxisLabel) chart->OnGetAxisLabel(this, nullptr, k, text);
        DrawLabelAt(p, v, text, nullptr);
    }
}

void TChartAxis::DrawCustomItems() {
    for (Integer t = 0; t < FItems->Count(); ++t) {
        TAxisItem* item = FItems->Get(t);
        const double v = item->Value();
        // Custom items are tested against the axis's own minimum and maximum. A hidden item can
        // still leave a tick, and one without text shows its formatted value.
        if (v < FMinimum || v > FMaximum) continue;
        const Integer p = CalcPosValue(v);
        if (!FTickOnLabelsOnly) TickPositions.push_back(p);
        if (item->Visible()) DrawLabelAt(p, v, item->Text().empty() ? LabelValue(v) : item->Text(), item);
    }
}

// ---- line, ticks and grids

void TChartAxis::DrawLineTicksGrids() {
    TCustomAxisPanel* chart = FParentChart;
    TCanvas3D* canvas = chart->Canvas();
    canvas->Brush()->SetStyle(bsClear);
    canvas->SetBackMode(cbmTransparent);
    // DrawTick and DrawLineSegment read WallSize, so it has to be set before either is called.
    WallSize = chart->CalcWallSize(this);
    if (FAxisPen->Visible()) {
        canvas->AssignVisiblePen(FAxisPen.get());
        // Cylinders and boxes are filled bodies, so the outline is turned off and the pen's colour
        // goes to the brush.
        if (FAxisPen->LineMode() != lmLine) {
            canvas->Pen()->SetStyle(psClear);
            canvas->Brush()->SetStyle(bsSolid);
            canvas->Brush()->SetColor(FAxisPen->Color());
        }
        DrawLineSegment(StartPos, EndPos);
    }
    if (FTicks->Visible()) {
        canvas->AssignVisiblePen(FTicks.get());
        for (Integer p : TickPositions) DrawTick(p, 1, FTickLength);
    }
    DrawGrids(Integer(TickPositions.size()));
    if (FTicksInner->Visible()) {
        canvas->AssignVisiblePen(FTicksInner.get());
        // A negative offset and length reuse DrawTick towards the inside. With a bottom axis at
        // 300, no wall and a length of 3, the tick runs from 299 to 296.
        for (Integer p : TickPositions) DrawTick(p, -1, -FTickInnerLength);
    }
    if (FMinorTicks->Visible() && !TickPositions.empty()) {
        canvas->AssignVisiblePen(FMinorTicks.get());
        DrawMinor(false);
    }
    if (FMinorGrid->Visible()) {
        // DrawGrids clears the brush only when the main grid is visible, so it is cleared again
        // here.
        canvas->Brush()->SetStyle(bsClear);
        canvas->AssignVisiblePen(FMinorGrid.get());
        DrawMinor(true);
    }
    canvas->SetBackMode(cbmOpaque);
}

// Offset is the gap between axis and tick, and positive values lead away from the chart. Bottom,
// left and right ticks also start beyond the wall thickness. For a depth axis P is a depth, not a
// screen position.
void TChartAxis::DrawTick(Integer P, Integer Offset, Integer Length) {
    TCanvas3D* canvas = FParentChart->Canvas();
    const bool flat = !FParentChart->View3D();
    const Integer w = WallSize;
    if (IsDepthAxis) {
        if (FOtherSide) canvas->HorizLine3D(PosAxis + Offset, PosAxis + Offset + Length, DepthAxisPos(), P);
        else canvas->HorizLine3D(PosAxis - Offset, PosAxis - Offset - Length, DepthAxisPos(), P);
    } else if (FHorizontal) {
        if (FOtherSide) {
            canvas->VertLine3D(P, PosAxis - Offset, PosAxis - Offset - Length, ZPos);
        } else {
            const Integer from = PosAxis + w + Offset;
            if (flat) canvas->DoVertLine(P, from, from + Length);
            else canvas->VertLine3D(P, from, from + Length, ZPos);
        }
    } else if (FOtherSide) {
        const Integer from = PosAxis + w + Offset;
        canvas->HorizLine3D(from, from + Length, P, ZPos);
    } else {
        const Integer from = PosAxis - w - Offset;
        if (flat) canvas->DoHorizLine(from, from - Length, P);
        else canvas->HorizLine3D(from, from - Length, P, ZPos);
    }
}

void TChartAxis::DrawGrids(Integer NumTicks) {
    if (!FGrid->Visible()) return;
    TCanvas3D* canvas = FParentChart->Canvas();
    canvas->Brush()->SetStyle(bsClear);
    canvas->SetBackMode(cbmTransparent);
    if (FGrid->Color() == clDefault) canvas->AssignVisiblePenColor(FGrid.get(), TColor(0x808080));
    else canvas->AssignVisiblePen(FGrid.get());
    // At least 1, since the value is a divisor below. With 2, plain grid lines fall on the ticks
    // 0, 2, 4 and so on.
    const Integer every = std::max(1, FGrid->DrawEvery());
    NumTicks = std::min(NumTicks, Integer(TickPositions.size()));
    // Centred lines stand halfway between a tick and the one before it, so ticks at 100 and 140
    // give a line at 120, and a single tick gives none.
    if (FGrid->Centered()) {
        for (Integer k = 1; k < NumTicks; ++k)
            if (k % every == 0)
                DrawGridLine(Integer(Round((TickPositions[size_t(k)] + TickPositions[size_t(k - 1)]) * 0.5)));
    } else {
        for (Integer k = 0; k < NumTicks; ++k)
            if (k % every == 0) DrawGridLine(TickPositions[size_t(k)]);
    }
}

void TChartAxis::DrawGridLine(Integer P) {
    // Lines on or beyond the axis ends are left out.
    if (P <= StartPos || P >= EndPos) return;
    TCustomAxisPanel* chart = FParentChart;
    TCanvas3D* canvas = chart->Canvas();
    const TRect& r = chart->ChartRect;
    if (IsDepthAxis) {
        // A depth grid line has two parts, one up the left side and one across the bottom, both at
        // depth P.
        canvas->VertLine3D(r.Left, r.Top, r.Bottom, P);
        canvas->HorizLine3D(r.Left, r.Right, r.Bottom, P);
        return;
    }
    if (!chart->View3D()) {
        if (FHorizontal) canvas->DoVertLine(P, r.Top + 1, r.Bottom);
        else canvas->DoHorizLine(r.Left + 1, r.Right, P);
        return;
    }
    auto backLine = [&](Integer Z) {
        if (FHorizontal) canvas->VertLine3D(P, r.Top, r.Bottom, Z);
        else canvas->HorizLine3D(r.Left, r.Right, P, Z);
    };
    if (!chart->AxisBehind()) {
        backLine(0);
        return;
    }
    if (!HideBackGrid) backLine(chart->Width3D);
    if (!HideSideGrid) {
        // ZPosition is a percentage of the chart's depth: with a depth of 40 and a value of 25,
        // the side line runs from 40 to 10. At 100 it would have no length and is skipped.
        const Integer z2 = Integer(Round(chart->Width3D * FGrid->ZPosition() * 0.01));
        if (z2 != chart->Width3D) {
            if (FHorizontal) canvas->ZLine3D(P, PosAxis, chart->Width3D, z2);
            else canvas->ZLine3D(PosAxis, P, chart->Width3D, z2);
        }
    }
}

void TChartAxis::DrawMinorAt(Integer P, bool Grid) {
    // DrawTick has no range test of its own, so this one keeps minor ticks within the axis;
    // DrawMinor relies on it when it runs past the outer ticks.
    if (P <= StartPos || P >= EndPos) return;
    if (Grid) DrawGridLine(P);
    else DrawTick(P, 1, FMinorTickLength);
}

void TChartAxis::DrawMinor(bool Grid) {
    const Integer n = Integer(TickPositions.size());
    const Integer count = FMinorTickCount;
    if (!FLogarithmic) {
        if (n <= 1) return;
        const auto& t = TickPositions;
        // The signed gap works for ticks in either direction. Ticks at 100, 150 and 200 with a
        // count of 4 give a step of 10, so this loop adds 90 down to 60 and 210 up to 240, and the
        // next one fills the gaps between the ticks.
        const double s = double(t[1] - t[0]) / (count + 1);
        for (Integer j = 1; j <= count; ++j) {
            DrawMinorAt(t[0] - Integer(Round(j * s)), Grid);
            DrawMinorAt(t[size_t(n - 1)] + Integer(Round(j * s)), Grid);
        }
        for (Integer k = 1; k < n; ++k) {
            const double step = double(t[size_t(k)] - t[size_t(k - 1)]) / (count + 1);
            for (Integer j = 1; j <= count; ++j) DrawMinorAt(t[size_t(k)] - Integer(Round(step * j)), Grid);
        }
        return;
    }
    if (n == 0) return;
    // Decades: below the last tick, from the ticks 0 .. N - 3, and from the last tick.
    std::vector<double> starts{CalcPosPoint(TickPositions.back()) / FLogarithmicBase};
    for (Integer k = 0; k <= n - 3; ++k) starts.push_back(CalcPosPoint(TickPositions[size_t(k)]));
    starts.push_back(CalcPosPoint(TickPositions.back()));
    std::vector<double> done;
    for (double v : starts) {
        bool seen = false;
        // The same decade can be reached from two ticks, so values that agree to within rounding
        // are treated as one and drawn once.
        for (double d : done) seen = seen || std::abs(d - v) <= 1e-12 * std::max(1.0, std::abs(v));
        if (seen) continue;
        done.push_back(v);
        for (Integer j = 1; j <= count; ++j) {
            // Minor marks are evenly spaced in value, not in pixels: from 10 in base 10, a count
            // of 8 gives 20, 30 and so on up to 90.
            const double m = v + j * (v * FLogarithmicBase - v) / (count + 1);
            if (m <= WorkMaximum && m >= WorkMinimum) DrawMinorAt(CalcPosValue(m), Grid);
        }
    }
}

void TChartAxis::DrawLineSegment(Integer Start, Integer End) {
    TCustomAxisPanel* chart = FParentChart;
    TCanvas3D* canvas = chart->Canvas();
    const Integer w = FAxisPen->Width();
    const TPenLineMode mode = FAxisPen->LineMode();
    // A segment along X (Horizontal) or Y at At, depth Z.
    auto segment = [&](bool Horizontal, Integer From, Integer To, Integer At, Integer Z) {
        if (mode == lmLine) {
            if (Horizontal) canvas->HorizLine3D(From, To, At, Z);
            else canvas->VertLine3D(At, From, To, Z);
        } else if (mode == lmCylinder) {
            // The pen width is applied on both sides of the centre line, so cylinders and boxes
            // are twice as thick as the pen is wide.
            if (Horizontal) canvas->Cylinder(false, From, At - w, To, At + w, Z - w, Z + w, true);
            else canvas->Cylinder(true, At - w, From, At + w, To, Z - w, Z + w, true);
        } else if (Horizontal) {
            canvas->Cube(From, To, At - w, At + w, Z - w, Z + w, true);
        } else {
            canvas->Cube(At - w, At + w, From, To, Z - w, Z + w, true);
        }
    };
    const TRect& r = chart->ChartRect;
    if (IsDepthAxis) {
        // On a depth axis Start and End are depths. Every mode other than a plain line is drawn as
        // a box here, cylinders included.
        const Integer y = FOtherSide ? r.Bottom + chart->CalcWallSize(chart->BottomAxis()) - ZPos : r.Top - ZPos;
        if (mode == lmLine) canvas->ZLine3D(PosAxis, y, Start, End);
        else canvas->Cube(PosAxis - w, PosAxis + w, y - w, y + w, Start, End, true);
    } else if (FHorizontal) {
        if (FOtherSide)
            segment(true, Start, End, PosAxis, ZPos);
        else
            segment(true, Start - chart->CalcWallSize(chart->LeftAxis()), End + chart->CalcWallSize(chart->RightAxis()),
                    PosAxis + WallSize, ZPos);
    } else {
        const Integer x = FOtherSide ? PosAxis + WallSize : PosAxis - WallSize;
        segment(false, Start, End + chart->CalcWallSize(chart->BottomAxis()), x, ZPos);
    }
}

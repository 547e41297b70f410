// Chart axes: the range of one drawing, the label increment, the label style and texts.
#include <cmath>
#include <limits>

#include "charts/DiaAxisPanel.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/ScopeExit.h"

// Works out the range an axis is drawn with, the step between its labels and their texts.
// AdjustMaxMin takes the range from the chart, derives the pixel factors and may then round the
// ends to a step. For the step, CalcIncrement measures sample labels, CalcXYIncrement turns their
// size into a count that fits, and CalcLabelsIncrement enlarges a first guess until no more than
// that count remain. These share the working range, AxisSize and IsDateTimeAxis, which have to be
// current before a step or text is asked for.
double NextStep(double Value) {
    if (std::isinf(Value)) return 1;
    // Nothing at or below zero has a decade: the smallest step there is.
    if (!(Value > 0)) return std::isnan(Value) ? 10 : std::numeric_limits<double>::denorm_min();
    // Scaled into 1 .. 10 and back, a decade per pass, so that any value ends.
    int up = 0, down = 0;
    double v = Value;
    while (v >= 10 && !std::isinf(v)) {
        v *= 0.1;
        ++up;
    }
    while (v < 1) {
        v *= 10;
        ++down;
    }
    // Steps run 1, 2, 5, 10 in each decade: 300 scales to 3 with up at 2, takes 5 and returns as
    // 500.
    double r = v < 2 ? 2 : v < 5 ? 5 : 10;
    for (; up > 0; --up) r *= 10;
    for (; down > 0; --down) r *= 0.1;
    // Among the denormals the decades no longer hold their digits: still a larger step.
    if (!(r > Value)) r = Value * 2;
    return r;
}

// ---- range of one drawing

void TChartAxis::CalcMinMax(double& AMin, double& AMax) {
    if (FParentChart == nullptr) return;
    // An end that is not automatic keeps the value it came in with.
    if (FAutomatic || FAutomaticMaximum) AMax = FParentChart->InternalMinMax(this, false, FHorizontal);
    if (FAutomatic || FAutomaticMinimum) AMin = FParentChart->InternalMinMax(this, true, FHorizontal);
}

void TChartAxis::AdjustMaxMin() {
    // The date flag comes first because rounding measures label texts, which depend on it.
    // Rounding then changes the working copies and leaves FMinimum and FMaximum as they are.
    IsDateTimeAxis = IsDateTime();
    CalcMinMax(FMinimum, FMaximum);
    WorkMaximum = FMaximum;
    WorkMinimum = FMinimum;
    InternalCalcRange();
    CalcRoundScales();
}

void TChartAxis::InternalCalcRange() {
    WorkRange = WorkMaximum - WorkMinimum;
    // A zero range would divide by zero; positions test RangeZero and use the axis centre instead.
    // For 300 pixels and values 0 to 60 the factor is 5.
    RangeZero = WorkRange == 0;
    PixelsPerUnit = RangeZero ? 0 : AxisSize / WorkRange;
    if (FLogarithmic) {
        // A limit at or below zero has no logarithm and counts as 1, whose logarithm is 0.
        LogMinimum = WorkMinimum > 0 ? std::log(WorkMinimum) : 0;
        LogMaximum = WorkMaximum > 0 ? std::log(WorkMaximum) : 0;
        LogRange = LogMaximum - LogMinimum;
        LogPixelsPerUnit = LogRange == 0 ? 0 : AxisSize / LogRange;
    }
    ZPos = CalcZPos();
}

void TChartAxis::CalcRoundScales() {
    if (AxisSize == 0 || RangeZero) return;
    double increment = 0;
    bool rounded = false;
    if (FMaximumRound && (FAutomatic || FAutomaticMaximum)) {
        increment = CalcIncrement();
        if (increment != 0) {
            WorkMaximum = increment * std::ceil(WorkMaximum / increment);
            rounded = true;
        }
    }
    if (FMinimumRound && (FAutomatic || FAutomaticMinimum)) {
        // The step found for the maximum is reused so that both ends lie on one grid: with step
        // 10, 3 to 47 becomes 0 to 50.
        if (increment == 0) increment = CalcIncrement();
        if (increment != 0) {
            WorkMinimum = increment * std::floor(WorkMinimum / increment);
            rounded = true;
        }
    }
    if (rounded) InternalCalcRange();
}

void TChartAxis::AdjustMaxMinRect(const TRect& Margins) {
    const Integer first = FHorizontal ? Margins.Left : Margins.Top;
    const Integer second = FHorizontal ? Margins.Right : Margins.Bottom;
    const Integer oldStart = StartPos, oldEnd = EndPos;
    StartPos += first;
    EndPos -= second;
    AxisSize = EndPos - StartPos;
    // The values at the old ends, read on the narrowed pixels with the current range.
    const double a = CalcPosPoint(oldStart);
    const double b = CalcPosPoint(oldEnd);
    InternalCalcPositions();
    WorkMaximum = a;
    WorkMinimum = b;
    if (WorkMinimum > WorkMaximum) std::swap(WorkMinimum, WorkMaximum);
    InternalCalcRange();
}

// ---- label style and texts

bool TChartAxis::IsLabelAxisOf(TChartSeries* Series) const {
    return FHorizontal ? Series->YMandatory() : !Series->YMandatory();
}

TAxisLabelStyle TChartAxis::CalcLabelStyle() {
    return FLabelStyle == talAuto ? InternalCalcLabelStyle() : FLabelStyle;
}

TAxisLabelStyle TChartAxis::InternalCalcLabelStyle() {
    if (FParentChart == nullptr) return talNone;
    bool any = false;
    for (Integer t = 0; t < FParentChart->SeriesCount(); ++t) {
        TChartSeries* series = FParentChart->GetSeries(t);
        if (!series->Active() || !series->AssociatedToAxis(this)) continue;
        any = true;
        if (series->HasZValues() || !IsLabelAxisOf(series)) continue;
        // One non-empty point label is enough to make the whole axis show texts.
        for (Integer i = 0; i < series->Labels().Count(); ++i)
            if (!series->XLabel(i).empty()) return talText;
    }
    return any ? talValue : talNone;
}

// The answer also picks the depth range: InternalMinMax uses real Z values for talValue and slot
// numbers otherwise.
TAxisLabelStyle TChartDepthAxis::InternalCalcLabelStyle() {
    TCustomAxisPanel* chart = ParentChart();
    for (Integer t = 0; chart != nullptr && t < chart->SeriesCount(); ++t) {
        TChartSeries* series = chart->GetSeries(t);
        if (series->Active() && (series->HasZValues() || series->MinZValue() != series->MaxZValue())) return talValue;
    }
    return talText;
}

bool TChartAxis::IsDateTime() {
    for (Integer t = 0; FParentChart != nullptr && t < FParentChart->SeriesCount(); ++t) {
        TChartSeries* series = FParentChart->GetSeries(t);
        if (!series->Active()) continue;
        // The first active series with a list on this axis decides, and later ones are not asked.
        if (TChartValueList* list = series->ValueListOfAxis(this)) return list->DateTime();
    }
    return false;
}

String TChartAxis::LabelValue(double Value) {
    String text;
    if (IsDateTimeAxis) {
        const String format = FDateTimeFormat.empty() ? DateTimeDefaultFormat(WorkRange) : FDateTimeFormat;
        text = FormatDateTime(format, TDateTime(Value));
    } else {
        text = FormatFloat(FAxisValuesFormat, Value);
    }
    // The handler runs before the line splitting, so spaces it puts in are split too. It is also
    // called when labels are merely measured.
    if (FParentChart != nullptr && FParentChart->OnGetAxisLabel) FParentChart->OnGetAxisLabel(this, nullptr, -1, text);
    if (FLabelsMultiLine)
        for (char& c : text)
            if (c == ' ') c = DiaLineSeparator;
    return text;
}

Integer TChartAxis::LabelWidth(double Value) {
    if (FParentChart == nullptr || FParentChart->Canvas() == nullptr) return 0;
    Integer lines = 0;
    const Integer width = FParentChart->MultiLineTextWidth(LabelValue(Value), lines);
    // An upright label is as wide as its lines are high; at a slanted angle the unturned text
    // width is used.
    if (FLabelsAngle == 90 || FLabelsAngle == 270) return lines * FParentChart->Canvas()->FontHeight();
    return width;
}

Integer TChartAxis::LabelHeight(double Value) {
    if (FParentChart == nullptr || FParentChart->Canvas() == nullptr) return 0;
    Integer lines = 0;
    const Integer width = FParentChart->MultiLineTextWidth(LabelValue(Value), lines);
    if (FLabelsAngle == 0 || FLabelsAngle == 180) return lines * FParentChart->Canvas()->FontHeight();
    return width;
}

// ---- increments

double TChartAxis::RoundLogPower(double Value) {
    // With base 10, 300 has logarithm 2.48 and gives 100, while 400 has 2.60 and gives 1000. Value
    // has to be above zero.
    return std::pow(FLogarithmicBase, std::nearbyint(std::log(Value) / std::log(FLogarithmicBase)));
}

double TChartAxis::CalcLabelsIncrement(Integer MaxNumLabels) {
    if (MaxNumLabels < 1) return IsDateTimeAxis ? DateTimeStep[dtOneMicroSecond] : MinAxisIncrement;
    if (IsDateTimeAxis) return CalcDateTimeIncrement(MaxNumLabels);
    double r;
    if (FIncrement > 0) {
        r = FIncrement;
    } else if (WorkRange != 0) {
        r = std::abs(WorkRange) / (MaxNumLabels + 1);
        if (FLogarithmic) r = RoundLogPower(r);
        if (WorkRange >= 1.1 && FParentChart != nullptr) {
            for (Integer t = 0; t < FParentChart->SeriesCount(); ++t) {
                TChartSeries* series = FParentChart->GetSeries(t);
                if (series->Active() && IsLabelAxisOf(series) && series->AssociatedToAxis(this) &&
                    series->Count() <= MaxNumLabels) {
                    // When there is room to label each point, a step below 1 would only add labels
                    // between them.
                    r = std::max(r, 1.0);
                    break;
                }
            }
        }
    } else {
        r = 1;
    }
    // Each try is larger than the one before, so the search ends for any range.
    auto grow = [this](double R) {
        const double next = FLogarithmic ? R * FLogarithmicBase : NextStep(R);
        return next > R ? next : NextStep(R);
    };
    if (FLabelsSeparation >= 1) {
        Integer k = MaxNumLabels + 1;
        // For range 100 and at most 9 labels, the step starts at 10, counts 10 labels, grows to 20
        // and stops with 5.
        while (true) {
            const double c = WorkRange / r;
            // The count is converted only when it fits an Integer; a larger one just grows the
            // step.
            if (std::abs(c) < 2147483647.0) {
                k = Integer(std::nearbyint(c));
                if (k > MaxNumLabels) r = grow(r);
            } else {
                r = grow(r);
            }
            if (k <= MaxNumLabels || r > WorkRange || std::isinf(r)) break;
        }
    }
    if (std::isinf(r)) return WorkRange;
    return std::max(r, MinAxisIncrement);
}

double TChartAxis::CalcDateTimeIncrement(Integer MaxNumLabels) {
    double r = std::max(DateTimeStep[dtOneMicroSecond], FIncrement);
    if (r > 0 && MaxNumLabels > 0) {
        // Starting from at most a million steps keeps the search short when the range is long and
        // the step a microsecond.
        if (WorkRange / r > 1000000) r = WorkRange / 1000000;
        while (MaxNumLabels < std::nearbyint(WorkRange / r)) {
            if (r >= DateTimeStep[dtOneYear]) r = 2 * r;
            else if (r >= DateTimeStep[dtOneSecond]) r = NextDateTimeStep(r);
            else r = NextStep(r);
        }
    }
    return std::max(DateTimeStep[dtOneMicroSecond], r);
}

double TChartAxis::CalcXYIncrement(Integer MaxLabelSize) {
    Integer n = 1;
    if (MaxLabelSize > 0 && AxisSize > 0) {
        const Integer gap = FLabelsSeparation <= 0
                                ? MaxLabelSize
                                : MaxLabelSize + Integer(std::nearbyint(FLabelsSeparation * 0.01 * MaxLabelSize));
        // On 300 pixels, labels of 40 with separation 10 need 44 each, so 6.8 rounds to 7 labels.
        n = Integer(std::nearbyint(double(AxisSize) / gap));
    }
    return CalcLabelsIncrement(n);
}

double TChartAxis::CalcIncrement() {
    double lo = WorkMinimum, hi = WorkMaximum;
    if (FRoundFirstLabel && FIncrement != 0) {
        lo = std::abs(WorkMinimum) > 9.223372036854775807e18 ? WorkMinimum * FIncrement
                                                              : std::nearbyint(WorkMinimum) * FIncrement;
        hi = std::trunc(WorkMaximum) * FIncrement;
    }
    double middle = (lo + hi) * 0.5;
    // A value with decimals is measured, since whole numbers may be narrower.
    for (int t = 0; t < 64 && middle != 0 && std::trunc(middle) == middle; ++t) middle *= 0.5;
    auto size = [this](double V) { return FHorizontal ? LabelWidth(V) : LabelHeight(V); };
    Integer s = std::max({size(lo), size(middle), size(hi)});
    if (FIncrement != 0) s = std::max({s, size(hi - FIncrement), size(lo + FIncrement)});
    double r = CalcXYIncrement(s);
    if (!FLabelsAlternate && FIncrement == 0 && r >= 2) {
        // A step of 2 or more is worked out again with 1 as the desired increment. That non-zero
        // value also stops the inner call from recursing further, and the scope exit resets it to
        // 0 even if measuring throws.
        SetDesiredIncrement(1);
        TScopeExit restoreIncrement([&] { FIncrement = 0; });
        r = CalcIncrement();
    }
    // Alternating labels leave room for twice as many, so the step is halved, or divided by the
    // base on a logarithmic axis.
    if (FLabelsAlternate) return FLogarithmic ? r / FLogarithmicBase : r * 0.5;
    return r;
}

void TChartAxis::IncDecDateTime(bool Increment, double& Value, double AnIncrement, TDateTimeStep Step) {
    // Exact calendar stepping is asked for from half a month upwards, where periods differ in
    // length.
    DiaDateTimeIncrement(FExactDateTime && IsDateTimeAxis && Step >= dtHalfMonth, Increment, Value, AnIncrement,
                         Step);
}

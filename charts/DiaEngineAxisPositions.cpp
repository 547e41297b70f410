// Chart axes: where the axis lies along the plotting rectangle, and values to pixels and back.
#include <algorithm>
#include <cmath>
#include <limits>

#include "charts/DiaAxisPanel.h"

namespace {

// Nearest integer, halves to the even one, held within the 32-bit range so that a value
// far off the chart never overflows.
Integer AxisRound(double Value) {
    if (std::isnan(Value)) return 0;
    const double r = std::nearbyint(Value);
    if (r >= double(std::numeric_limits<Integer>::max())) return std::numeric_limits<Integer>::max();
    if (r <= double(std::numeric_limits<Integer>::min())) return std::numeric_limits<Integer>::min();
    return Integer(r);
}

// AxisRound for values well within the 32-bit range, which is every pixel a chart shows:
// adding and taking away 1.5 * 2^52 rounds to an integer in the current rounding mode,
// as nearbyint does, without a call. The rest take the careful way.
constexpr double RoundingShift = 6755399441055744.0;

inline Integer QuickAxisRound(double Value) {
    constexpr double Quick = 1073741824.0;
    if (std::fabs(Value) < Quick) return Integer((Value + RoundingShift) - RoundingShift);
    return AxisRound(Value);
}

// Pixels of many values along a linear axis, each as CalcXPosValue or CalcYPosValue places
// it: Base + Sign * the scaled distance from Minimum, held within Limit unless Fast.
template <bool Fast>
void LinearPositions(const double* Values, Integer Count, Integer* Positions, double Minimum, double PixelsPerUnit,
                     double Base, double Sign, double Limit) {
    for (Integer i = 0; i < Count; ++i) {
        const double amount = (Values[i] - Minimum) * PixelsPerUnit;
        if constexpr (Fast) {
            Positions[i] = Integer(Base) + Integer(Sign) * QuickAxisRound(amount);
        } else {
            // Held within the limit the pixel is well inside the quick range, and the loop
            // has no branch: no number at all places at 0.
            const double p = Base + Sign * amount;
            const double number = p == p ? p : 0.0;
            const double held = std::min(std::max(number, -Limit), Limit);
            Positions[i] = Integer((held + RoundingShift) - RoundingShift);
        }
    }
}

} // namespace

void TChartAxis::SetCalcPosValue() {
    if (IsDepthAxis) FPosKind = pkDepth;
    else if (FLogarithmic) FPosKind = pkLogarithmic;
    else if (FParentChart != nullptr && FParentChart->Axes() != nullptr && FParentChart->Axes()->FastCalc())
        FPosKind = pkFast;
    else FPosKind = pkChecked;
}

void TChartAxis::InternalCalcPositions() {
    Integer base = 0, size = 0;
    if (IsDepthAxis) {
        size = FParentChart != nullptr ? FParentChart->Width3D : 0;
    } else if (FParentChart != nullptr) {
        base = FHorizontal ? FParentChart->ChartRect.Left : FParentChart->ChartRect.Top;
        size = FHorizontal ? FParentChart->ChartWidth : FParentChart->ChartHeight;
    }
    StartPos = base + AxisRound(size * 0.01 * FStartPosition);
    EndPos = base + AxisRound(size * 0.01 * FEndPosition);
    RecalcSizeCenter();
}

void TChartAxis::RecalcSizeCenter() {
    AxisSize = EndPos - StartPos;
    CenterPos = (StartPos + EndPos) / 2;
    InternalCalcRange();
}

Integer TChartAxis::CalcZPos() {
    if (FParentChart == nullptr) return 0;
    const Integer depth = IsDepthAxis ? FParentChart->ChartHeight : FParentChart->Width3D;
    return AxisRound(FZPosition * 0.01 * depth);
}

Integer TChartAxis::GetRectangleEdge(const TRect& R) {
    if (FOtherSide) return FHorizontal ? R.Top : R.Right;
    return FHorizontal ? R.Bottom : R.Left;
}

Integer TChartAxis::ApplyPosition(Integer Pos, const TRect& R) {
    if (FPositionPercent == 0) return Pos;
    Integer d = FPosUnits == muPixels
                    ? AxisRound(FPositionPercent)
                    : AxisRound(FPositionPercent * 0.01 * (FHorizontal ? R.Height() : R.Width()));
    if (FOtherSide) d = -d;
    return FHorizontal ? Pos - d : Pos + d;
}

Integer TChartAxis::DepthAxisAlign() { return FOtherSide ? 0 : 2; }

Integer TChartAxis::DepthAxisPos() {
    if (FParentChart == nullptr) return 0;
    return FOtherSide ? FParentChart->ChartRect.Bottom - CalcZPos() : FParentChart->ChartRect.Top + CalcZPos();
}

// ---- value to pixel

double TChartAxis::LinearPos(double Value, bool IsX) const {
    const double amount = (Value - WorkMinimum) * PixelsPerUnit;
    if (IsX) return FInverted ? EndPos - amount : StartPos + amount;
    return FInverted ? StartPos + amount : EndPos - amount;
}

Integer TChartAxis::ClampPos(double P) const {
    const double limit = DiaAxisPixelLimit;
    if (P > limit) return DiaAxisPixelLimit;
    if (P < -limit) return -DiaAxisPixelLimit;
    return AxisRound(P);
}

Integer TChartAxis::LogXPos(double Value) const {
    if (LogRange == 0) return CenterPos;
    if (Value <= 0) return FInverted ? EndPos : StartPos;
    const double amount = FInverted ? LogMaximum - std::log(Value) : std::log(Value) - LogMinimum;
    return StartPos + AxisRound(LogPixelsPerUnit * amount);
}

Integer TChartAxis::LogYPos(double Value) const {
    if (LogRange == 0) return CenterPos;
    if (Value <= 0) return FInverted ? StartPos : EndPos;
    const double amount = FInverted ? LogMaximum - std::log(Value) : std::log(Value) - LogMinimum;
    return EndPos - AxisRound(LogPixelsPerUnit * amount);
}

Integer TChartAxis::DepthPos(double Value) const {
    if (RangeZero) return CenterPos;
    return AxisRound(PixelsPerUnit * (FInverted ? WorkMaximum - Value : Value - WorkMinimum));
}

Integer TChartAxis::CalcXPosValue(double Value) {
    switch (FPosKind) {
    case pkDepth: return DepthPos(Value);
    case pkLogarithmic: return LogXPos(Value);
    case pkFast: {
        if (RangeZero) return CenterPos;
        const Integer amount = AxisRound((Value - WorkMinimum) * PixelsPerUnit);
        return FInverted ? EndPos - amount : StartPos + amount;
    }
    case pkChecked: break;
    }
    if (RangeZero) return CenterPos;
    return ClampPos(LinearPos(Value, true));
}

Integer TChartAxis::CalcYPosValue(double Value) {
    switch (FPosKind) {
    case pkDepth: return DepthPos(Value);
    case pkLogarithmic: return LogYPos(Value);
    case pkFast: {
        if (RangeZero) return CenterPos;
        const Integer amount = AxisRound((Value - WorkMinimum) * PixelsPerUnit);
        return FInverted ? StartPos + amount : EndPos - amount;
    }
    case pkChecked: break;
    }
    if (RangeZero) return CenterPos;
    return ClampPos(LinearPos(Value, false));
}

void TChartAxis::CalcPosValues(const double* Values, Integer Count, Integer* Positions, bool IsX) {
    // A checked axis holds its pixels within a limit that the quick rounding must cover.
    const bool linear = FPosKind == pkFast || (FPosKind == pkChecked && DiaAxisPixelLimit < (1 << 30));
    if (!linear || RangeZero) {
        for (Integer i = 0; i < Count; ++i) Positions[i] = IsX ? CalcXPosValue(Values[i]) : CalcYPosValue(Values[i]);
        return;
    }
    // X grows from the start, Y from the end; an inverted axis the other way round.
    const bool fromStart = IsX != FInverted;
    const Integer base = fromStart ? StartPos : EndPos, sign = fromStart ? 1 : -1;
    if (FPosKind == pkFast)
        LinearPositions<true>(Values, Count, Positions, WorkMinimum, PixelsPerUnit, base, sign, 0);
    else
        LinearPositions<false>(Values, Count, Positions, WorkMinimum, PixelsPerUnit, base, sign, DiaAxisPixelLimit);
}

void TChartAxis::CalcXPosValues(const double* Values, Integer Count, Integer* Positions) {
    CalcPosValues(Values, Count, Positions, true);
}

void TChartAxis::CalcYPosValues(const double* Values, Integer Count, Integer* Positions) {
    CalcPosValues(Values, Count, Positions, false);
}

Integer TChartAxis::CalcSizeValue(double Value) {
    if (Value <= 0) return 0;
    if (FLogarithmic) return LogRange != 0 ? AxisRound(std::log(Value) * LogPixelsPerUnit) : 0;
    return WorkRange != 0 ? AxisRound(Value * PixelsPerUnit) : 0;
}

// ---- pixel to value

double TChartAxis::CalcPosPoint(Integer Value) {
    if (FLogarithmic) {
        const bool lowAtStart = FHorizontal != FInverted;
        if (Value == StartPos) return lowAtStart ? WorkMinimum : WorkMaximum;
        if (Value == EndPos) return lowAtStart ? WorkMaximum : WorkMinimum;
        if (LogRange == 0 || AxisSize == 0) return WorkMinimum;
        const double d = FInverted ? EndPos - Value : Value - StartPos;
        const double c = d * LogRange / AxisSize;
        return FHorizontal ? std::exp(LogMinimum + c) : std::exp(LogMaximum - c);
    }
    if (AxisSize < 1) return 0;
    const double d = FInverted ? EndPos - Value : Value - StartPos;
    const double u = d * WorkRange / AxisSize;
    return FHorizontal ? WorkMinimum + u : WorkMaximum - u;
}

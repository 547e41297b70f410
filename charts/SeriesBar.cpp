// The bar series: construction and copying, the settings every bar series of a chart
// shares, the bar size and slots of one drawing, stacking, positions, extremes, depth,
// the visible range, margins, clicks, the sub-gallery and sample points.
#include "charts/SeriesBar.h"
#include "charts/SeriesRegistration.h"

#include <typeinfo>

#include "charts/Chart.h"
#include "charts/DiaAxisPanel.h"
#include "charts/canvas/DiaHitTests.h"
#include "charts/canvas/DiaTextProcs.h"
#include "charts/canvas/Diaconst.h"
#include "platform/rtl/TypInfo.h"

// ---- TBarSeriesGradient

void TBarSeriesGradient::Assign(TPersistent* Source) {
    TDiaGradient::Assign(Source);
    // Any gradient can be the source; Relative keeps its present value unless the source is a bar
    // gradient too.
    if (auto* bar = dynamic_cast<TBarSeriesGradient*>(Source)) FRelative = bar->FRelative;
}

void TBarSeriesGradient::SetRelative(bool Value) { Change(FRelative, Value); }

const TPropList& TBarSeriesGradient::PublishedProperties() const {
    static const TPropList list =
        TPublisher<TBarSeriesGradient>(TDiaGradient::PublishedProperties())
            .Boolean("Relative", &TBarSeriesGradient::Relative, &TBarSeriesGradient::SetRelative, false)
            .List();
    return list;
}

// ---- construction and copying

TCustomBarSeries::TCustomBarSeries(TComponent* AOwner) : TChartSeries(AOwner) {
    // The gradient, the shadow and the tick pen report their changes through this closure. It
    // holds the bare this pointer, so none of them may outlive the series.
    auto changed = [this](TObject* Sender) { CanvasChanged(Sender); };
    FGradient = std::make_unique<TBarSeriesGradient>(changed);
    FGradient->SetVisible(true);
    FShadow = std::make_unique<TDiaShadow>(changed);
    FShadow->InitValues(TColor(0x808080), 0);
    FTickLines = std::make_unique<TChartHiddenPen>(changed);
    Marks()->SetVisible(true);
    Marks()->Callout()->SetLength(20);
    SetDrawBetweenPoints(false);
}

TCustomBarSeries::~TCustomBarSeries() {
    FTickLines.reset();
    FShadow.reset();
    FGradient.reset();
}

void TCustomBarSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TCustomBarSeries*>(Source)) {
        FAutoMarkPosition = s->FAutoMarkPosition;
        FBarWidthPercent = s->FBarWidthPercent;
        FBarStyle = s->FBarStyle;
        FBevelSize = s->FBevelSize;
        FCustomBarSize = s->FCustomBarSize;
        FDark3D = s->FDark3D;
        FDarkPen = s->FDarkPen;
        FDepthPercent = s->FDepthPercent;
        FGradient->Assign(s->FGradient.get());
        FMultiBar = s->FMultiBar;
        FOffsetPercent = s->FOffsetPercent;
        FYOrigin = s->FYOrigin;
        FShadow->Assign(s->FShadow.get());
        FSideMargins = s->FSideMargins;
        FStackGroup = s->FStackGroup;
        FTickLines->Assign(s->FTickLines.get());
        FTransparency = s->FTransparency;
        FUseYOrigin = s->FUseYOrigin;
    }
    // Runs for any source, so a series of another kind still hands over what all series share.
    TChartSeries::Assign(Source);
}

TBarSeries::TBarSeries(TComponent* AOwner) : TCustomBarSeries(AOwner) {
    Gradient()->SetDirection(gdTopBottom);
    MandatoryValueList()->SetName(DiaMsg_ValuesBar);
}

THorizBarSeries::THorizBarSeries(TComponent* AOwner) : TCustomBarSeries(AOwner) {
    SetHorizontal();
    // In a lying bar X carries the length and Y the category, so the sorted list is Y and X keeps
    // the order in which the points came.
    XValues()->SetOrder(loNone);
    YValues()->SetOrder(loAscending);
    Gradient()->SetDirection(gdLeftRight);
    MandatoryValueList()->SetName(DiaMsg_ValuesBar);
}

TCustomBarSeries* TBarSeries::CreateSibling(TComponent* AOwner) { return new TBarSeries(AOwner); }

TCustomBarSeries* THorizBarSeries::CreateSibling(TComponent* AOwner) { return new THorizBarSeries(AOwner); }

// ---- settings shared by the bar series of a chart

void TCustomBarSeries::SetOtherBars(bool Copy) {
    // With Copy the arrangement and side margins go out to the other bars of this kind; without it
    // they are taken from the first one found, which is enough because the setters keep them
    // alike. The fields are written directly, since SetMultiBar on a sister would start this walk
    // and a repaint again.
    TCustomAxisPanel* chart = Chart();
    if (chart == nullptr) return;
    for (Integer t = 0; t < chart->SeriesCount(); ++t) {
        auto* other = dynamic_cast<TCustomBarSeries*>(chart->GetSeries(t));
        if (other == nullptr || !IsOfMyKind(other)) continue;
        if (Copy) {
            other->FMultiBar = FMultiBar;
            other->FSideMargins = FSideMargins;
            other->SetCalcVisiblePoints(FMultiBar != mbSelfStack);
        } else {
            FMultiBar = other->FMultiBar;
            FSideMargins = other->FSideMargins;
            SetCalcVisiblePoints(FMultiBar != mbSelfStack);
            return;
        }
    }
}

void TCustomBarSeries::SetMultiBar(TMultiBar Value) {
    if (FMultiBar == Value) return;
    FMultiBar = Value;
    // A self-stacked series piles all its points in one slot, so a visible range worked out along
    // the category axis would mean nothing for it.
    SetCalcVisiblePoints(Value != mbSelfStack);
    SetOtherBars(true);
    Repaint();
}

void TCustomBarSeries::SetSideMargins(bool Value) {
    if (FSideMargins == Value) return;
    FSideMargins = Value;
    SetOtherBars(true);
    Repaint();
}

void TCustomBarSeries::SetParentChart(TCustomDiaPanel* Value) {
    // The base goes first so that Chart() is already the new chart; the newcomer then adopts the
    // settings of the bars it finds there. Leaving a chart ends in the null check of SetOtherBars.
    TChartSeries::SetParentChart(Value);
    SetOtherBars(false);
}

TBarStyle TCustomBarSeries::GetBarStyle(Integer ValueIndex) {
    TBarStyle style = FBarStyle;
    // The handler may replace the style of a single point, so the click tests ask here and not
    // FBarStyle.
    if (OnGetBarStyle) OnGetBarStyle(this, ValueIndex, style);
    return style;
}

Integer TCustomBarSeries::SeriesIndexInChart() const {
    TCustomAxisPanel* chart = Chart();
    return chart != nullptr ? chart->SeriesList()->IndexOf(const_cast<TCustomBarSeries*>(this)) : -1;
}

Integer TCustomBarSeries::VisiblePenWidth() const { return BarPen()->Visible() ? BarPen()->Width() : 0; }

// ---- slots and bar size of one drawing

void TCustomBarSeries::DoBeforeDrawChart() {
    // One walk over the active series counts what the sizes and positions need: BarCount is the
    // number of bars beside each other in a category, BarOrder this series' place among them from
    // 1, PointsBefore the points of its class ahead of it, and MaxBarSlots the categories to make
    // room for. InternalApplyBarMargin and CategoryPos read them, so this has to run first.
    BarOrder = 1;
    PointsBefore = 0;
    BarCount = 0;
    MaxBarSlots = -1;
    std::vector<Integer> groups;
    TCustomAxisPanel* chart = Chart();
    if (chart == nullptr) return;
    bool reached = false;
    for (Integer t = 0; t < chart->SeriesCount(); ++t) {
        TChartSeries* s = chart->GetSeries(t);
        if (!s->Active()) continue;
        if (s == this) reached = true;
        const Integer n = s->Count();
        // Only series of exactly this class share slots, which also makes the static_cast below
        // valid. Others count just for their length: a line of 20 points beside 5 bars raises
        // MaxBarSlots to 20.
        if (typeid(*s) != typeid(*this)) {
            if (s->YMandatory()) MaxBarSlots = std::max(MaxBarSlots, n);
            continue;
        }
        auto* bar = static_cast<TCustomBarSeries*>(s);
        // Side margins ask for one slot more than there are points, which narrows the bars to pay
        // for the wider margins: 5 points on 200 pixels get slots of 33 pixels instead of 40.
        if (MaxBarSlots < n) MaxBarSlots = FSideMargins && n > 0 ? n + 1 : n;
        switch (bar->FMultiBar) {
        case mbNone:
        case mbSelfStack: BarCount = 1; break;
        case mbStacked:
        case mbStacked100:
            // Series of one stack group stand on each other, so only the first of a group opens a
            // new slot.
            if (std::find(groups.begin(), groups.end(), bar->FStackGroup) == groups.end()) {
                groups.push_back(bar->FStackGroup);
                ++BarCount;
                if (!reached) ++BarOrder;
            }
            break;
        case mbSide:
        case mbSideAll:
            ++BarCount;
            if (!reached) ++BarOrder;
            break;
        }
        if (!reached) PointsBefore += n;
    }
    // The running count is wrong for a series that joins an earlier group. With groups 0, 1 and
    // then this series in 0, BarOrder has reached 3, but the bar belongs on the first stack, so
    // its group's place gives 1.
    const auto mine = std::find(groups.begin(), groups.end(), FStackGroup);
    if (mine != groups.end()) BarOrder = Integer(mine - groups.begin()) + 1;
    // With paging the axis holds one page, so 100 points at 10 a page are sized for 10 slots.
    const Integer perPage = chart->Pages()->MaxPointsPerPage();
    if (FMultiBar == mbSelfStack) MaxBarSlots = perPage != 0 ? perPage : BarCount;
    else if (perPage > 0) MaxBarSlots = perPage;
}

void TCustomBarSeries::InternalApplyBarMargin(Integer& A, Integer& B) {
    // Sets BarPixels, the width of one bar, and then widens both category margins so that the
    // first and last bars are not cut off. A custom size goes before every calculation.
    TChartAxis* axis = CategoryAxis();
    if (FCustomBarSize != 0) {
        BarPixels = FCustomBarSize;
    } else if (MaxBarSlots <= 0 || axis == nullptr) {
        // MaxBarSlots is 0 when the bars have no points and -1 when nothing was counted; leaving
        // here also keeps the divisions below from a zero.
        BarPixels = 0;
    } else {
        Integer w;
        if (FAutoBarSize) {
            // The slots come from the axis range instead of the points: 0 to 4 on 600 pixels gives
            // 600 / 6 = 100, five categories and one spare.
            w = RoundInt(axis->AxisSize / (axis->Maximum() + 2.0 - axis->Minimum()));
        } else if (axis->Automatic()) {
            w = axis->AxisSize / MaxBarSlots;
        } else {
            TChartValueList* list = NotMandatoryValueList();
            // On a fixed axis the data may cover more or less than the plot, so the slot is
            // measured from the pixels the data would span, plus one average step. Zooming in thus
            // widens the bars. The abs is for axes whose pixels run backward.
            const double lo = list->MinValue(), hi = list->MaxValue();
            const double d = Count() > 0 ? (hi - lo) / Count() : 0;
            w = std::abs(axis->CalcPosValue(hi + d) - axis->CalcPosValue(lo)) / MaxBarSlots;
        }
        // Drawn before any walk of the chart's series, a series counts as one bar a slot.
        BarPixels = RoundInt(FBarWidthPercent * 0.01 * w) / std::max<Integer>(1, BarCount);
        // An even width makes BarPixels / 2 exact, so a bar sits centred on its point. A slot of
        // 100 at 70 percent with two bars gives 35, made 36.
        if (BarPixels % 2 != 0) ++BarPixels;
    }
    // The whole group of bars has to fit at the ends, except with mbSideAll, where each bar has a
    // category to itself. Without side margins only the half that sticks out past the end point is
    // added: two bars of 36 give 36 instead of 72.
    FBarMargin = FMultiBar == mbSideAll ? BarPixels : BarPixels * std::max<Integer>(1, BarCount);
    if (!FSideMargins) FBarMargin /= 2;
    A += FBarMargin;
    B += FBarMargin;
}

// ---- stacking and positions

double TCustomBarSeries::PointOrigin(Integer ValueIndex, bool SumAll) {
    // The value a bar stands on: the stack below it, the earlier points of its own series, or
    // FYOrigin. SumAll matters only for the first, where it asks for the total of the stack.
    if (FMultiBar == mbStacked || FMultiBar == mbStacked100)
        return StackedOriginSum(ValueIndex, SumAll, [this](TChartSeries* Other) {
            return typeid(*Other) == typeid(*this) &&
                   static_cast<TCustomBarSeries*>(Other)->FStackGroup == FStackGroup;
        });
    if (FMultiBar == mbSelfStack) {
        // Values 3, 5 and 2 put the third bar on 8.
        double sum = 0;
        for (Integer t = 0; t < ValueIndex; ++t) sum += MandatoryValueList()->Value(t);
        return sum;
    }
    return FYOrigin;
}

Integer TCustomBarSeries::CategoryPos(Integer ValueIndex) {
    TChartAxis* axis = CategoryAxis();
    Integer pos;
    // Gives the left edge of a standing bar or the top edge of a lying one, not the centre;
    // callers add BarPixels / 2 for that.
    if (FMultiBar == mbSideAll) {
        // Each series continues the categories after the points of those ahead: with 4 points
        // before it, index 1 lands on category 5.
        pos = (axis != nullptr ? axis->CalcPosValue(ValueIndex + PointsBefore) : 0) - BarPixels / 2;
    } else if (FMultiBar == mbSelfStack) {
        pos = (axis != nullptr ? axis->CalcPosValue(SeriesIndexInChart()) : 0) - BarPixels / 2;
    } else {
        // The calls name TChartSeries because the overrides of CalcXPos and CalcYPos lead back
        // here and would recurse without end.
        pos = YMandatory() ? TChartSeries::CalcXPos(ValueIndex) : TChartSeries::CalcYPos(ValueIndex);
        // Both formulas below come to the same offset, (BarOrder - BarCount / 2 - 1) bars. Two
        // bars of 20 pixels start at -20 and 0, so they meet at the point's position.
        if (FMultiBar == mbNone) pos -= BarPixels / 2;
        else if (YMandatory()) pos += RoundInt((BarOrder - BarCount * 0.5 - 1) * BarPixels);
        else pos += RoundInt((BarCount * 0.5 - (BarCount - BarOrder + 1)) * BarPixels);
    }
    // The offset is a share of the bar's width: 50 percent of 20 pixels moves it by 10.
    if (FOffsetPercent != 0) pos += RoundInt(FOffsetPercent * BarPixels * 0.01);
    return pos;
}

Integer TCustomBarSeries::StackedValuePos(Integer ValueIndex) {
    // The end of the bar away from its origin. Unstacked bars end at their own value; the others
    // end at what lies below them plus their value.
    if (FMultiBar == mbNone || FMultiBar == mbSide || FMultiBar == mbSideAll)
        return YMandatory() ? TChartSeries::CalcYPos(ValueIndex) : TChartSeries::CalcXPos(ValueIndex);
    double v = PointOrigin(ValueIndex, false) + MandatoryValueList()->Value(ValueIndex);
    if (FMultiBar == mbStacked100) {
        const double total = PointOrigin(ValueIndex, true);
        // A total of 0 has no percentages. InternalGetOriginPos returns the same pixel 0 in this
        // case, so the bar gets no length.
        if (total == 0) return 0;
        // A value of 20 on top of 30 in a stack of 80 ends at 50 * 100 / 80 = 62.5 percent.
        v = v * 100 / total;
    }
    return CalcPosValue(v);
}

Integer TCustomBarSeries::InternalGetOriginPos(Integer ValueIndex, Integer Default) {
    double O = PointOrigin(ValueIndex, false);
    switch (FMultiBar) {
    case mbStacked100: {
        const double total = PointOrigin(ValueIndex, true);
        if (total == 0) return 0;
        return CalcPosValue(O * 100 / total);
    }
    case mbStacked:
    case mbSelfStack: return CalcPosValue(O);
    // An unstacked bar uses FYOrigin only when asked to; otherwise it starts at the edge the
    // caller passes as Default.
    default: return FUseYOrigin ? CalcPosValue(O) : Default;
    }
}

Integer TCustomBarSeries::GetOriginPos(Integer ValueIndex) {
    TChartAxis* axis = ValueAxis();
    // Pixels grow downward, so standing bars rise from the axis' EndPos, while lying bars start at
    // StartPos.
    const Integer fallback = axis == nullptr ? 0 : YMandatory() ? axis->EndPos : axis->StartPos;
    return InternalGetOriginPos(ValueIndex, fallback);
}

Integer TBarSeries::CalcXPos(Integer ValueIndex) { return CategoryPos(ValueIndex); }

Integer THorizBarSeries::CalcYPos(Integer ValueIndex) { return CategoryPos(ValueIndex); }

bool TBarSeries::CalcSelectionPos(Integer ValueIndex, Integer& X, Integer& Y) {
    const bool result = TCustomBarSeries::CalcSelectionPos(ValueIndex, X, Y);
    // CalcXPos is the bar's left edge, so half the width brings the selection point to its middle.
    X += BarPixels / 2;
    return result;
}

bool THorizBarSeries::CalcSelectionPos(Integer ValueIndex, Integer& X, Integer& Y) {
    const bool result = TCustomBarSeries::CalcSelectionPos(ValueIndex, X, Y);
    Y += BarPixels / 2;
    return result;
}

// ---- extremes

double TCustomBarSeries::MaxMandatoryValue(double Value) {
    if (FMultiBar == mbStacked100) return 100;
    if (FMultiBar == mbSelfStack) {
        Value = MandatoryValueList()->Total();
    } else if (FMultiBar == mbStacked) {
        // The axis must reach the top of each pile up to this series, not just its largest value;
        // series higher in the stack answer for their own tops.
        for (Integer t = 0; t < Count(); ++t)
            Value = std::max(Value, PointOrigin(t, false) + MandatoryValueList()->Value(t));
    }
    // Counting the origin in keeps the foot of the bars on the axis even when all values lie below
    // it; MinMandatoryValue does the same for values above it.
    return FUseYOrigin ? std::max(Value, FYOrigin) : Value;
}

double TCustomBarSeries::MinMandatoryValue(double Value) {
    if (FMultiBar == mbStacked100) return 0;
    if (FMultiBar == mbStacked || FMultiBar == mbSelfStack)
        for (Integer t = 0; t < Count(); ++t)
            Value = std::min(Value, PointOrigin(t, false) + MandatoryValueList()->Value(t));
    return FUseYOrigin ? std::min(Value, FYOrigin) : Value;
}

double TCustomBarSeries::MaxCategoryValue(double Value) {
    // Matches CategoryPos: 4 points behind 6 others take categories 6 to 9, so the last is 9. A
    // self-stacked series has one category, its index in the chart, as both minimum and maximum.
    if (FMultiBar == mbSideAll) return Count() + PointsBefore - 1;
    if (FMultiBar == mbSelfStack) return SeriesIndexInChart();
    return Value;
}

double TCustomBarSeries::MinCategoryValue(double Value) {
    return FMultiBar == mbSelfStack ? SeriesIndexInChart() : Value;
}

bool TCustomBarSeries::AnyValueBeyondOrigin(bool Below) {
    // An empty series lies on neither side of the origin, so its list is not asked for extremes.
    if (Count() == 0) return false;
    TChartValueList* list = MandatoryValueList();
    return Below ? list->MinValue() < FYOrigin : list->MaxValue() > FYOrigin;
}

bool TBarSeries::DrawSeriesForward(Integer ValueIndex) {
    // An inverted axis turns the pile over on the screen, and the drawing order turns with it. A
    // missing axis counts as not inverted.
    if (MultiBar() == mbStacked || MultiBar() == mbStacked100 || MultiBar() == mbSelfStack)
        return GetVertAxis() == nullptr || !GetVertAxis()->Inverted();
    return TCustomBarSeries::DrawSeriesForward(ValueIndex);
}

bool THorizBarSeries::DrawSeriesForward(Integer ValueIndex) {
    switch (MultiBar()) {
    case mbNone: return TCustomBarSeries::DrawSeriesForward(ValueIndex);
    case mbSide:
    case mbSideAll: return false;
    default: return GetHorizAxis() == nullptr || !GetHorizAxis()->Inverted();
    }
}

// ---- depth

void TCustomBarSeries::CalcZOrder() {
    TCustomAxisPanel* chart = Chart();
    // Bars beside or on each other must lie at one depth, so a series takes that of the first
    // active one of its class ahead of it. The search stops at the series itself: the first has
    // nobody to follow and gets its depth from the base.
    if (FMultiBar != mbNone && chart != nullptr && ZOrder() == -1)
        for (Integer t = 0; t < chart->SeriesCount(); ++t) {
            TChartSeries* s = chart->GetSeries(t);
            if (s == this) break;
            if (s->Active() && typeid(*s) == typeid(*this)) {
                SetActualZOrder(s->GetZOrder());
                return;
            }
        }
    TChartSeries::CalcZOrder();
}

void TCustomBarSeries::CalcDepthPositions() {
    TChartSeries::CalcDepthPositions();
    if (FDepthPercent == 0) return;
    // The factor 0.005 is half of a percent, as the cut is shared by front and back: 60 percent of
    // a depth of 100 takes 20 off each side and leaves 60 in the middle. A percentage of 0 leaves
    // the depth alone.
    const Integer d = RoundInt((100 - FDepthPercent) * (FEndZ - FStartZ) * 0.005);
    FStartZ += d;
    FEndZ -= d;
}

bool TBarSeries::MoreSameZOrder() { return MultiBar() != mbSideAll && TCustomBarSeries::MoreSameZOrder(); }

// ---- visible range

bool TCustomBarSeries::IsPointInChartRect(Integer ValueIndex) {
    if (FParentChart == nullptr) return false;
    // The test below needs ordered edges, hence OrientRectangle. The whole bar counts, not its
    // point alone, and touching the edge of the plot is enough.
    const TRect bar = OrientRectangle(CalcBarBounds(ValueIndex));
    const TRect& r = FParentChart->ChartRect;
    return bar.Left <= r.Right && bar.Right >= r.Left && bar.Top <= r.Bottom && bar.Bottom >= r.Top;
}

void TCustomBarSeries::CalcFirstLastVisibleIndex() {
    if (FMultiBar == mbSelfStack) {
        // The whole pile is visible or nothing is; an empty series gets -1 at both ends, which
        // Clicked checks for.
        FFirstVisibleIndex = Count() > 0 ? 0 : -1;
        FLastVisibleIndex = Count() - 1;
        return;
    }
    TCustomAxisPanel* chart = Chart();
    if (chart != nullptr && chart->Pages()->MaxPointsPerPage() == 1) {
        // Pages count from 1 and points from 0, so page 3 shows point 2. A series too short for
        // the page shows nothing.
        const Integer page = chart->Pages()->Current() - 1;
        FFirstVisibleIndex = FLastVisibleIndex = page < Count() ? page : -1;
        return;
    }
    TChartSeries::CalcFirstLastVisibleIndex();
    WidenVisibleRange();
}

// ---- margins

Integer TCustomBarSeries::CalcMarkLength(Integer ValueIndex) {
    if (Count() == 0 || !Marks()->Visible()) return 0;
    TCustomAxisPanel* chart = Chart();
    if (chart == nullptr) return 0;
    // The text is measured with the canvas font, so the marks' font has to be set first. Text of
    // 12, a callout of 20 and a frame of 1 on both sides make 34 pixels.
    chart->Canvas()->AssignFont(Marks()->Font());
    Integer result = InternalCalcMarkLength(ValueIndex) + Marks()->Callout()->Length();
    if (Marks()->Frame()->Visible()) result += 2 * Marks()->Frame()->Width();
    return result;
}

Integer TBarSeries::InternalCalcMarkLength(Integer) {
    TCustomAxisPanel* chart = Chart();
    return chart != nullptr ? chart->Canvas()->FontHeight() : 0;
}

Integer THorizBarSeries::InternalCalcMarkLength(Integer ValueIndex) {
    // An index of -1 asks for the widest mark of the series, which is what the margins need.
    return ValueIndex == -1 ? MaxMarkWidth() : Marks()->TextWidth(ValueIndex);
}

void TBarSeries::CalcHorizMargins(Integer& Left, Integer& Right) {
    TCustomBarSeries::CalcHorizMargins(Left, Right);
    // This also sets BarPixels, so bar positions and click tests hold only once the margins have
    // been worked out.
    InternalApplyBarMargin(Left, Right);
}

void TBarSeries::CalcVerticalMargins(Integer& Top, Integer& Bottom) {
    TCustomBarSeries::CalcVerticalMargins(Top, Bottom);
    const Integer L = CalcMarkLength(0);
    if (L <= 0) return;
    const bool inverted = GetVertAxis() != nullptr && GetVertAxis()->Inverted();
    // Marks need room where bars end. Values below the origin ask for it at the bottom, and the
    // top gets it unless an origin is used and no value exceeds it. Origin 0 with values -3 and 5
    // widens both sides; an inverted axis swaps them.
    if (UseYOrigin() && AnyValueBeyondOrigin(true)) (inverted ? Top : Bottom) += L + 1;
    if (!(UseYOrigin() && !AnyValueBeyondOrigin(false))) (inverted ? Bottom : Top) += L + 1;
}

void THorizBarSeries::CalcVerticalMargins(Integer& Top, Integer& Bottom) {
    TCustomBarSeries::CalcVerticalMargins(Top, Bottom);
    InternalApplyBarMargin(Top, Bottom);
}

void THorizBarSeries::CalcHorizMargins(Integer& Left, Integer& Right) {
    TCustomBarSeries::CalcHorizMargins(Left, Right);
    Integer L = CalcMarkLength(-1);
    // The extra pixel is added only when there are marks, so hidden marks leave both margins as
    // they were.
    if (L > 0) ++L;
    const bool inverted = GetHorizAxis() != nullptr && GetHorizAxis()->Inverted();
    if (UseYOrigin() && AnyValueBeyondOrigin(true)) (inverted ? Right : Left) += L;
    if (!(UseYOrigin() && !AnyValueBeyondOrigin(false))) (inverted ? Left : Right) += L;
}

// ---- clicks

Integer TCustomBarSeries::Clicked(Integer X, Integer Y) {
    if (FFirstVisibleIndex < 0 || FLastVisibleIndex < 0) return -1;
    // The range dates from the last time it was calculated, and points may have been removed
    // since; the clamp keeps the loop inside the list. Where bars overlap, the lowest index wins.
    const Integer last = std::min(FLastVisibleIndex, Count() - 1);
    for (Integer t = FFirstVisibleIndex; t <= last; ++t)
        if (InternalClicked(t, TPoint{X, Y})) return t;
    return -1;
}

namespace {
// A chart-space point at depth Z as the screen shows it.
TPoint BarClickProject(TCustomAxisPanel* Chart, Integer X, Integer Y, Integer Z) {
    return Chart->Canvas()->Calculate3DPosition(X, Y, Z);
}
} // namespace

bool TBarSeries::InternalClicked(Integer ValueIndex, TPoint P) {
    TCustomAxisPanel* chart = Chart();
    if (chart == nullptr) return false;
    const Integer left = CalcXPos(ValueIndex), right = left + BarPixels;
    Integer y = CalcYPos(ValueIndex), o = GetOriginPos(ValueIndex);
    // From here y is the upper edge and o the lower one, on whichever side of the origin the bar
    // lies, so the final range test serves both.
    if (y > o) std::swap(y, o);
    const bool is3D = chart->View3D();
    // Only a flat chart can be compared now; in 3-D, P is still a screen point and left and right
    // are not.
    if (!is3D && (P.X < left || P.X > right)) return false;
    const TBarStyle style = GetBarStyle(ValueIndex);
    auto triangle = [&](Integer Base, Integer Apex) {
        if (!is3D) return PointInTriangle(P, left, right, Apex, Base);
        // In 3-D the corners are projected to the screen instead of P being brought back, because
        // the base and the tip lie at different depths and no single depth would suit P.
        return PointInTriangle(P, BarClickProject(chart, left, Base, StartZ()),
                               BarClickProject(chart, right, Base, StartZ()),
                               BarClickProject(chart, (left + right) / 2, Apex, MiddleZ()));
    };
    switch (style) {
    case bsPyramid:
    case bsCone: return triangle(o, y);
    case bsInvPyramid:
    case bsInvCone: return triangle(y, o);
    default: break;
    }
    if (is3D) {
        // Rewrites P as a chart point on the front face. It must follow the triangle tests, which
        // need P as it was on the screen.
        chart->Canvas()->Calculate2DPosition(P.X, P.Y, StartZ());
        if (P.X < left || P.X > right) return false;
    }
    if (style == bsEllipse) return PointInEllipse(P, left, y, right, o);
    return P.Y >= y && P.Y <= o;
}

bool THorizBarSeries::InternalClicked(Integer ValueIndex, TPoint P) {
    TCustomAxisPanel* chart = Chart();
    if (chart == nullptr) return false;
    const Integer top = CalcYPos(ValueIndex), bottom = top + BarPixels;
    Integer x = CalcXPos(ValueIndex), o = GetOriginPos(ValueIndex);
    // The same test as for standing bars with the axes exchanged: x becomes the left end and o the
    // right one.
    if (x > o) std::swap(x, o);
    const bool is3D = chart->View3D();
    if (!is3D && (P.Y < top || P.Y > bottom)) return false;
    const TBarStyle style = GetBarStyle(ValueIndex);
    // Lying bars point to the right: the apex at the larger x, inverted ones at the smaller.
    auto triangle = [&](Integer Base, Integer Apex) {
        if (!is3D) return PointInHorizTriangle(P, top, bottom, Apex, Base);
        return PointInTriangle(P, BarClickProject(chart, Base, top, StartZ()),
                               BarClickProject(chart, Base, bottom, StartZ()),
                               BarClickProject(chart, Apex, (top + bottom) / 2, MiddleZ()));
    };
    switch (style) {
    case bsPyramid:
    case bsCone: return triangle(x, o);
    case bsInvPyramid:
    case bsInvCone: return triangle(o, x);
    default: break;
    }
    if (is3D) {
        chart->Canvas()->Calculate2DPosition(P.X, P.Y, StartZ());
        if (P.Y < top || P.Y > bottom) return false;
    }
    if (style == bsEllipse) return PointInEllipse(P, x, top, o, bottom);
    return P.X >= x && P.X <= o;
}

// ---- gallery and sample points

void TCustomBarSeries::CreateSubGallery(const std::function<void(const String& Caption)>& AddSubChart) {
    TChartSeries::CreateSubGallery(AddSubChart);
    // The order of these captions is the numbering SetSubGallery decodes, with Colors as 1, so the
    // two must change together.
    for (const String* caption : {&DiaMsg_Colors, &DiaMsg_Pyramid, &DiaMsg_Ellipse, &DiaMsg_InvPyramid, &DiaMsg_Gradient})
        AddSubChart(*caption);
    if (SubGalleryStack())
        for (const String* caption : {&DiaMsg_Stack, &DiaMsg_Stack100, &DiaMsg_SelfStack}) AddSubChart(*caption);
    AddSubChart(DiaMsg_Sides);
    AddSubChart(DiaMsg_SideAll);
}

void TCustomBarSeries::SetSubGallery(Integer Index) {
    switch (Index) {
    case 1: SetColorEachPoint(true); return;
    case 2: SetBarStyle(bsPyramid); return;
    case 3: SetBarStyle(bsEllipse); return;
    case 4: SetBarStyle(bsInvPyramid); return;
    case 5: SetBarStyle(bsRectGradient); return;
    default: break;
    }
    Integer entry = Index;
    // Without the three stacking entries Sides and SideAll are numbered 6 and 7; adding 3 brings
    // them to their usual 9 and 10.
    if (!SubGalleryStack() && (entry == 6 || entry == 7)) entry += 3;
    if (entry < 6 || entry > 10) {
        TChartSeries::SetSubGallery(Index);
        return;
    }
    TCustomAxisPanel* chart = Chart();
    // One series alone cannot show an arrangement, so a sister joins it. Her own SetSubGallery
    // call then finds two series in the chart and adds no third. She gets the raw Index, as she
    // shifts it herself.
    if (chart != nullptr && chart->SeriesCount() == 1) {
        FillSampleValues(2);
        TComponent* owner = Owner() != nullptr ? Owner() : chart;
        if (TCustomBarSeries* sister = CreateSibling(owner)) {
            sister->SetName(DiaGetUniqueName(owner, "Series"));
            sister->SetTitle("");
            sister->SetParentChart(chart);
            sister->FillSampleValues(2);
            sister->Marks()->SetVisible(false);
            sister->SetBarWidthPercent(FBarWidthPercent);
            Marks()->SetVisible(false);
            sister->SetSubGallery(Index);
        }
    }
    static const TMultiBar arrangements[] = {mbStacked, mbStacked100, mbSelfStack, mbSide, mbSideAll};
    // The range check above leaves entry at 6 to 10, so the index stays within the five
    // arrangements.
    SetMultiBar(arrangements[entry - 6]);
}

void TCustomBarSeries::PrepareForGallery(bool IsEnabled) {
    TChartSeries::PrepareForGallery(IsEnabled);
    SetBarWidthPercent(85);
    SetBarStyle(bsRectGradient);
    FGradient->SetVisible(true);
    // When this changes the arrangement, SetOtherBars carries it to the other bars of the kind as
    // well.
    SetMultiBar(mbNone);
    SetDarkPen(130);
}

Integer TCustomBarSeries::NumSampleValues() {
    // Takes the count of another bar series that has points, so that the samples pair up bar for
    // bar.
    if (TCustomAxisPanel* chart = Chart())
        for (Integer t = 0; t < chart->SeriesCount(); ++t) {
            TChartSeries* s = chart->GetSeries(t);
            if (s != this && dynamic_cast<TCustomBarSeries*>(s) != nullptr && s->Count() > 0) return s->Count();
        }
    return 6;
}

namespace {
// The series keeps category values of its own, not just its point indexes.
bool BarSisterHasOwnCategories(TChartSeries* S) {
    const Integer count = S->Count();
    if (!S->UseNotMandatory() || count == 0) return false;
    TChartValueList* list = S->NotMandatoryValueList();
    // The two ends are compared first, as they usually settle it without a walk; the loop then
    // goes no further than index 10000 to bound its cost on long series.
    if (list->Value(0) != 0 || list->Value(count - 1) != count - 1) return true;
    for (Integer t = 0; t <= std::min(10000, count - 1); ++t)
        if (list->Value(t) != t) return true;
    return false;
}
} // namespace

void TCustomBarSeries::AddSampleValues(Integer NumValues, bool OnlyMandatory) {
    // One generation only, so the series gets the count asked for: with category values
    // when a sister series has its own (the bars line up with hers), else values alone.
    bool sisterCategories = false;
    if (TCustomAxisPanel* chart = Chart())
        for (Integer t = 0; t < chart->SeriesCount() && !sisterCategories; ++t) {
            TChartSeries* s = chart->GetSeries(t);
            sisterCategories = s != this && typeid(*s) == typeid(*this) && BarSisterHasOwnCategories(s);
        }
    // With no such sister the flag is forced to true, whatever the caller asked for.
    TChartSeries::AddSampleValues(NumValues, sisterCategories ? OnlyMandatory : true);
}

// ---- registration

void RegisterDiaBarSeries() {
    RegisterDiaSeries(ClassOf<TBarSeries>(), &DiaMsg_GalleryBar);
    RegisterDiaSeries(ClassOf<THorizBarSeries>(), &DiaGalleryNameHorizontal());
}

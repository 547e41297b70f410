// The chart's series list, axes lists, tools and tool bases.
#include "charts/DiaAxisPanel.h"
#include "platform/rtl/Filer.h"

// ---- series list

void TChartSeriesList::ClearValues() {
    for (Integer t = 0; t < Count(); ++t) Series(t)->Clear();
}

void TChartSeriesList::FillSampleValues(Integer NumValues) {
    for (Integer t = 0; t < Count(); ++t) Series(t)->FillSampleValues(NumValues);
}

TSeriesGroup* TChartSeriesList::AddGroup(const String& Name) {
    TSeriesGroup* group = FGroups.Add();
    group->SetName(Name);
    return group;
}

// True for an empty list as well, since the loop then finds no inactive series.
bool TChartSeriesList::GetAllActive() const {
    for (Integer t = 0; t < Count(); ++t)
        if (!Series(t)->Active()) return false;
    return true;
}

void TChartSeriesList::SetAllActive(bool Value) {
    for (Integer t = 0; t < Count(); ++t) Series(t)->SetActive(Value);
}

// ---- every axis

Integer TChartAxes::IndexOf(TChartAxis* Axis) const {
    for (size_t t = 0; t < FItems.size(); ++t)
        if (FItems[t] == Axis) return Integer(t);
    return -1;
}

// Only takes the axis off the list and does not free it. An axis that is not listed is ignored, so
// a repeated call does no harm.
void TChartAxes::Remove(TChartAxis* Axis) {
    const Integer index = IndexOf(Axis);
    if (index >= 0) FItems.erase(FItems.begin() + index);
}

bool TChartAxes::GetBehind() const { return FChart->AxisBehind(); }
void TChartAxes::SetBehind(bool Value) { FChart->SetAxisBehind(Value); }
bool TChartAxes::GetVisible() const { return FChart->AxisVisible(); }
void TChartAxes::SetVisible(bool Value) { FChart->SetAxisVisible(Value); }

// Each axis picks its position routine again after the flag is stored; the order matters, as
// SetCalcPosValue would otherwise still see the old setting.
void TChartAxes::SetFastCalc(bool Value) {
    FFastCalc = Value;
    for (TChartAxis* axis : FItems) axis->SetCalcPosValue();
}

void TChartAxes::Reset() {
    for (TChartAxis* axis : FItems) axis->SetAutomatic(true);
}

void TChartAxes::Clear() {
    // Each axis takes itself off the list as it is freed.
    while (!FItems.empty()) {
        TChartAxis* axis = FItems.front();
        delete axis;
        // Covers an axis that did not take itself off. The pointer is only compared, not followed,
        // and without this erase the loop would delete the same axis again.
        if (!FItems.empty() && FItems.front() == axis) FItems.erase(FItems.begin());
    }
}

// ---- custom axes

TChartCustomAxes::TChartCustomAxes(TCustomAxisPanel* AChart)
    : TOwnedCollection(AChart, ItemClassOf<TChartAxis>()) {}

// Passes the range of Axis on to the custom axes that have it as Master. The test against Axis
// itself keeps an axis that is its own master from being set to its own limits.
void TChartCustomAxes::ResetScales(TChartAxis* Axis) {
    for (Integer t = 0; t < Count(); ++t) {
        TChartAxis* custom = Get(t);
        if (custom->Master == Axis && custom != Axis) custom->SetMinMax(Axis->Minimum(), Axis->Maximum());
    }
}

// ---- tools

TDiaCustomTool* TChartTools::Add(TDiaCustomTool* Tool) {
    // With a chart, the tool enters the list by way of SetParentChart, which calls InheritedAdd on
    // the chart's tools. Adding it here too would list it twice. A list without a chart stores the
    // tool directly.
    if (FChart != nullptr) Tool->SetParentChart(FChart);
    else InheritedAdd(Tool);
    return Tool;
}

Integer TChartTools::IndexOf(TDiaCustomTool* Tool) const {
    for (size_t t = 0; t < FItems.size(); ++t)
        if (FItems[t] == Tool) return Integer(t);
    return -1;
}

void TChartTools::Remove(TDiaCustomTool* Tool) {
    const Integer index = IndexOf(Tool);
    if (index >= 0) FItems.erase(FItems.begin() + index);
}

// Deletes the tools from the front. The destructor of a tool takes it off its chart's list, so the
// front is read afresh on each pass; a tool without a chart stays listed and is erased here after
// the delete.
void TChartTools::Clear() {
    while (!FItems.empty()) {
        TDiaCustomTool* tool = FItems.front();
        delete tool;
        if (!FItems.empty() && FItems.front() == tool) FItems.erase(FItems.begin());
    }
}

void TChartTools::SetActive(bool Value) {
    for (TDiaCustomTool* tool : FItems) tool->SetActive(Value);
}

// Leaves the chart's list while the object still exists, so the chart keeps no pointer to a freed
// tool. TChartTools::Clear counts on this.
TDiaCustomTool::~TDiaCustomTool() {
    if (TCustomAxisPanel* chart = Chart()) chart->Tools()->Remove(this);
}

// Keeps a tool in the list of at most one chart. It must leave the old list before the base call
// changes the parent, because Chart() is read again afterwards to find the new list. Setting the
// present parent again returns early and so adds no duplicate.
void TDiaCustomTool::SetParentChart(TCustomDiaPanel* Value) {
    if (ParentChart() == Value) return;
    if (TCustomAxisPanel* old = Chart()) {
        old->Tools()->Remove(this);
        // When the tool moves to another chart, the old one is not invalidated here; that happens
        // only when the tool is detached with null.
        if (Value == nullptr) old->Invalidate();
    }
    TCustomChartElement::SetParentChart(Value);
    if (TCustomAxisPanel* chart = Chart()) chart->Tools()->InheritedAdd(this);
}

// Copies the active state, brush and pen, but not the parent chart, so the tool stays in the list
// it is in.
void TDiaCustomTool::Assign(TPersistent* Source) {
    auto* tool = dynamic_cast<TDiaCustomTool*>(Source);
    if (tool == nullptr) {
        TCustomChartElement::Assign(Source);
        return;
    }
    FActive = tool->Active();
    Brush()->Assign(tool->Brush());
    Pen()->Assign(tool->Pen());
}

// The free notification moves along with the pointer: the old series drops this tool and the new
// one will tell it when it is freed. Write FSeries through this method, or Notification may not be
// called and the pointer would dangle.
void TDiaCustomToolSeries::SetSeries(TChartSeries* Value) {
    if (FSeries == Value) return;
    if (FSeries != nullptr) FSeries->RemoveFreeNotification(this);
    FSeries = Value;
    if (FSeries != nullptr) FSeries->FreeNotification(this);
}

void TDiaCustomToolSeries::Notification(TComponent* AComponent, TOperation Operation) {
    TDiaCustomTool::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FSeries) FSeries = nullptr;
}

void TDiaCustomToolSeries::Assign(TPersistent* Source) {
    if (auto* tool = dynamic_cast<TDiaCustomToolSeries*>(Source)) SetSeries(tool->FSeries);
    TDiaCustomTool::Assign(Source);
}

// The series' own axis wins. Without a series the bottom axis is taken, unless it has no active
// series while the top axis has one. If neither has one, the answer is still the bottom axis;
// without a chart it is null.
TChartAxis* TDiaCustomToolSeries::GetHorizAxis() const {
    if (FSeries != nullptr) return FSeries->GetHorizAxis();
    TCustomAxisPanel* chart = Chart();
    if (chart == nullptr) return nullptr;
    if (!chart->HasActiveSeries(chart->BottomAxis(), false) && chart->HasActiveSeries(chart->TopAxis(), false))
        return chart->TopAxis();
    return chart->BottomAxis();
}

TChartAxis* TDiaCustomToolSeries::GetVertAxis() const {
    if (FSeries != nullptr) return FSeries->GetVertAxis();
    TCustomAxisPanel* chart = Chart();
    if (chart == nullptr) return nullptr;
    if (!chart->HasActiveSeries(chart->LeftAxis(), false) && chart->HasActiveSeries(chart->RightAxis(), false))
        return chart->RightAxis();
    return chart->LeftAxis();
}

// The tool follows its axis to that axis' chart, and a null axis detaches it from its chart. FAxis
// is stored first, so it is already current when SetParentChart changes the tool lists.
void TDiaCustomToolAxis::SetAxis(TChartAxis* Value) {
    if (FAxis == Value) return;
    FAxis = Value;
    SetParentChart(Value != nullptr ? Value->ParentChart() : nullptr);
    Repaint();
}

void TDiaCustomToolAxis::Assign(TPersistent* Source) {
    if (auto* tool = dynamic_cast<TDiaCustomToolAxis*>(Source)) FAxis = tool->FAxis;
    TDiaCustomTool::Assign(Source);
}

void TDiaCustomToolAxis::DefineProperties(TFiler* Filer) {
    TDiaCustomTool::DefineProperties(Filer);
    // The axis is stored as its index in the chart's axes list, so reading depends on that list
    // having the same order as when it was written. The entry is written only when the axis
    // belongs to a chart.
    Filer->DefineProperty(
        "AxisID",
        [this](TReader* Reader) {
            const Integer index = Integer(Reader->ReadInteger());
            TCustomAxisPanel* chart = Chart();
            // An index read before the tool has a chart, or one outside the list, is dropped and
            // the axis stays as it was.
            if (chart != nullptr && index >= 0 && index < chart->Axes()->Count()) SetAxis(chart->Axes()->Get(index));
        },
        [this](TWriter* Writer) { Writer->WriteInteger(FAxis->ParentChart()->Axes()->IndexOf(FAxis)); },
        FAxis != nullptr && FAxis->ParentChart() != nullptr);
}

TDiaFormatFlags SeriesGuessContents(TChartSeries* Series) { return Series->SeriesGuessContents(); }

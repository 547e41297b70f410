// The chart with axes: construction, its series, their colours, text widths, data-source
// checks, copying and the paging properties older streams carry.
#include "charts/DiaAxisPanel.h"
#include "charts/DiaFunction.h"
#include "charts/canvas/DiaPalette.h"
#include "charts/canvas/Diaconst.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Format.h"

// Holds a chart's series, axes, tools and pages together and answers what the axes and the drawing
// need to know about them. Series enter FSeriesList through InternalAddSeries and leave through
// RemoveSeries, and both steps are announced by a broadcast and a user event. Much of the rest
// walks that list by index, so its order decides legend positions and which series speaks for an
// axis. Colours come from the chart's own palette if it has one, otherwise from the shared one.
// Construction builds the lists before the axes, and destruction frees the series first, while
// lists, axes and tools still exist.
TCustomAxisPanel::TCustomAxisPanel(TComponent* AOwner) : TCustomDiaPanelExtended(AOwner) {
    StartDiaEngineUnit();
    // Repainting stays off until every part exists, because the setters below run on a chart that
    // is only half built.
    AllowRepaint = false;
    FTools = std::make_unique<TChartTools>(this);
    FSeriesList = std::make_unique<TChartSeriesList>(this);
    FAxes = std::make_unique<TChartAxes>(this);
    FCustomAxes = std::make_unique<TChartCustomAxes>(this);
    FBottomAxis = new TChartAxis(this);
    FBottomAxis->SetHorizontal(true);
    FTopAxis = new TChartAxis(this);
    FTopAxis->SetHorizontal(true);
    FTopAxis->SetOtherSide(true);
    FTopAxis->SetZPosition(100);
    FLeftAxis = new TChartAxis(this);
    FLeftAxis->Title()->InitAngle(90);
    FRightAxis = new TChartAxis(this);
    FRightAxis->Title()->InitAngle(270);
    FRightAxis->SetOtherSide(true);
    FRightAxis->SetZPosition(100);
    FDepthAxis = new TChartDepthAxis(this);
    FDepthAxis->IsDepthAxis = true;
    FDepthAxis->SetVisible(false);
    FDepthAxis->SetOtherSide(true);
    FDepthAxis->SetCalcPosValue();
    FDepthTopAxis = new TChartDepthAxis(this);
    FDepthTopAxis->IsDepthAxis = true;
    FDepthTopAxis->SetVisible(false);
    FDepthTopAxis->SetCalcPosValue();
    FPages = std::make_unique<TChartPage>(this);
    AllowRepaint = true;
}

TCustomAxisPanel::~TCustomAxisPanel() {
    // Marks the chart as going away before its parts start to disappear.
    Destroying();
    FreeAllSeries();
    FPages.reset();
    FAxes->Clear();
    FCustomAxes.reset();
    FSeriesList.reset();
    FDesigner.reset();
    // The axes were cleared above, so tools tied to an axis drop their pointer before the tools
    // themselves are cleared.
    for (Integer t = 0; t < FTools->Count(); ++t)
        if (auto* tool = dynamic_cast<TDiaCustomToolAxis*>(FTools->Get(t))) tool->ForgetAxis();
    FTools->Clear();
}

void TCustomAxisPanel::Set3DPercent(Integer Value) {
    // Both ends are allowed, so 1 and 100 pass while 0 and 101 throw and leave the old value in
    // place.
    if (Value < 1 || Value > 100) throw Exception(Format(DiaMsg_3dPercent, 1, 100));
    SetIntegerProperty(FChart3DPercent, Value);
}

// ---- events

void TCustomAxisPanel::DoOnAfterDraw() {
    if (OnAfterDraw) OnAfterDraw(this);
}

void TCustomAxisPanel::DoOnBeforeDrawAxes() {
    if (OnBeforeDrawAxes) OnBeforeDrawAxes(this);
}

void TCustomAxisPanel::DoOnBeforeDrawChart() {
    if (OnBeforeDrawChart) OnBeforeDrawChart(this);
}

void TCustomAxisPanel::DoOnBeforeDrawSeries() {
    if (OnBeforeDrawSeries) OnBeforeDrawSeries(this);
}

// The event lives on the stack, so a receiver must not keep its address after the call.
void TCustomAxisPanel::BroadcastSeriesEvent(TChartSeries* Series, TChartSeriesEvent Event) {
    TDiaSeriesEvent event;
    event.Event = Event;
    event.Series = Series;
    BroadcastDiaEvent(&event);
}

void TCustomAxisPanel::BroadcastToolEvent(TChartToolEvent Event) {
    for (Integer t = 0; t < FTools->Count(); ++t)
        if (FTools->Get(t)->Active()) FTools->Get(t)->ChartEvent(Event);
}

// Takes ownership of the event and frees it when the broadcast returns.
void TCustomAxisPanel::BroadcastDiaEventClass(std::unique_ptr<TDiaEvent> Event) { BroadcastDiaEvent(Event.get()); }

// ---- series

TChartSeries* TCustomAxisPanel::AddSeries(TChartSeries* Series) {
    Series->SetParentChart(this);
    return Series;
}

Integer TCustomAxisPanel::InternalAddSeries(TChartSeries* Series) {
    const Integer index = FSeriesList->IndexOf(Series);
    if (index >= 0) return index + 1;
    // The qualified call runs the base class's version and bypasses any override in the series
    // class, unlike the call in AddSeries.
    Series->TCustomChartElement::SetParentChart(this);
    Series->Marks()->SetParent(this);
    Series->Added();
    FSeriesList->Add(Series);
    // Sent once the series is in the list, so receivers of the broadcast and of OnAddSeries can
    // already find it there.
    BroadcastSeriesEvent(Series, seAdd);
    if (OnAddSeries) OnAddSeries(Series);
    Invalidate();
    return FSeriesList->Count() - 1;
}

void TCustomAxisPanel::RemoveSeries(Integer Index) {
    // A negative index is ignored, which also makes the overload below do nothing for a series
    // that is not in the list.
    if (Index < 0) return;
    TChartSeries* series = GetSeries(Index);
    // Announced while the series is still in the list; OnRemoveSeries comes after it has left. The
    // series object itself is not deleted here.
    BroadcastSeriesEvent(series, seRemove);
    series->Removed();
    FSeriesList->Delete(Index);
    if (OnRemoveSeries) OnRemoveSeries(series);
    Invalidate();
}

void TCustomAxisPanel::RemoveSeries(TChartSeries* Series) { RemoveSeries(FSeriesList->IndexOf(Series)); }

// Frees the series that OfClass accepts, or all of them when no filter is given.
void TCustomAxisPanel::FreeAllSeries(const std::function<bool(TChartSeries*)>& OfClass) {
    Integer t = 0;
    while (t < SeriesCount()) {
        TChartSeries* series = GetSeries(t);
        if (OfClass && !OfClass(series)) {
            ++t;
            continue;
        }
        // Detaching takes the series out of the list, so t stays put and the next one moves into
        // its place. With A, B and C where the filter refuses B, A goes at 0, B is passed over at
        // 0, and C goes at 1.
        series->SetParentChart(nullptr);
        delete series;
    }
}

void TCustomAxisPanel::ExchangeSeries(Integer Index1, Integer Index2) {
    FSeriesList->Exchange(Index1, Index2);
    TChartSeries* a = GetSeries(Index1);
    TChartSeries* b = GetSeries(Index2);
    // Component indexes count within one owner, so they are swapped only when both series share
    // it.
    if (a->Owner() != nullptr && a->Owner() == b->Owner()) {
        // Both are read before either is set, because moving one component shifts those between.
        // With a at 2 and b at 5, moving a to 5 slides b to 4, and setting b to 2 then completes
        // the swap.
        const Integer ia = a->ComponentIndex(), ib = b->ComponentIndex();
        a->SetComponentIndex(ib);
        b->SetComponentIndex(ia);
    }
    const Integer group = SeriesGroups()->Contains(a);
    if (group >= 0) {
        TCustomSeriesList& members = SeriesGroups()->Get(group)->Series();
        const Integer ia = members.IndexOf(a), ib = members.IndexOf(b);
        // Only a group that holds both series has its members swapped.
        if (ia >= 0 && ib >= 0) members.Exchange(ia, ib);
    }
    // No single series is named, since the swap concerns two.
    BroadcastSeriesEvent(nullptr, seSwap);
    Invalidate();
}

void TCustomAxisPanel::ExchangeSeries(TChartSeries* Series1, TChartSeries* Series2) {
    ExchangeSeries(FSeriesList->IndexOf(Series1), FSeriesList->IndexOf(Series2));
}

Integer TCustomAxisPanel::CountActiveSeries() const {
    Integer n = 0;
    for (Integer t = 0; t < SeriesCount(); ++t)
        if (GetSeries(t)->Active()) ++n;
    return n;
}

// Length of the longest active series, or 0 when none is active.
Integer TCustomAxisPanel::GetMaxValuesCount() const {
    Integer n = 0;
    for (Integer t = 0; t < SeriesCount(); ++t)
        if (GetSeries(t)->Active()) n = std::max(n, GetSeries(t)->Count());
    return n;
}

TChartSeries* TCustomAxisPanel::SeriesLegend(Integer Index, bool OnlyActive) {
    Integer n = 0;
    for (Integer t = 0; t < SeriesCount(); ++t) {
        TChartSeries* series = GetSeries(t);
        if (!series->ShowInLegend() || (OnlyActive && !series->Active())) continue;
        // Index counts only the series that pass the test above. With A and C shown in the legend
        // and B between them hidden, index 1 gives C. An index out of range falls through to
        // nullptr.
        if (n++ == Index) return series;
    }
    return nullptr;
}

String TCustomAxisPanel::SeriesTitleLegend(Integer Index, bool OnlyActive) {
    TChartSeries* series = SeriesLegend(Index, OnlyActive);
    return series != nullptr ? SeriesTitleOrName(series) : String();
}

// Finds the first series on the axis, preferring active ones. If the axis has no active series, an
// inactive one is accepted.
TChartSeries* TCustomAxisPanel::GetAxisSeries(TChartAxis* Axis) {
    const bool anyActive = !NoActiveSeries(Axis);
    for (Integer t = 0; t < SeriesCount(); ++t) {
        TChartSeries* series = GetSeries(t);
        if ((series->Active() || !anyActive) && series->AssociatedToAxis(Axis)) return series;
    }
    return nullptr;
}

TChartSeries* TCustomAxisPanel::GetAxisSeriesMaxPoints(TChartAxis* Axis) {
    const bool anyActive = !NoActiveSeries(Axis);
    TChartSeries* best = nullptr;
    for (Integer t = 0; t < SeriesCount(); ++t) {
        TChartSeries* series = GetSeries(t);
        // The strict comparison lets the earlier series win a tie: counts of 10, 25 and 25 give
        // the second.
        if ((series->Active() || !anyActive) && series->AssociatedToAxis(Axis) &&
            (best == nullptr || series->Count() > best->Count()))
            best = series;
    }
    return best;
}

bool TCustomAxisPanel::NoActiveSeries(TChartAxis* Axis) {
    for (Integer t = 0; t < SeriesCount(); ++t)
        if (GetSeries(t)->Active() && GetSeries(t)->AssociatedToAxis(Axis)) return false;
    return true;
}

bool TCustomAxisPanel::CheckMouseSeries(Integer X, Integer Y) {
    bool any = false;
    // Runs from the last series to the first and does not stop at a hit, so each active series
    // gets its CheckMouse call.
    for (Integer t = SeriesCount() - 1; t >= 0; --t)
        if (GetSeries(t)->Active() && GetSeries(t)->CheckMouse(X, Y)) any = true;
    return any;
}

// ---- colours

void TCustomAxisPanel::ColorPaletteChanged() {
    for (Integer t = 0; t < SeriesCount(); ++t) {
        TChartSeries* series = GetSeries(t);
        // A stored colour is left alone; the others get a new one from the current palette.
        if (!series->IsColorStored()) series->ChangeInternalColor(GetFreeSeriesColor(true, series));
    }
}

TColor TCustomAxisPanel::GetDefaultColor(Integer Index) {
    // The index wraps round: with five colours, index 7 gives colour 2.
    if (!ChartPalette.empty()) return ChartPalette[size_t(Index % Integer(ChartPalette.size()))];
    // The scope operator picks the global function; without it this method would call itself.
    return ::GetDefaultColor(Index);
}

TColor TCustomAxisPanel::GetFreeSeriesColor(bool CheckBackground, TChartSeries* Series) {
    const Integer size = Integer(ChartPalette.empty() ? ColorPalette.size() : ChartPalette.size());
    TColor colour = clDefault;
    for (Integer t = 0; t < size; ++t) {
        colour = GetDefaultColor(t);
        if (IsFreeSeriesColor(colour, CheckBackground, Series)) return colour;
    }
    // When no colour is free, the last one tried is used again. With an empty palette the result
    // is clDefault.
    return colour;
}

// ---- text widths

Integer TCustomAxisPanel::MultiLineTextWidth(const String& Text, Integer& NumLines) {
    // Reset on each call, so callers measuring many texts, such as MaxTextWidth, get the lines of
    // the last text and not a sum.
    NumLines = 0;
    Integer widest = 0;
    size_t start = 0;
    while (start < Text.size()) {
        size_t end = Text.find(DiaLineSeparator, start);
        if (end == String::npos) end = Text.size();
        widest = std::max(widest, Canvas()->TextWidth(Text.substr(start, end - start)));
        ++NumLines;
        // Steps past the separator. Two separators in a row count an empty line, one at the very
        // end starts no further line, and an empty text gives 0 lines and width 0.
        start = end + 1;
    }
    return widest;
}

Integer TCustomAxisPanel::MaxTextWidth() {
    Integer widest = 0, lines = 0;
    for (Integer t = 0; t < SeriesCount(); ++t) {
        TChartSeries* series = GetSeries(t);
        for (Integer i = 0; i < series->Labels().Count(); ++i)
            widest = std::max(widest, MultiLineTextWidth(series->XLabel(i), lines));
    }
    return widest;
}

Integer TCustomAxisPanel::MaxMarkWidth() {
    Integer widest = 0;
    for (Integer t = 0; t < SeriesCount(); ++t)
        if (GetSeries(t)->Active()) widest = std::max(widest, GetSeries(t)->MaxMarkWidth());
    return widest;
}

// ---- data sources

void TCustomAxisPanel::CheckDatasource(TChartSeries* Series) {
    // A series still being loaded is left alone, as its source may not be ready.
    if (Series->ComponentState().contains(csLoading)) return;
    if (TComponent* source = Series->DataSource()) {
        // A data source comes first, then a function, and sample values last. A source of neither
        // class listed here still ends the search.
        if (auto* series = dynamic_cast<TChartSeries*>(source)) Series->AddValues(series);
        else if (auto* seriesSource = dynamic_cast<TDiaSeriesSource*>(source)) seriesSource->Refresh();
        return;
    }
    if (TDiaFunction* function = Series->FunctionType()) {
        Series->BeginUpdate();
        // The old points go first, so that recalculating replaces them instead of adding to them.
        // The update bracket keeps clearing and refilling together as one change.
        Series->Clear();
        function->AddPoints(nullptr);
        Series->EndUpdate();
        return;
    }
    // Samples are for a series with no points of its own, so real data is not overwritten.
    if (!Series->HasOwnData() && Series->CanAddRandomPoints()) Series->FillSampleValues(Series->NumSampleValues());
}

// The series decides first; a source it refuses may still be accepted if it reports itself
// available for this chart.
bool TCustomAxisPanel::IsValidDataSource(TChartSeries* Series, TComponent* Component) {
    if (Series->IsValidDataSource(Component)) return true;
    if (auto* source = dynamic_cast<TDiaSeriesSource*>(Component)) return source->Available(this);
    return false;
}

// Refuses a chain of series that leads back to Dest. If B draws on C and C draws on A, checking
// Dest A with Source B passes B, recurses into C and throws there.
void TCustomAxisPanel::CheckOtherSeries(TChartSeries* Dest, TChartSeries* Source) {
    if (Source == nullptr) return;
    if (Source->DataSource() == Dest) throw ChartException(DiaMsg_CircularSeries);
    if (dynamic_cast<TChartSeries*>(Source->DataSource()) == nullptr) return;
    // Sources that are not series become null in the cast and end at the first test of the call.
    for (Integer t = 0; t < Source->DataSources().Count(); ++t)
        CheckOtherSeries(Dest, dynamic_cast<TChartSeries*>(Source->DataSources().Get(t)));
}

void TCustomAxisPanel::RemovedDataSource(TChartSeries* Series, TComponent* Component) {
    auto* source = dynamic_cast<TDiaSeriesSource*>(Component);
    if (source != nullptr && Series->DataSource() == Component) source->InternalSetSeries(nullptr);
}

// ---- copying and streaming

void TCustomAxisPanel::Assign(TPersistent* Source) {
    // Settings, axes and pages are copied, but neither series nor tools. A source of another class
    // skips this block and is left to the base class.
    if (auto* other = dynamic_cast<TCustomAxisPanel*>(Source)) {
        FChart3DPercent = other->FChart3DPercent;
        FAxisBehind = other->FAxisBehind;
        FAxisVisible = other->FAxisVisible;
        FClipPoints = other->FClipPoints;
        ChartPalette = other->ChartPalette;
        FView3DWalls = other->FView3DWalls;
        FBottomAxis->Assign(other->FBottomAxis);
        FCustomAxes->Assign(other->FCustomAxes.get());
        FLeftAxis->Assign(other->FLeftAxis);
        FDepthAxis->Assign(other->FDepthAxis);
        FDepthTopAxis->Assign(other->FDepthTopAxis);
        FRightAxis->Assign(other->FRightAxis);
        FTopAxis->Assign(other->FTopAxis);
        FPages->Assign(other->FPages.get());
    }
    TCustomDiaPanelExtended::Assign(Source);
}

void TCustomAxisPanel::Loaded() {
    TCustomDiaPanelExtended::Loaded();
    // Groups look up their members in the series list, so this waits until the inherited loading
    // is done.
    for (Integer t = 0; t < SeriesGroups()->Count(); ++t) SeriesGroups()->Get(t)->ResolvePendingSeries(*FSeriesList);
}

void TCustomAxisPanel::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
    TCustomDiaPanelExtended::GetChildren(Proc, Root);
    // Series are reported as children after the inherited ones, in list order.
    for (Integer t = 0; t < SeriesCount(); ++t) Proc(GetSeries(t));
}

void TCustomAxisPanel::WndProc(TMessage& Message) {
    TCustomDiaPanelExtended::WndProc(Message);
    // The inherited handling runs first, so tools hear of the mouse leaving after the panel has
    // dealt with it.
    if (Message.Msg == CM_MOUSELEAVE) BroadcastToolEvent(cteMouseLeave);
}

void TCustomAxisPanel::DefineProperties(TFiler* Filer) {
    TCustomDiaPanelExtended::DefineProperties(Filer);
    // Older streams kept the paging state on the chart itself; nothing is written under these names.
    Filer->DefineProperty(
        "MaxPointsPerPage", [this](TReader* Reader) { FPages->SetPointsPerPage(Integer(Reader->ReadInteger())); },
        nullptr, false);
    // Each reader takes exactly one value of the matching kind, which keeps the stream in step,
    // and passes it on to FPages.
    Filer->DefineProperty(
        "Page", [this](TReader* Reader) { FPages->SetCurrent(Integer(Reader->ReadInteger())); }, nullptr, false);
    Filer->DefineProperty(
        "ScaleLastPage", [this](TReader* Reader) { FPages->SetScaleLastPage(Reader->ReadBoolean()); }, nullptr,
        false);
}

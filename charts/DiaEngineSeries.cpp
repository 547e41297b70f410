// Chart elements and the series base: construction, adding, colours, removing, notifying.
#include "charts/DiaAxisPanel.h"
#include "charts/DiaFunction.h"
#include "platform/rtl/ClassRegistry.h"
#include "charts/DiaSeries.h"
#include "charts/canvas/DiaPalette.h"
#include "charts/canvas/Diaconst.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Format.h"
#include "charts/canvas/DiaTextProcs.h"
#include <algorithm>
#include <typeinfo>
#include "platform/rtl/StrUtils.h"

// ---- TCustomChartElement

TCustomChartElement::TCustomChartElement(TComponent* AOwner) : TComponent(AOwner) {
    // The brush calls back into this element on a change, so the captured pointer must stay valid
    // as long as the brush does. CanvasChanged turns the call into a repaint.
    FBrush = std::make_unique<TChartBrush>([this](TObject* Sender) { CanvasChanged(Sender); });
}

TCustomChartElement::~TCustomChartElement() = default;

TChartPen* TCustomChartElement::Pen() const {
    // The pen is made on the first request, so this const getter may allocate. The cast is needed
    // because CreateChartPen is not const.
    if (FPen == nullptr) FPen = const_cast<TCustomChartElement*>(this)->CreateChartPen();
    return FPen.get();
}

std::unique_ptr<TChartPen> TCustomChartElement::CreateChartPen() {
    return std::make_unique<TChartPen>([this](TObject* Sender) { CanvasChanged(Sender); });
}

void TCustomChartElement::CanvasChanged(TObject*) { Repaint(); }

void TCustomChartElement::Repaint() {
    // Setters may run before the element sits in a chart; with no parent there is nothing to
    // invalidate.
    if (FParentChart != nullptr) FParentChart->Invalidate();
}

void TCustomChartElement::SetActive(bool Value) {
    if (FActive == Value) return;
    FActive = Value;
    Repaint();
}

void TCustomChartElement::SetParentChart(TCustomDiaPanel* Value) {
    FParentChart = Value;
    ParentChartSet();
}

void TCustomChartElement::SetParentComponent(TComponent* Value) {
    // Only a panel that is also an axis panel is taken. Anything else, null included, leaves the
    // current chart as it was, so this cannot be used to detach an element.
    if (auto* panel = dynamic_cast<TCustomDiaPanel*>(Value); panel != nullptr && dynamic_cast<TCustomAxisPanel*>(panel))
        SetParentChart(panel);
}

TComponent* TCustomChartElement::GetParentComponent() const { return FParentChart; }

void TCustomChartElement::ReadState(TReader* Reader) {
    // The parent is set before the properties are read, so setters that run while reading already
    // find their chart.
    if (Reader->Parent() != nullptr) SetParentComponent(Reader->Parent());
    TComponent::ReadState(Reader);
}

TCustomAxisPanel* TCustomChartElement::Chart() const {
    // The cast is cached together with the parent it was made for. Comparing the two catches a
    // parent that was assigned straight to the field, as TChartSeries::SetParentChart does, and
    // the flag covers the first call, when both pointers may be null.
    if (!FAxisChartKnown || FChartOf != FParentChart) {
        FChartOf = FParentChart;
        FAxisChart = dynamic_cast<TCustomAxisPanel*>(FParentChart);
        FAxisChartKnown = true;
    }
    return FAxisChart;
}

// ---- TCustomChartSeries

void TCustomChartSeries::SetActive(bool Value) {
    // The base makes the same test, but it has to be made here too, or setting an unchanged value
    // would still broadcast. The cast below relies on the object really being a TChartSeries.
    if (FActive == Value) return;
    TCustomChartElement::SetActive(Value);
    if (auto* link = Chart()) link->BroadcastSeriesEvent(static_cast<TChartSeries*>(this), seChangeActive);
}

void TCustomChartSeries::SetTitle(const String& Value) {
    if (FTitle != Value) {
        FTitle = Value;
        Repaint();
    }
    // Unlike the change of Active, this goes out even when the title is the same; only the repaint
    // depends on a difference.
    if (auto* link = Chart()) link->BroadcastSeriesEvent(static_cast<TChartSeries*>(this), seChangeTitle);
}

void TCustomChartSeries::SetShowInLegend(bool Value) {
    if (FShowInLegend == Value) return;
    FShowInLegend = Value;
    Repaint();
}

void TCustomChartSeries::GalleryChanged3D(bool Value) {
    if (FParentChart != nullptr) FParentChart->SetView3D(Value);
}

void TCustomChartSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TCustomChartSeries*>(Source)) {
        // The fields are copied directly, not through the setters, so copying Active or the title
        // broadcasts nothing to the chart.
        FActive = s->FActive;
        Brush()->Assign(s->Brush());
        Pen()->Assign(s->Pen());
        SetTag(s->Tag());
        FShowInLegend = s->FShowInLegend;
        FTitle = s->FTitle;
        FStyle = s->FStyle;
        FIdentifier = s->FIdentifier;
        return;
    }
    TComponent::Assign(Source);
}

void TCustomChartSeries::DefineProperties(TFiler* Filer) {
    TComponent::DefineProperties(Filer);
    Filer->DefineProperty(
        "Identifier", [this](TReader* Reader) { FIdentifier = Reader->ReadString(); },
        [this](TWriter* Writer) { Writer->WriteString(FIdentifier); }, !FIdentifier.empty());
    // The style is streamed as an integer bit set, and only its low six bits pass in either
    // direction: a stored 0x47 is read as 0x07.
    Filer->DefineProperty(
        "Style", [this](TReader* Reader) { FStyle = TChartSeriesStyle::fromBits(Cardinal(Reader->ReadInteger()) & 0x3F); },
        [this](TWriter* Writer) { Writer->WriteInteger(Int64(FStyle.bits() & 0x3F)); }, !FStyle.empty());
}

// ---- TChartSeries: construction

TChartSeries::TChartSeries(TComponent* AOwner) : TCustomChartSeries(AOwner), FLinkedSeries(this) {
    StartDiaEngineUnit();
    // Other methods take positions 0 and 1 of FValuesList to be X and Y and start at 2 for further
    // lists, so these two are created first and in this order.
    FXValues = new TChartValueList(this, "X");
    // Because X is kept ascending, a new point need not land at the end. That is why Y, colour and
    // label go to the index the X list returns.
    FXValues->SetOrder(loAscending);
    FYValues = new TChartValueList(this, "Y");
    // The mandatory list holds the values and the other one their positions. SetHorizontal
    // exchanges the two roles.
    FNotMandatory = FXValues;
    FMandatory = FYValues;
    FMarks = std::make_unique<TSeriesMarks>(this);
    FValueFormat = DiaMsg_DefValueFormat;
    FPercentFormat = DiaMsg_DefPercentFormat;
    FRecalcOptions = {rOnDelete, rOnModify, rOnInsert, rOnClear};
}

TChartSeries::~TChartSeries() {
    Destroying();
    delete FFunction;
    FFunction = nullptr;
    RemoveAllLinkedSeries();
    // A source component owned by this series is deleted with it; one owned elsewhere is only told
    // to forget the series. Entries of another kind, such as plain series, are passed over.
    for (Integer t = 0; t < FDataSources.Count(); ++t) {
        auto* source = dynamic_cast<TDiaSeriesSource*>(FDataSources.Get(t));
        if (source != nullptr && source->Owner() == this) delete source;
        else if (source != nullptr) source->InternalSetSeries(nullptr);
    }
    // Series that take this one as their source forget it.
    while (FLinkedSeries.Count() > 0) {
        // Taking the last entry each time works only because RemoveLinkedSeries shortens the list;
        // otherwise the loop would not end.
        auto* linked = static_cast<TChartSeries*>(FLinkedSeries.Get(FLinkedSeries.Count() - 1));
        linked->FDataSources.Remove(this);
        RemoveLinkedSeries(linked);
    }
    // ClearLists and not Clear, so no handler or linked series is called from a half-destroyed
    // object.
    ClearLists();
    if (auto* link = Chart()) link->RemoveSeries(this);
}

void TChartSeries::Added() {
    // FColor stays clDefault and only FAutomaticColor is filled, so the series still counts as
    // having no colour of its own.
    if (TCustomAxisPanel* chart = Chart(); chart != nullptr && FColor == clDefault) {
        FAutomaticColor = chart->GetFreeSeriesColor(true, nullptr);
        chart->BroadcastSeriesEvent(this, seChangeColor);
    }
    ResolvePendingAxes();
    RecalcGetAxis();
    CheckDataSource();
}

void TChartSeries::Removed() {
    // The panel's cursor is put back only if it is still the one this series set; a cursor set by
    // something else is left alone.
    if (FParentChart != nullptr && FCursor != 0 && FParentChart->Cursor() == FCursor)
        FParentChart->SetCursor(FParentChart->SavedCursor);
    RemoveAllLinkedSeries();
    TCustomChartSeries::Removed();
    RecalcGetAxis();
}

void TChartSeries::SetParentChart(TCustomDiaPanel* Value) {
    if (FParentChart == Value) return;
    // The old chart must be left while FParentChart still points to it, since Chart() works from
    // that field. After the assignment the same call yields the new chart, or null when the series
    // is being detached.
    if (auto* link = Chart()) link->RemoveSeries(this);
    FParentChart = Value;
    ParentChartSet();
    FMarks->SetParent(Value);
    if (auto* link = Chart()) link->InternalAddSeries(this);
}

void TChartSeries::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
    TComponent::GetChildren(Proc, Root);
    if (FFunction != nullptr) Proc(FFunction);
}

// ---- adding

Integer TChartSeries::AddXY(double X, double Y, const String& Label, TColor Color) {
    // The point is pending in both lists before the handler is asked, so the handler can read it
    // there. If it refuses, -1 is returned and nothing has been inserted.
    FXValues->SetPendingValue(X);
    FYValues->SetPendingValue(Y);
    if (OnBeforeAdd && !OnBeforeAdd(this)) return -1;
    Integer index;
    if (FValuesList.Count() == 2 && FXValues->GoesLast(X)) {
        // A point after the others with an X and a Y alone, as most are: both appended.
        index = FXValues->AppendChartValue(X);
        FYValues->AppendChartValue(Y);
    } else {
        // X goes first because its order decides the index, and the other lists follow at that
        // index to stay parallel. With X holding 1, 2 and 4, a 3 gets index 2 in all of them.
        // Lists from 2 on take their pending values, which must be set before this call.
        index = FXValues->AddChartValue();
        FYValues->InsertChartValue(index, Y);
        for (Integer t = 2; t < FValuesList.Count(); ++t) {
            TChartValueList* list = FValuesList.Get(t);
            list->InsertChartValue(index, list->PendingValue());
        }
    }
    if (FColors != nullptr) {
        // Grown by a quarter, as the values are.
        if (FColors->size() == FColors->capacity()) FColors->reserve(FColors->size() + FColors->size() / 4 + 16);
        if (size_t(index) == FColors->size()) FColors->push_back(Color);
        else FColors->insert(FColors->begin() + index, Color);
    } else if (Color != clDefault) {
        // No colours are stored until a point brings one. Count() already includes the new point,
        // so a first colour on the fifth point makes four defaults and then inserts its own.
        FColors = std::make_unique<std::vector<TColor>>(size_t(Count() - 1), clDefault);
        // The colours take the room the values have.
        FColors->reserve(size_t(std::max(FXValues->Capacity(), Count())));
        FColors->insert(FColors->begin() + index, Color);
    }
    // Once one label exists, empty ones are stored too, or later labels would slide onto the wrong
    // points.
    if (!Label.empty() || FLabels.Count() > 0) FLabels.InsertLabel(index, Label);
    // Inside BeginUpdate and EndUpdate the notice is skipped, and the final EndUpdate refreshes
    // once for all points.
    if (!Updating()) NotifyNewValue(this, index);
    return index;
}

void TChartSeries::ReservePoints(Integer Count) {
    if (Count <= 0) return;
    // The parameter hides the method of the same name, hence the explicit this. The total covers
    // the points already there plus those announced.
    const Integer total = this->Count() + Count;
    for (Integer t = 0; t < FValuesList.Count(); ++t) FValuesList.Get(t)->Reserve(total);
    if (FColors != nullptr) FColors->reserve(size_t(total));
    FLabels.Reserve(total);
}

Integer TChartSeries::Add(double Value, const String& Label, TColor Color) {
    // The value goes to the mandatory list, and the number of points so far serves as the
    // position: 0, 1, 2 and so on. A horizontal series therefore counts along Y.
    if (FYMandatory) return AddXY(FXValues->Count(), Value, Label, Color);
    return AddXY(Value, FYValues->Count(), Label, Color);
}

Integer TChartSeries::AddX(double X, const String& Label, TColor Color) {
    return AddXY(X, FXValues->Count(), Label, Color);
}

Integer TChartSeries::AddY(double Y, const String& Label, TColor Color) {
    return AddXY(FXValues->Count(), Y, Label, Color);
}

// A null point takes a place in the lists like any other; the colour clNone is what sets it apart.
Integer TChartSeries::AddNull(const String& Label) { return Add(FDefaultNullValue, Label, clNone); }

Integer TChartSeries::AddNullXY(double X, double Y, const String& Label) { return AddXY(X, Y, Label, clNone); }

Integer TChartSeries::AddArray(const std::vector<double>& Values) {
    // Holding the notices back makes linked series rebuild once at the end instead of reacting to
    // each value.
    BeginUpdate();
    for (double v : Values) Add(v);
    EndUpdate();
    return Integer(Values.size());
}

Integer TChartSeries::AddArray(const std::vector<double>& XValues, const std::vector<double>& YValues) {
    // The shorter array decides: five X values with three Y values add three points.
    const size_t n = std::min(XValues.size(), YValues.size());
    BeginUpdate();
    for (size_t t = 0; t < n; ++t) AddXY(XValues[t], YValues[t]);
    EndUpdate();
    return Integer(n);
}

void TChartSeries::SetXValue(Integer Index, double Value) {
    FXValues->SetValue(Index, Value);
    Repaint();
}

void TChartSeries::SetYValue(Integer Index, double Value) {
    FYValues->SetValue(Index, Value);
    Repaint();
}

// ---- colours

TColor TChartSeries::InternalColor(Integer Index) const {
    // Here clDefault means that the point has no colour of its own. The colour list may be shorter
    // than the point list, so a missing entry gives the same answer.
    if (FColors == nullptr || Index < 0 || size_t(Index) >= FColors->size()) return clDefault;
    return (*FColors)[size_t(Index)];
}

TColor TChartSeries::GetValueColor(Integer ValueIndex) {
    // A listed colour wins, clNone included; then the series colour, unless each point is coloured
    // separately, when the index picks the default.
    const TColor own = InternalColor(ValueIndex);
    if (own != clDefault) return own;
    if (!FColorEachPoint) return SeriesColor();
    return GetDefaultColor(ValueIndex);
}

void TChartSeries::OwnValueColors(Integer First, Integer Count, TColor* Colours) {
    const std::size_t listed = FColors != nullptr ? FColors->size() : 0;
    const TColor shared = SeriesColor();
    // The quick loop needs the whole run to lie within the listed colours; a negative Count is
    // taken as zero here. The caller provides room for Count results.
    if (!FColorEachPoint && First >= 0 && size_t(First) + size_t(std::max<Integer>(Count, 0)) <= listed) {
        // Every point with a colour listed, none from the palette: a loop with no branch.
        const TColor* own = FColors->data() + First;
        for (Integer i = 0; i < Count; ++i) Colours[i] = own[i] != clDefault ? own[i] : shared;
        return;
    }
    for (Integer i = 0; i < Count; ++i) {
        const Integer index = First + i;
        // The order of choice matches GetValueColor. A negative index becomes huge as size_t and
        // so counts as unlisted.
        const TColor own = size_t(index) < listed ? (*FColors)[size_t(index)] : clDefault;
        Colours[i] = own != clDefault ? own : !FColorEachPoint ? shared : GetDefaultColor(index);
    }
}

void TChartSeries::SetValueColor(Integer Index, TColor Color) {
    if (FColors == nullptr) {
        // Setting the default on a series without listed colours changes nothing, so no list is
        // made for it.
        if (Color == clDefault) return;
        FColors = std::make_unique<std::vector<TColor>>(size_t(Count()), clDefault);
    }
    // A short list is stretched to reach the index: with three entries, index 7 makes it eight
    // long, the gap filled with clDefault.
    if (size_t(Index) >= FColors->size()) FColors->resize(size_t(Index) + 1, clDefault);
    (*FColors)[size_t(Index)] = Color;
    Repaint();
}

void TChartSeries::SetColorEachPoint(bool Value) {
    if (FColorEachPoint == Value) return;
    FColorEachPoint = Value;
    Repaint();
}

void TChartSeries::SetSeriesColor(TColor Color) {
    // Asking for the colour the series already shows automatically is ignored, which keeps it
    // automatic instead of fixing that colour in FColor.
    if (FColor == clDefault && Color == FAutomaticColor) return;
    if (FColor != Color) {
        FColor = Color;
        Repaint();
    }
    FAutomaticColor = FColor;
    if (auto* link = Chart()) link->BroadcastSeriesEvent(this, seChangeColor);
}

void TChartSeries::ChangeInternalColor(TColor Color) {
    // Setting the automatic colour first makes SetSeriesColor return at once while FColor is
    // clDefault: the colour changes, the series stays automatic and nothing is broadcast. A series
    // with its own colour takes the normal path.
    FAutomaticColor = Color;
    SetSeriesColor(Color);
}

void TChartSeries::ColorRange(TChartValueList* ValueList, double FromValue, double ToValue, TColor Color) {
    for (Integer t = 0; t < Count(); ++t) {
        const double v = ValueList->Value(t);
        // Both limits belong to the range. Null points are skipped, as a new colour would
        // overwrite the clNone that AddNull gave them.
        if (v >= FromValue && v <= ToValue && !IsNull(t)) SetValueColor(t, Color);
    }
    Repaint();
}

void TChartSeries::SetValueFormat(const String& Value) {
    if (FValueFormat == Value) return;
    FValueFormat = Value;
    Repaint();
}

void TChartSeries::SetPercentFormat(const String& Value) {
    if (FPercentFormat == Value) return;
    FPercentFormat = Value;
    Repaint();
}

TChartValueList* TChartSeries::GetYValueList(const String& Name) {
    for (Integer t = 2; t < FValuesList.Count(); ++t)
        if (SameText(FValuesList.Get(t)->Name(), Name)) return FValuesList.Get(t);
    // An unknown name, and also that of the X or Y list, falls back to the mandatory list, so
    // callers need not test for null.
    return FMandatory;
}

bool TChartSeries::CalcSelectionPos(Integer ValueIndex, Integer& X, Integer& Y) {
    X = CalcXPos(ValueIndex);
    Y = CalcYPos(ValueIndex);
    return true;
}

// ---- removing

void TChartSeries::Delete(Integer ValueIndex) {
    if (ValueIndex >= Count()) throw ChartException(Format(DiaMsg_SeriesDelete, ValueIndex, Count() - 1));
    // The value lists run in parallel and all lose the same index. Colours, labels and marks may
    // be shorter, so each is tested before its entry is removed.
    for (Integer t = 0; t < FValuesList.Count(); ++t) FValuesList.Get(t)->Delete(ValueIndex);
    if (FColors != nullptr && size_t(ValueIndex) < FColors->size()) FColors->erase(FColors->begin() + ValueIndex);
    if (ValueIndex < FLabels.Count()) FLabels.DeleteLabel(ValueIndex);
    if (ValueIndex < FMarks->Positions().Count()) FMarks->Positions().Delete(ValueIndex);
    if (ValueIndex < FMarks->Items().Count()) FMarks->Items().Delete(ValueIndex);
    // Linked series are told only after the lists agree again, as they may read this series in
    // response.
    NotifyValue(veDelete, ValueIndex);
    if (FActive) Repaint();
}

void TChartSeries::Delete(Integer Start, Integer Quantity, bool RemoveGap) {
    if (Quantity <= 0) throw EAssertionFailed("Quantity of data points to delete must be greater than zero.");
    if (Start >= Count()) return;
    // This is checked before anything is removed. With ten points, start 8 and quantity 2 end at
    // index 9 and pass; quantity 3 would reach 10 and throws.
    if (Start + Quantity - 1 >= Count()) throw EAssertionFailed("Quantity of data to delete must be less than Count.");
    for (Integer t = 0; t < FValuesList.Count(); ++t) FValuesList.Get(t)->Delete(Start, Quantity);
    auto cut = [&](Integer size, auto erase) {
        // Going from the end down keeps the remaining indexes valid. The size limits a short list:
        // start 2, quantity 4 and five entries remove 4, 3 and 2.
        for (Integer t = std::min(Start + Quantity, size) - 1; t >= Start; --t) erase(t);
    };
    if (FColors != nullptr) {
        const Integer end = std::min<Integer>(Start + Quantity, Integer(FColors->size()));
        if (end > Start) FColors->erase(FColors->begin() + Start, FColors->begin() + end);
        // An emptied list is dropped, so AddXY stores no colours again until a point needs one.
        if (FColors->empty()) FColors.reset();
    }
    cut(FLabels.Count(), [this](Integer t) { FLabels.DeleteLabel(t); });
    cut(FMarks->Positions().Count(), [this](Integer t) { FMarks->Positions().Delete(t); });
    cut(FMarks->Items().Count(), [this](Integer t) { FMarks->Items().Delete(t); });
    // A range has no single index, so linked series receive -1.
    NotifyValue(veDelete, -1);
    if (FActive) Repaint();
    if (RemoveGap) FNotMandatory->FillSequence();
}

void TChartSeries::ClearLists() {
    for (Integer t = 0; t < FValuesList.Count(); ++t) FValuesList.Get(t)->ClearValues();
    FColors.reset();
    FLabels.Clear();
    if (FMarks != nullptr) FMarks->Clear();
}

void TChartSeries::Clear() {
    FFirstVisibleIndex = -1;
    FLastVisibleIndex = -1;
    ClearLists();
    // The handler and then the linked series are called once the lists are already empty.
    if (OnClearValues) OnClearValues(this);
    NotifyValue(veClear, 0);
    if (FFunction != nullptr) FFunction->Clear();
    // A chart that is being destroyed is not asked to repaint.
    if (FActive && (FParentChart == nullptr || !FParentChart->ComponentState().contains(csDestroying))) Repaint();
}

// ---- notifying

void TChartSeries::EndUpdate() {
    // A surplus EndUpdate is ignored. When updates are nested, only the call that brings the
    // counter to zero refreshes.
    if (FUpdating <= 0) return;
    if (--FUpdating == 0) RefreshSeries();
}

void TChartSeries::RefreshSeries() {
    // Notices dropped during the update are made up for here: a refresh makes linked series
    // rebuild from this one, and then the chart is told.
    NotifyValue(veRefresh, 0);
    if (auto* link = Chart()) link->BroadcastSeriesEvent(this, seDataChanged);
}

namespace {
// The handler and the linked series told of a value added (only linked series hear of it).
[[gnu::noinline]] void TellOfNewValue(TChartSeries& Series, TChartSeries* Sender, Integer ValueIndex) {
    if (Series.OnAfterAdd) Series.OnAfterAdd(Sender, ValueIndex);
    if (Series.LinkedSeries().Count() > 0) Series.NotifyValue(veAdd, ValueIndex);
}
}  // namespace

void TChartSeries::NotifyNewValue(TChartSeries* Sender, Integer ValueIndex) {
    // Only a chart is repainted. A series with no handler and no linked series, as most
    // are, goes straight to that, with nothing held across a call.
    if (OnAfterAdd || FLinkedSeries.Count() > 0) [[unlikely]]
        TellOfNewValue(*this, Sender, ValueIndex);
    if (FActive && FParentChart != nullptr) Repaint();
}

void TChartSeries::NotifyValue(TValueEvent ValueEvent, Integer ValueIndex) {
    // Notices are dropped here, not queued; the refresh at the end of the update replaces them.
    if (Updating()) return;
    for (Integer t = 0; t < FLinkedSeries.Count(); ++t) {
        auto* linked = static_cast<TChartSeries*>(FLinkedSeries.Get(t));
        // The receiving series' options decide what it reacts to, not those of the series that
        // changed.
        const TSeriesRecalcOptions options = linked->FRecalcOptions;
        switch (ValueEvent) {
        case veClear:
            if (options.contains(rOnClear)) linked->Clear();
            break;
        case veAdd:
            // A series with a function takes no single points, because its values are calculated
            // from the source by AddValues.
            if (options.contains(rOnInsert) && linked->FFunction == nullptr) linked->AddedValue(this, ValueIndex);
            break;
        case veDelete:
            if (options.contains(rOnDelete) && linked->FFunction == nullptr) linked->DeletedValue(this, ValueIndex);
            break;
        case veModify:
            // No change to a single point is passed on; the linked series is rebuilt as a whole.
            if (options.contains(rOnModify)) linked->AddValues(this);
            break;
        case veRefresh:
            // A refresh is followed whatever the options say.
            linked->AddValues(this);
            break;
        }
    }
}

// ---- order

void TChartSeries::SwapValueIndex(Integer A, Integer B) {
    for (Integer t = 0; t < FValuesList.Count(); ++t) {
        FValuesList.Get(t)->Exchange(A, B);
        NotifyValue(veModify, A);
    }
    if (FColors != nullptr) {
        const size_t need = size_t(std::max(A, B)) + 1;
        // Both places must exist before the swap: with three colours, swapping points 1 and 6
        // first stretches the list to seven. Labels are filled up in the same way.
        if (FColors->size() < need) FColors->resize(need, clDefault);
        std::swap((*FColors)[size_t(A)], (*FColors)[size_t(B)]);
    }
    if (FLabels.Count() > 0) {
        while (FLabels.Count() <= std::max(A, B)) FLabels.InsertLabel(FLabels.Count(), "");
        FLabels.Exchange(A, B);
    }
}

void TChartSeries::CheckOrder() {
    if (FMandatory->Order() == loNone) return;
    FMandatory->Sort();
    // The positions are renumbered to follow the sorted values, unless they come from a named
    // source and are data in their own right.
    if (FNotMandatory->ValueSource().empty()) FNotMandatory->FillSequence();
    Repaint();
}

void TChartSeries::SetHorizontal() {
    // Only the roles change. Points already stored keep their X and Y, while later calls to Add
    // put the value in X.
    FMandatory = FXValues;
    FNotMandatory = FYValues;
    FYMandatory = false;
}

// ---- copying and source points

void TChartSeries::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TChartSeries*>(Source);
    if (s == nullptr) {
        TCustomChartSeries::Assign(Source);
        return;
    }
    TCustomChartSeries::Assign(Source);
    AssignFormat(s);
    AdoptFunction(s);
    FHasOwnData = s->FHasOwnData;
    // A contour series' copies always carry the points.
    const bool contour = Owner() != nullptr && ClassNameOf(typeid(*Owner())) == "TContourSeries";
    // Points are copied when the source has no data source or holds data of its own. Otherwise the
    // copy is attached to the same data sources and gets its points from them.
    if (contour || s->FDataSources.Count() == 0 || s->FHasOwnData) {
        // While the source is being designed, points that are not its own are left out, except for
        // a contour series.
        if (contour || s->FHasOwnData || !s->ComponentState().contains(csDesigning)) {
            BeginUpdate();
            Clear();
            for (Integer t = 0; t < s->Count(); ++t) AddedValue(s, t);
            EndUpdate();
        }
    } else {
        for (Integer t = 0; t < s->FDataSources.Count(); ++t) InternalSetDataSource(s->FDataSources.Get(t), false);
    }
    CheckDataSource();
}

void TChartSeries::AssignFormat(TChartSeries* Source) {
    SetDataSource(nullptr);
    // Between a vertical and a horizontal series the list settings cross over, so those of the
    // source's value list reach the value list here.
    const bool crossed = FYMandatory != Source->FYMandatory;
    FXValues->Assign(crossed ? Source->FYValues : Source->FXValues);
    FYValues->Assign(crossed ? Source->FXValues : Source->FYValues);
    FLabelsSource = Source->FLabelsSource;
    FColorSource = Source->FColorSource;
    // Only the further lists that both series have are matched, by position.
    const Integer lists = std::min(FValuesList.Count(), Source->FValuesList.Count());
    for (Integer t = 2; t < lists; ++t) FValuesList.Get(t)->Assign(Source->FValuesList.Get(t));
    FMarks->Assign(Source->FMarks.get());
    FColor = Source->FColor;
    FAutomaticColor = Source->FAutomaticColor;
    FColorEachPoint = Source->FColorEachPoint;
    FValueFormat = Source->FValueFormat;
    FPercentFormat = Source->FPercentFormat;
    FHorizAxis = Source->FHorizAxis;
    FVertAxis = Source->FVertAxis;
    FCustomHorizAxis = Source->FCustomHorizAxis;
    FCustomVertAxis = Source->FCustomVertAxis;
    FRecalcOptions = Source->FRecalcOptions;
    FCursor = Source->FCursor;
    FDepth = Source->FDepth;
    // The axis fields were written past their setters, so the axes in use have to be worked out
    // again here.
    RecalcGetAxis();
}

void TChartSeries::AdoptFunction(TChartSeries* Source) {
    if (FFunction != nullptr || Source->FFunction == nullptr) return;
    // A function of the source's class, made through the class registry as streaming makes it.
    TPersistentClass functionClass = GetClass(Source->FFunction->ClassName());
    // A class that is not registered, or cannot be created, leaves the series without a function
    // and raises no error.
    if (functionClass == nullptr || !functionClass->CanCreate()) return;
    auto* copy = dynamic_cast<TDiaFunction*>(functionClass->Create(Owner()));
    if (copy == nullptr) return;
    copy->Assign(Source->FFunction);
    // The function is attached only after its settings are copied, so the series never works with
    // a half-configured one.
    SetFunction(copy);
}

void TChartSeries::ReplaceList(TChartValueList* OldList, TChartValueList* NewList) {
    const Integer fresh = FValuesList.IndexOf(NewList);
    // The new list may already be registered at a place of its own. It is taken out there first,
    // so that it ends up only in the old list's position and the fixed places of X and Y hold.
    if (fresh != -1) FValuesList.Delete(fresh);
    const Integer index = FValuesList.IndexOf(OldList);
    if (index == -1) return;
    NewList->SetName(OldList->Name());
    FValuesList.SetItems(index, NewList);
    // The role pointers must move before the old list is deleted, or they would dangle; one list
    // can fill two roles, such as Y and mandatory. This method takes over the old list and frees
    // it.
    for (TChartValueList** use : {&FXValues, &FYValues, &FMandatory, &FNotMandatory})
        if (*use == OldList) *use = NewList;
    delete OldList;
}

void TChartSeries::AddValues(TChartSeries* Source) {
    BeginUpdate();
    // The old points go first, so a source that is not valid for this series leaves it empty.
    Clear();
    if (FFunction != nullptr) {
        FXValues->SetDateTime(Source->FXValues->DateTime());
        FYValues->SetDateTime(Source->FYValues->DateTime());
        FFunction->AddPoints(Source);
    } else if (IsValidSourceOf(Source)) {
        for (Integer t = 0; t < Source->Count(); ++t) AddedValue(Source, t);
    }
    EndUpdate();
}

Integer TChartSeries::AddChartValue(TChartSeries* Source, Integer ValueIndex) {
    double x = Source->FXValues->Value(ValueIndex), y = Source->FYValues->Value(ValueIndex);
    // When one series is horizontal and the other is not, the coordinates trade places: the source
    // point (3, 50) arrives as (50, 3).
    if (FYMandatory != Source->FYMandatory) std::swap(x, y);
    const Integer index = FXValues->AddChartValue(x);
    FYValues->InsertChartValue(index, y);
    // Further lists that the source lacks get 0, which keeps them as long as the X list.
    for (Integer t = 2; t < FValuesList.Count(); ++t)
        FValuesList.Get(t)->InsertChartValue(
            index, t < Source->FValuesList.Count() ? Source->FValuesList.Get(t)->Value(ValueIndex) : 0);
    return index;
}

void TChartSeries::AddedValue(TChartSeries* Source, Integer ValueIndex) {
    const Integer index = AddChartValue(Source, ValueIndex);
    // A default entry is inserted to keep the colours in line with the points; the source's colour
    // then replaces it if there is one.
    if (FColors != nullptr) FColors->insert(FColors->begin() + index, clDefault);
    if (Source->FColors != nullptr && size_t(ValueIndex) < Source->FColors->size())
        SetValueColor(index, (*Source->FColors)[size_t(ValueIndex)]);
    if (Source->FLabels.Count() > 0) {
        while (FLabels.Count() < index) FLabels.InsertLabel(FLabels.Count(), "");
        // The empty labels added above make sure that this one lands at the point's own index.
        FLabels.InsertLabel(index, Source->XLabel(ValueIndex));
    }
    if (!Updating()) NotifyNewValue(this, index);
}

void TChartSeries::SortByLabels(TChartListOrder Order) {
    if (Order == loNone) return;
    // The sort works on indexes, and SwapValueIndex moves the whole point, colour and label
    // included. Descending order just reverses the sign of the comparison.
    DiaSort(
        0, Count() - 1,
        [this, Order](Integer A, Integer B) {
            const int c = XLabel(A).compare(XLabel(B));
            const Integer r = c < 0 ? -1 : c > 0 ? 1 : 0;
            return Order == loDescending ? -r : r;
        },
        [this](Integer A, Integer B) { SwapValueIndex(A, B); });
    // The positions moved along with the points, so they are numbered anew to follow the label
    // order.
    FNotMandatory->FillSequence();
    Repaint();
}

bool TChartSeries::SameClass(TChartSeries* Series) const {
    // Classes are compared exactly: the platform answers class identity, not descent.
    return Series != nullptr && typeid(*this) == typeid(*Series);
}

bool TChartSeries::CanAddRandomPoints() const {
    return DiaRandomAtRunTime || ComponentState().contains(csDesigning);
}

// ---- drawing settings

void TChartSeries::SetDepth(Integer Value) {
    if (FDepth == Value) return;
    FDepth = Value;
    Repaint();
}

void TChartSeries::SetZOrder(Integer Value) {
    if (FZOrder != Value) {
        FZOrder = Value;
        Repaint();
    }
    // Here -1 gives an actual order of 0, and other values are used as they stand. This runs even
    // when the value is unchanged, so the actual order is reset each time.
    FActualZOrder = Value == -1 ? 0 : Value;
}

void TChartSeries::SetHorizAxis(THorizAxis Value) {
    if (FHorizAxis == Value) return;
    FHorizAxis = Value;
    // Choosing a standard axis drops the custom one. While loading it is kept, as it may have been
    // read before this property.
    if (Value != aCustomHorizAxis && !ComponentState().contains(csLoading)) FCustomHorizAxis = nullptr;
    RecalcGetAxis();
    Repaint();
}

void TChartSeries::SetVertAxis(TVertAxis Value) {
    if (FVertAxis == Value) return;
    FVertAxis = Value;
    // The same rule as for the horizontal axis: the custom axis is let go only outside loading.
    if (Value != aCustomVertAxis && !ComponentState().contains(csLoading)) FCustomVertAxis = nullptr;
    RecalcGetAxis();
    Repaint();
}

// The series' "Data" stream, its data sources and function, and its sample points.
#include <cstring>

#include "charts/DiaAxisPanel.h"
#include "charts/DiaFunction.h"
#include "charts/DiaSeries.h"
#include "charts/canvas/Diaconst.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"

// ---- the "Data" stream

namespace {

// Writes the low byte first by shifting, so the stream does not depend on the machine's byte
// order: 258 goes out as 2, 1, 0, 0.
void SeriesPutInt(TStream* Stream, Integer Value) {
    const Cardinal v = Cardinal(Value);
    const Byte b[4] = {Byte(v), Byte(v >> 8), Byte(v >> 16), Byte(v >> 24)};
    Stream->WriteBuffer(b, 4);
}

Integer SeriesGetInt(TStream* Stream) {
    Byte b[4];
    Stream->ReadBuffer(b, 4);
    // Each byte is widened to Cardinal before its shift, so the top byte never moves into the sign
    // bit of a signed int.
    return Integer(Cardinal(b[0]) | Cardinal(b[1]) << 8 | Cardinal(b[2]) << 16 | Cardinal(b[3]) << 24);
}

void SeriesPutDouble(TStream* Stream, double Value) {
    std::uint64_t bits;
    // The bit pattern is copied as it stands, so a value reads back exactly, with no rounding
    // through text.
    std::memcpy(&bits, &Value, 8);
    Byte b[8];
    for (int t = 0; t < 8; ++t) b[t] = Byte(bits >> (8 * t));
    Stream->WriteBuffer(b, 8);
}

double SeriesGetDouble(TStream* Stream) {
    Byte b[8];
    Stream->ReadBuffer(b, 8);
    std::uint64_t bits = 0;
    for (int t = 0; t < 8; ++t) bits |= std::uint64_t(b[t]) << (8 * t);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

void SeriesPutBool(TStream* Stream, bool Value) {
    const Byte b = Value ? 1 : 0;
    Stream->WriteBuffer(&b, 1);
}

bool SeriesGetBool(TStream* Stream) {
    Byte b;
    Stream->ReadBuffer(&b, 1);
    return b != 0;
}

} // namespace

// Tells whether the non-mandatory values must be stored. Positions 0, 1, 2 return false because
// ReadData can rebuild them from the point index; 0, 1, 5 return true.
bool TChartSeries::HasNoMandatoryValues() {
    const Integer count = Count();
    if (!FUseNotMandatory || count == 0) return false;
    if (FNotMandatory->Value(0) != 0 || FNotMandatory->Value(count - 1) != count - 1) return true;
    // The two ends were compared above, and this walk covers at most the first 10001 points, which
    // bounds the cost for long series.
    const Integer last = std::min(10000, count - 1);
    for (Integer t = 0; t <= last; ++t)
        if (FNotMandatory->Value(t) != t) return true;
    return false;
}

bool TChartSeries::HasColors() {
    if (FColors == nullptr || Count() == 0) return false;
    const Integer last = std::min(10000, Count() - 1);
    for (Integer t = 0; t <= last; ++t) {
        // A point in the series colour or the default colour needs no colour of its own in the
        // stream.
        const TColor c = InternalColor(t);
        if (c != clDefault && c != SeriesColor()) return true;
    }
    return false;
}

bool TChartSeries::HasLabels() {
    if (FLabels.Count() == 0 || Count() == 0) return false;
    // At most the first 101 labels are looked at.
    const Integer last = std::min(100, Count() - 1);
    for (Integer t = 0; t <= last; ++t)
        if (!XLabel(t).empty()) return true;
    return false;
}

// The flags found here settle the layout of every point in the stream, so a field is stored either
// for all points or for none.
TDiaFormatFlags TChartSeries::SeriesGuessContents() {
    TDiaFormatFlags flags;
    if (HasNoMandatoryValues()) flags.include(tfNoMandatory);
    if (HasColors()) flags.include(tfColor);
    if (HasLabels()) flags.include(tfLabel);
    if (FMarks->Positions().ExistCustom()) flags.include(tfMarkPosition);
    return flags;
}

// Writes one flag byte, the point count and then the points one after another. The order of fields
// within a point must stay in step with ReadData, since nothing in the stream marks where a field
// begins.
void TChartSeries::WriteData(TStream* Stream) {
    const TDiaFormatFlags flags = SeriesGuessContents();
    const Byte flagByte = Byte(flags.bits());
    Stream->WriteBuffer(&flagByte, 1);
    const Integer count = Count();
    SeriesPutInt(Stream, count);
    for (Integer t = 0; t < count; ++t) {
        if (flags.contains(tfNoMandatory)) SeriesPutDouble(Stream, FNotMandatory->Value(t));
        SeriesPutDouble(Stream, FMandatory->Value(t));
        if (flags.contains(tfColor)) SeriesPutInt(Stream, Integer(InternalColor(t)));
        if (flags.contains(tfLabel)) {
            // A longer label is cut to what its length byte can say, so it reads back as written.
            const String label = XLabel(t);
            const Byte size = Byte(std::min<size_t>(label.size(), 255));
            Stream->WriteBuffer(&size, 1);
            if (size > 0) Stream->WriteBuffer(label.data(), size);
        }
        // The first two lists are already covered by the pair of values above, so the extra lists
        // start at 2.
        for (Integer v = 2; v < FValuesList.Count(); ++v) SeriesPutDouble(Stream, FValuesList.Get(v)->Value(t));
        if (flags.contains(tfMarkPosition)) {
            const TSeriesMarkPosition& p = *FMarks->Positions().Ensure(t);
            SeriesPutInt(Stream, p.ArrowStart.X);
            SeriesPutInt(Stream, p.ArrowStart.Y);
            SeriesPutBool(Stream, p.ArrowFixed);
            SeriesPutInt(Stream, p.ArrowEnd.X);
            SeriesPutInt(Stream, p.ArrowEnd.Y);
            SeriesPutBool(Stream, p.IsCustom);
            SeriesPutInt(Stream, p.BoxHeight);
            SeriesPutInt(Stream, p.BoxTopLeft.X);
            SeriesPutInt(Stream, p.BoxTopLeft.Y);
            SeriesPutInt(Stream, p.BoxWidth);
        }
    }
}

void TChartSeries::ReadData(TStream* Stream) {
    Clear();
    Byte flagByte;
    Stream->ReadBuffer(&flagByte, 1);
    // Only the low four bits of the flag byte are taken as flags; the rest are ignored.
    const TDiaFormatFlags flags = TDiaFormatFlags::fromBits(flagByte & 0x0F);
    const Integer count = SeriesGetInt(Stream);
    if (count < 0) throw EReadError("Negative point count in series data");
    // Points are added as they are read, so a count the data cannot back fails on the
    // missing bytes instead of reserving room for it first.
    BeginUpdate();
    try {
        for (Integer t = 0; t < count; ++t) {
            // Without stored positions the index serves as the position, which is the case
            // HasNoMandatoryValues leaves out.
            const double first = flags.contains(tfNoMandatory) ? SeriesGetDouble(Stream) : double(t);
            const double second = SeriesGetDouble(Stream);
            double x = first, y = second;
            // The stream holds the non-mandatory value first, so for a series whose mandatory
            // values are X the pair is exchanged before it reaches AddXY.
            if (!FYMandatory) std::swap(x, y);
            const TColor colour = flags.contains(tfColor) ? TColor(SeriesGetInt(Stream)) : clDefault;
            String label;
            if (flags.contains(tfLabel)) {
                Byte size;
                Stream->ReadBuffer(&size, 1);
                // The string must have its full size before the bytes are read straight into its
                // buffer.
                label.resize(size);
                if (size > 0) Stream->ReadBuffer(label.data(), size);
            }
            // The extra values come before the mark position in the stream, so they are read here
            // and left pending on their lists ahead of AddXY.
            for (Integer v = 2; v < FValuesList.Count(); ++v) FValuesList.Get(v)->SetPendingValue(SeriesGetDouble(Stream));
            AddXY(x, y, label, colour);
            if (flags.contains(tfMarkPosition)) {
                TSeriesMarkPosition p;
                p.ArrowStart.X = SeriesGetInt(Stream);
                p.ArrowStart.Y = SeriesGetInt(Stream);
                p.ArrowFixed = SeriesGetBool(Stream);
                p.ArrowEnd.X = SeriesGetInt(Stream);
                p.ArrowEnd.Y = SeriesGetInt(Stream);
                p.IsCustom = SeriesGetBool(Stream);
                p.BoxHeight = SeriesGetInt(Stream);
                p.BoxTopLeft.X = SeriesGetInt(Stream);
                p.BoxTopLeft.Y = SeriesGetInt(Stream);
                p.BoxWidth = SeriesGetInt(Stream);
                *FMarks->Positions().Ensure(FMarks->Positions().Count()) = p;
            }
        }
    } catch (...) {
        // A damaged stream leaves no half-read points behind.
        ClearLists();
        FUpdating = 0;
        throw;
    }
    EndUpdate();
    // Points that came from the stream count as the series' own, so DefineProperties will write
    // them out again.
    FHasOwnData = true;
}

void TChartSeries::DefineProperties(TFiler* Filer) {
    TCustomChartSeries::DefineProperties(Filer);
    // FAlwaysStore wins over FNeverStore; otherwise points are stored only if they are the series'
    // own rather than taken from a source, a function or samples.
    Filer->DefineBinaryProperty(
        "Data", [this](TStream* Stream) { ReadData(Stream); }, [this](TStream* Stream) { WriteData(Stream); },
        FAlwaysStore || (FHasOwnData && !FNeverStore));
    Filer->DefineProperty(
        "DataSources", [this](TReader* Reader) { ReadDataSources(Reader); },
        [this](TWriter* Writer) { WriteDataSources(Writer); }, FDataSources.Count() > 1);
    TCustomAxisPanel* chart = Chart();
    // Custom axes are stored by their place in the chart's list. An axis the chart does not hold
    // gives -1, and the conditions below then leave the property out.
    auto axisIndex = [chart](TChartAxis* Axis) {
        for (Integer t = 0; chart != nullptr && t < chart->CustomAxes()->Count(); ++t)
            if (chart->CustomAxes()->Get(t) == Axis) return t;
        return Integer(-1);
    };
    Filer->DefineProperty(
        "CustomHorizAxis", [this](TReader* Reader) { ReadCustomAxis(Reader, true); },
        [this, axisIndex](TWriter* Writer) { Writer->WriteInteger(axisIndex(FCustomHorizAxis)); },
        FCustomHorizAxis != nullptr && axisIndex(FCustomHorizAxis) >= 0);
    Filer->DefineProperty(
        "CustomVertAxis", [this](TReader* Reader) { ReadCustomAxis(Reader, false); },
        [this, axisIndex](TWriter* Writer) { Writer->WriteInteger(axisIndex(FCustomVertAxis)); },
        FCustomVertAxis != nullptr && axisIndex(FCustomVertAxis) >= 0);
}

// The index is kept as pending because the series may have no chart yet. It is tried at once and
// again from Loaded.
void TChartSeries::ReadCustomAxis(TReader* Reader, bool Horizontal) {
    (Horizontal ? FPendingHorizAxis : FPendingVertAxis) = Integer(Reader->ReadInteger());
    ResolvePendingAxes();
}

void TChartSeries::ResolvePendingAxes() {
    TCustomAxisPanel* chart = Chart();
    if (chart == nullptr) return;
    // An index the chart's custom axes do not reach is dropped.
    auto find = [chart](Integer& Pending) {
        TChartAxis* axis = Pending >= 0 && Pending < chart->CustomAxes()->Count() ? chart->CustomAxes()->Get(Pending)
                                                                                   : nullptr;
        // The pending index is cleared whether or not an axis was found, so each one is used only
        // once.
        Pending = -1;
        return axis;
    };
    if (FPendingHorizAxis >= 0)
        if (TChartAxis* axis = find(FPendingHorizAxis)) SetCustomHorizAxis(axis);
    if (FPendingVertAxis >= 0)
        if (TChartAxis* axis = find(FPendingVertAxis)) SetCustomVertAxis(axis);
}

// Only the names are kept here, because the components they refer to may not have been read yet.
// Loaded turns them into sources.
void TChartSeries::ReadDataSources(TReader* Reader) {
    FTempDataSources = std::make_unique<TStringList>();
    Reader->ReadListBegin();
    while (!Reader->EndOfList()) FTempDataSources->Add(Reader->ReadString());
    Reader->ReadListEnd();
}

void TChartSeries::WriteDataSources(TWriter* Writer) {
    Writer->WriteListBegin();
    for (Integer t = 0; t < FDataSources.Count(); ++t) Writer->WriteString(FDataSources.Get(t)->Name());
    Writer->WriteListEnd();
}

void TChartSeries::Loaded() {
    TComponent::Loaded();
    if (FTempDataSources != nullptr) {
        // The names are moved into a local first, so the member is already empty while the sources
        // are being set and a second call finds nothing to do.
        std::unique_ptr<TStringList> names = std::move(FTempDataSources);
        for (Integer t = 0; t < names->Count(); ++t)
            if (TComponent* source = Owner() != nullptr ? Owner()->FindComponent(names->Strings(t)) : nullptr)
                InternalSetDataSource(source, false);
    }
    // Axes are settled before the data sources are checked. Names that the owner could not find
    // have simply been skipped.
    ResolvePendingAxes();
    CheckDataSource();
}

// Lets go of the function without deleting it, unlike SetFunction, so the function stays alive for
// whoever holds it next.
void TChartSeries::ForgetFunction(TDiaFunction* Value) {
    if (FFunction != Value) return;
    Value->RemoveFreeNotification(this);
    FFunction = nullptr;
}

void TChartSeries::SetColorSource(const String& Value) {
    if (FColorSource == Value) return;
    FColorSource = Value;
    CheckDataSource();
}

void TChartSeries::SetLabelsSource(const String& Value) {
    if (FLabelsSource == Value) return;
    FLabelsSource = Value;
    CheckDataSource();
}

// ---- data sources

Integer TDataSourcesList::IndexOf(TComponent* Component) const {
    for (size_t t = 0; t < FItems.size(); ++t)
        if (FItems[t] == Component) return Integer(t);
    return -1;
}

// Goes through the series so that the source is checked and linked; InheritedAdd is the plain way
// into the list.
void TDataSourcesList::Add(TComponent* Component) { FSeries->InternalSetDataSource(Component, false); }

// Each source series holds a back link to this one, which has to go before the entries are
// dropped. Points that came from the sources are cleared too, but the series' own points stay.
void TDataSourcesList::Clear() {
    for (TComponent* c : FItems)
        if (auto* s = dynamic_cast<TChartSeries*>(c)) s->RemoveLinkedSeries(FSeries);
    FItems.clear();
    if (!FSeries->HasOwnData()) FSeries->Clear();
}

// Takes out the entry alone, leaving back links and points as they are, and does nothing if the
// component is not listed.
void TDataSourcesList::Remove(TComponent* Component) {
    const Integer index = IndexOf(Component);
    if (index >= 0) FItems.erase(FItems.begin() + index);
}

// Index must be within the list. The entry is erased first because InternalRemoveDataSource
// empties the whole list when it is handed the component DataSource() returns.
void TDataSourcesList::Delete(Integer Index) {
    TComponent* entry = FItems[size_t(Index)];
    FItems.erase(FItems.begin() + Index);
    FSeries->InternalRemoveDataSource(entry);
}

bool TChartSeries::IsValidDataSource(TComponent* Component) {
    auto* series = dynamic_cast<TChartSeries*>(Component);
    return series != nullptr && series != this && IsValidSeriesSource(series);
}

// A new source replaces the current ones, while null removes the current source if there is one.
void TChartSeries::SetDataSource(TComponent* Value) {
    if (Value != nullptr) InternalSetDataSource(Value, true);
    else if (TComponent* current = DataSource()) InternalRemoveDataSource(current);
}

void TChartSeries::InternalSetDataSource(TComponent* Component, bool ClearList) {
    // With a chart, the chart decides what is a valid source. Without one, only a series accepted
    // by IsValidDataSource or a TDiaSeriesSource will do.
    if (auto* link = Chart()) {
        if (Component == this || !link->IsValidDataSource(this, Component))
            throw ChartException(Format(DiaMsg_SeriesInvDataSource,
                                        Component->Name().empty() ? Component->ClassName() : Component->Name()));
    } else if (!IsValidDataSource(Component) && dynamic_cast<TDiaSeriesSource*>(Component) == nullptr) {
        throw ChartException(DiaMsg_SeriesSetDataSource);
    }
    if (FDataSources.IndexOf(Component) >= 0) return;
    if (auto* series = dynamic_cast<TChartSeries*>(Component); series != nullptr && Chart() != nullptr)
        Chart()->CheckOtherSeries(this, series);
    // The list is cleared only after the checks above, so a refused source leaves the old ones in
    // place. While loading nothing is cleared, so that several sources can gather.
    if (ClearList && !ComponentState().contains(csLoading)) FDataSources.Clear();
    InternalAddDataSource(Component);
    CheckDataSource();
}

void TChartSeries::InternalAddDataSource(TComponent* Component) {
    FDataSources.InheritedAdd(Component);
    // From now on the points belong to the source, so they are no longer stored as the series' own
    // data.
    FHasOwnData = false;
    if (auto* series = dynamic_cast<TChartSeries*>(Component)) {
        // A source series remembers its dependants in its linked list; other components are
        // watched through free notification instead.
        series->AddLinkedSeries(this);
        return;
    }
    Component->FreeNotification(this);
    if (auto* source = dynamic_cast<TDiaSeriesSource*>(Component)) {
        TChartSeries* old = source->Series();
        if (old == this) return;
        const bool wasActive = source->Active();
        // A source is closed while it changes series and opened again only if it was active
        // before.
        source->Close();
        if (old != nullptr) {
            old->FDataSources.Remove(source);
            // If the previous series owned the source, ownership moves along with it, so deleting
            // that series does not take the source away from this one.
            if (source->Owner() == old) {
                old->RemoveComponent(source);
                InsertComponent(source);
            }
        }
        source->InternalSetSeries(this);
        if (wasActive) source->Open();
    }
}

void TChartSeries::InternalRemoveDataSource(TComponent* Component) {
    if (ComponentState().contains(csDestroying)) return;
    Component->RemoveFreeNotification(this);
    // Dropping the component DataSource() returns empties the whole list, and Clear takes care of
    // the back links. Another source is removed alone, so its back link is undone here.
    if (Component == DataSource()) {
        FDataSources.Clear();
    } else {
        FDataSources.Remove(Component);
        if (auto* s = dynamic_cast<TChartSeries*>(Component)) s->RemoveLinkedSeries(this);
    }
    CheckDataSource();
}

void TChartSeries::AddLinkedSeries(TChartSeries* Series) {
    if (FLinkedSeries.IndexOf(Series) < 0) FLinkedSeries.Add(Series);
}

void TChartSeries::RemoveLinkedSeries(TChartSeries* Series) {
    const Integer index = FLinkedSeries.IndexOf(Series);
    if (index < 0) return;
    // The list is rebuilt without the entry, which keeps the remaining series in their order.
    TCustomSeriesList rest;
    for (Integer t = 0; t < FLinkedSeries.Count(); ++t)
        if (t != index) rest.Add(FLinkedSeries.Get(t));
    FLinkedSeries.Assign(rest);
}

// Removes this series from the linked lists of its sources. Its own list of dependants is not
// touched.
void TChartSeries::RemoveAllLinkedSeries() {
    for (Integer t = 0; t < FDataSources.Count(); ++t)
        if (auto* s = dynamic_cast<TChartSeries*>(FDataSources.Get(t))) s->RemoveLinkedSeries(this);
}

void TChartSeries::CheckDataSource() {
    // During an update nothing is refreshed, so a batch of changes does not trigger a check for
    // each step.
    if (Updating()) return;
    if (auto* link = Chart()) link->CheckDatasource(this);
}

void TChartSeries::SetFunction(TDiaFunction* Value) {
    if (FFunction == Value) return;
    // The series owns its function, so setting another one or null deletes the old one, and
    // callers must not use it afterwards.
    delete FFunction;
    FFunction = Value;
    if (Value != nullptr) {
        Value->InternalSetParent(this);
        Value->FreeNotification(this);
    }
    FHasOwnData = false;
    CheckDataSource();
}

void TChartSeries::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FFunction) FFunction = nullptr;
    else if (FDataSources.IndexOf(AComponent) >= 0) {
        // The component is on its way out, so its entry is taken from the list directly instead of
        // through InternalRemoveDataSource.
        FDataSources.Remove(AComponent);
        if (auto* link = Chart(); link != nullptr && !ComponentState().contains(csDestroying))
            link->CheckDatasource(this);
    }
}

// ---- sample points

void TChartSeries::FillSampleValues(Integer NumValues) {
    if (NumValues < 0) throw ChartException(DiaMsg_FillSample);
    // Zero asks for the default count: FSampleCount if it is at least 1, otherwise the number the
    // series type gives.
    if (NumValues == 0) NumValues = FSampleCount >= 1 ? FSampleCount : NumSampleValues();
    // Old points go before the bounds are worked out, so the new samples are not fitted to this
    // series' previous values.
    Clear();
    RandSeed = LongWord(Random(7774444));
    BeginUpdate();
    AddSampleValues(NumValues, false);
    // The order is checked once, after all samples are in and while the update is still open.
    CheckOrder();
    EndUpdate();
    // Samples do not count as own data, so they are left out of the stream unless FAlwaysStore is
    // set.
    FHasOwnData = false;
}

TSeriesRandomBounds TChartSeries::RandomBounds(Integer NumValues) {
    TSeriesRandomBounds r;
    double minX = 0, maxX = NumValues - 1, minY = 0, maxY = 1000;
    TCustomAxisPanel* chart = Chart();
    TChartAxis* xAxis = FYMandatory ? FGetHorizAxis : FGetVertAxis;
    TChartAxis* yAxis = FYMandatory ? FGetVertAxis : FGetHorizAxis;
    // If the chart already has values, the samples are spread over the range of its axes.
    // Otherwise dates start from today, and plain positions run from 0 to NumValues - 1.
    if (chart != nullptr && chart->GetMaxValuesCount() > 0 && xAxis != nullptr && yAxis != nullptr) {
        minX = xAxis->Minimum(), maxX = xAxis->Maximum();
        xAxis->CalcMinMax(minX, maxX);
        minY = yAxis->Minimum(), maxY = yAxis->Maximum();
        yAxis->CalcMinMax(minY, maxY);
        // A range of zero width would put all samples on one position, so it is widened: 5 to 5
        // becomes 5 to 10, and 0 to 0 becomes 0 to NumValues - 1.
        if (maxX == minX) {
            if (minX == 0) maxX = NumValues - 1;
            else maxX = 2 * minX;
        }
        if (maxY == minY) {
            if (minY == 0) maxY = 1000;
            else maxY = 2 * minY;
        }
    } else if (FNotMandatory->DateTime()) {
        minX = double(Date());
        maxX = minX + NumValues - 1;
    }
    r.StartX = minX;
    // Five points over 0 to 4 give a step of 1. A single point gets step 0, which avoids dividing
    // by zero.
    r.StepX = NumValues > 1 ? (maxX - minX) / (NumValues - 1) : 0;
    r.MinY = minY;
    r.DifY = std::clamp(maxY - minY, -2147483647.0, 2147483647.0);
    // The start lies a random part of the way up: with MinY 0, DifY 1000 and a draw of 50 it is
    // 500.
    r.StartY = minY + r.DifY * Random(100) / 100.0;
    return r;
}

void TChartSeries::AddSampleValues(Integer NumValues, bool OnlyMandatory) {
    const TSeriesRandomBounds b = RandomBounds(NumValues);
    double x = b.StartX, y = b.StartY;
    const double quarter = b.DifY / 4;
    for (Integer t = 0; t < NumValues; ++t) {
        // Each value moves from the last by up to an eighth of the range either way. With DifY
        // 1000 quarter is 250, so the move lies between -125 and 122.5, and abs turns a negative
        // result positive.
        y = std::abs(y + Random(100) / 100.0 * quarter - quarter / 2);
        if (OnlyMandatory) Add(y);
        else if (FYMandatory) AddXY(x, y);
        else AddXY(y, x);
        x += b.StepX;
    }
}

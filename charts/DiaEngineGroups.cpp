// Named groups of series, shown and hidden together.
#include "charts/DiaLabels.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/TypInfo.h"

Integer TCustomSeriesList::IndexOf(TSeriesHooks* Series) const {
    for (Integer t = 0; t < Count(); ++t)
        if (FItems[size_t(t)] == Series) return t;
    return -1;
}

namespace {

// Gives null for a collection that has no owner, and for null itself, since dynamic_cast of a null
// pointer yields null.
TPersistent* GroupsOwner(TCollection* Collection) {
    auto* owned = dynamic_cast<TOwnedCollection*>(Collection);
    return owned != nullptr ? owned->Owner() : nullptr;
}

const TTypeInfo* GroupActiveTypeInfo() { return EnumTypeInfo("TSeriesGroupActive", {"gaYes", "gaNo", "gaSome"}); }

} // namespace

// The default name takes its number from the collection's count at this moment; a group made
// without a collection is called Group1.
TSeriesGroup::TSeriesGroup(TCollection* Collection)
    : TCollectionItem(Collection), FSeries(GroupsOwner(Collection)) {
    FName = "Group" + IntToStr(Collection != nullptr ? Collection->Count() : 1);
}

// Copies the name and the list of series. Names still waiting in FPendingSeries are not taken
// over.
void TSeriesGroup::Assign(TPersistent* Source) {
    if (auto* source = dynamic_cast<TSeriesGroup*>(Source)) {
        FName = source->FName;
        FSeries.Assign(source->FSeries);
        return;
    }
    TCollectionItem::Assign(Source);
}

const TPropList& TSeriesGroup::PublishedProperties() const {
    using P = TSeriesGroup;
    static const TPropList list = TPublisher<P>(TCollectionItem::PublishedProperties())
                                      .Ordinal("Active", GroupActiveTypeInfo(), &P::Active, &P::SetActive, gaYes)
                                      .Str("Name", &P::Name, &P::SetName)
                                      .List();
    return list;
}

namespace {
// A series' name in its form; empty for a series that is no component.
String SeriesName(TSeriesHooks* Series) {
    auto* component = dynamic_cast<TComponent*>(Series);
    return component != nullptr ? component->Name() : String();
}
} // namespace

void TSeriesGroup::DefineProperties(TFiler* Filer) {
    TCollectionItem::DefineProperties(Filer);
    // Series are stored by name, because the group may be read before the series it refers to
    // exist. Reading only collects the names in FPendingSeries; FSeries stays unchanged until
    // ResolvePendingSeries is called with the full list.
    Filer->DefineProperty(
        "Series",
        [this](TReader* Reader) {
            Reader->ReadListBegin();
            while (!Reader->EndOfList()) FPendingSeries.push_back(Reader->ReadString());
            Reader->ReadListEnd();
        },
        [this](TWriter* Writer) {
            Writer->WriteListBegin();
            for (Integer t = 0; t < FSeries.Count(); ++t) Writer->WriteString(SeriesName(FSeries.Get(t)));
            Writer->WriteListEnd();
        },
        FSeries.Count() > 0);
}

void TSeriesGroup::ResolvePendingSeries(const TCustomSeriesList& All) {
    for (const String& name : FPendingSeries) {
        for (Integer t = 0; t < All.Count(); ++t)
            if (!name.empty() && SameText(SeriesName(All.Get(t)), name)) {
                FSeries.Add(All.Get(t));
                break;
            }
    }
    // Names that found no series are dropped as well, so call this only once all series are
    // present.
    FPendingSeries.clear();
}

TSeriesGroupActive TSeriesGroup::Active() const {
    Integer active = 0;
    for (Integer t = 0; t < FSeries.Count(); ++t)
        if (FSeries.Get(t)->Active()) ++active;
    // This test comes first, so an empty group, with 0 of 0 active, reports gaYes. One active
    // series out of three gives gaSome.
    if (active == FSeries.Count()) return gaYes;
    return active == 0 ? gaNo : gaSome;
}

void TSeriesGroup::SetActive(TSeriesGroupActive Value) {
    // gaSome does not say which series to show, so it is ignored. A mixed group differs from both
    // gaYes and gaNo, so either of these sets all its series alike.
    if (Value == gaSome || Active() == Value) return;
    for (Integer t = 0; t < FSeries.Count(); ++t) FSeries.Get(t)->SetActive(Value == gaYes);
}

// Gives the index of the first group holding the series, or -1; a series in several groups is
// found in the lowest one.
Integer TSeriesGroups::Contains(TSeriesHooks* Series) const {
    for (Integer t = 0; t < Count(); ++t)
        if (Get(t)->Series().IndexOf(Series) != -1) return t;
    return -1;
}

// Without CaseSensitive both names are put in upper case before the comparison. If names repeat,
// the first group is returned, and null if none fits.
TSeriesGroup* TSeriesGroups::FindByName(const String& Name, bool CaseSensitive) const {
    const String wanted = CaseSensitive ? Name : AnsiUpperCase(Name);
    for (Integer t = 0; t < Count(); ++t) {
        const String& name = Get(t)->Name();
        if ((CaseSensitive ? name : AnsiUpperCase(name)) == wanted) return Get(t);
    }
    return nullptr;
}

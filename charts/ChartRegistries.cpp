// The library-wide registries of series types, functions and tools, the chart theme
// hook and the drag object of a clicked chart part.
#include <algorithm>

#include "charts/Chart.h"
#include "charts/canvas/DiaProcsUnit.h"
#include "charts/canvas/Diaconst.h"

// Created on first use, so a series type can register itself from a static initialiser in any
// source file, whatever order those run in. It is never deleted, so it also outlasts static
// destructors.
TDiaSeriesTypes& DiaSeriesTypes() {
    static TDiaSeriesTypes* types = new TDiaSeriesTypes();
    return *types;
}

// Same lifetime as the series registry: made on the first call and kept to the end.
TDiaToolTypes& DiaToolTypes() {
    static TDiaToolTypes* types = new TDiaToolTypes();
    return *types;
}

// Looks only at entries without a function, so a series registered together with a function is not
// found through that entry. The first match wins. The registry keeps ownership of the result,
// which becomes invalid once the entry is deleted.
TDiaSeriesType* TDiaSeriesTypes::Find(TDiaSeriesClass SeriesClass) const {
    for (const auto& item : FItems)
        if (item->SeriesClass == SeriesClass && item->FunctionClass == nullptr) return item.get();
    return nullptr;
}

Integer TDiaToolTypes::IndexOf(TPersistentClass AClass) const {
    auto it = std::find(FItems.begin(), FItems.end(), AClass);
    return it == FItems.end() ? -1 : Integer(it - FItems.begin());
}

// The classes are registered for lookup by name even when the entry turns out to be a duplicate.
// FindClass relies on this when a series is cloned.
void RegisterDiaSeriesFunction(TDiaSeriesClass SeriesClass, TDiaFunctionClass FunctionClass,
                               const String* Description, const String* GalleryPage, Integer NumGallerySeries,
                               Integer SubIndex) {
    if (SeriesClass != nullptr) RegisterClass(SeriesClass);
    if (FunctionClass != nullptr) RegisterClass(FunctionClass);
    TDiaSeriesTypes& types = DiaSeriesTypes();
    // With SubIndex 0 a series and function pair that is already present is ignored, so repeating
    // the call is harmless. Another SubIndex skips the test, which lets one pair have several
    // entries: 0, then 1, gives two.
    if (SubIndex == 0)
        for (Integer t = 0; t < types.Count(); ++t)
            if (types.Get(t)->SeriesClass == SeriesClass && types.Get(t)->FunctionClass == FunctionClass) return;
    auto entry = std::make_unique<TDiaSeriesType>();
    entry->SeriesClass = SeriesClass;
    entry->FunctionClass = FunctionClass;
    // Description and GalleryPage are kept as pointers, so the strings must live as long as the
    // entry; a temporary would not do.
    entry->Description = Description;
    entry->GalleryPage = GalleryPage;
    entry->NumGallerySeries = NumGallerySeries;
    entry->SubIndex = SubIndex;
    types.Add(std::move(entry));
}

// The null function class marks the entry as a plain series, which is what Find and
// GetGallerySeriesName look for.
void RegisterDiaSeries(TDiaSeriesClass SeriesClass, const String* Description, const String* GalleryPage,
                       Integer NumGallerySeries) {
    RegisterDiaSeriesFunction(SeriesClass, nullptr, Description, GalleryPage, NumGallerySeries, 0);
}

void RegisterDiaSeries(TDiaSeriesClass SeriesClass, const String* Description) {
    RegisterDiaSeries(SeriesClass, Description, &DiaMsg_GalleryStandard, 2);
}

// The mirror case: a null series class marks an entry that offers a function alone.
void RegisterDiaFunction(TDiaFunctionClass FunctionClass, const String* Description, const String* GalleryPage,
                         Integer NumGallerySeries) {
    RegisterDiaSeriesFunction(nullptr, FunctionClass, Description, GalleryPage, NumGallerySeries, 0);
}

void RegisterDiaBasicFunction(TDiaFunctionClass FunctionClass, const String* Description) {
    RegisterDiaFunction(FunctionClass, Description, &DiaMsg_GalleryStandard, 2);
}

namespace {

// ClassOfEntry chooses which class of an entry is compared, so series and functions share this
// loop.
template <typename Pick>
void RemoveSeriesTypes(std::initializer_list<TPersistentClass> Classes, Pick ClassOfEntry) {
    TDiaSeriesTypes& types = DiaSeriesTypes();
    // Runs backwards because Delete moves later entries down. Going forwards, deleting entry 3
    // would put the old entry 4 in its place and the loop would step over it.
    for (Integer t = types.Count() - 1; t >= 0; --t)
        if (std::find(Classes.begin(), Classes.end(), ClassOfEntry(types.Get(t))) != Classes.end()) types.Delete(t);
}

} // namespace

// Also removes entries that combine one of these series with a function, since only the series
// class is compared.
void UnRegisterDiaSeries(std::initializer_list<TDiaSeriesClass> Classes) {
    RemoveSeriesTypes(Classes, [](TDiaSeriesType* T) { return T->SeriesClass; });
}

void UnRegisterDiaFunctions(std::initializer_list<TDiaFunctionClass> Classes) {
    RemoveSeriesTypes(Classes, [](TDiaSeriesType* T) { return T->FunctionClass; });
}

// Compares class names, not class pointers, and takes the first plain series entry that has a
// description. A series without one gets its class name, so the result is usable even for
// unregistered types.
String GetGallerySeriesName(TChartSeries* Series) {
    TDiaSeriesTypes& types = DiaSeriesTypes();
    for (Integer t = 0; t < types.Count(); ++t) {
        TDiaSeriesType* type = types.Get(t);
        if (type->FunctionClass == nullptr && type->SeriesClass != nullptr &&
            type->SeriesClass->ClassName() == Series->ClassName() && type->Description != nullptr)
            return *type->Description;
    }
    return Series->ClassName();
}

// Tools already listed are skipped, so each class appears once and a single Delete is enough to
// unregister it.
void RegisterDiaTools(std::initializer_list<TPersistentClass> Classes) {
    for (TPersistentClass c : Classes) {
        if (DiaToolTypes().IndexOf(c) != -1) continue;
        RegisterClass(c);
        DiaToolTypes().Add(c);
    }
}

void UnRegisterDiaTools(std::initializer_list<TPersistentClass> Classes) {
    for (TPersistentClass c : Classes) {
        const Integer at = DiaToolTypes().IndexOf(c);
        if (at != -1) DiaToolTypes().Delete(at);
    }
}

// ---- theme and drag object

void TChartTheme::Apply() {
    // A theme without a chart does nothing.
    if (Chart == nullptr) return;
    for (Integer t = 0; t < Chart->Axes()->Count(); ++t) ChangeAxis(Chart->Axes()->Get(t));
    for (Integer t = 0; t < Chart->CustomAxes()->Count(); ++t) ChangeAxis(Chart->CustomAxes()->Get(t));
}

String TChartTheme::Description() { return DiaMsg_ThemeDefault; }

// Only acceptance matters; the two coordinates are left unnamed because the cursor does not depend
// on them.
TCursor TDiaDragObject::GetDragCursor(bool Accepted, Integer, Integer) const {
    return Accepted ? TCursor(crDiaHand) : TCursor(crNoDrop);
}

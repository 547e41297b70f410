// The standard series types under their gallery names. The bar, horizontal bar and pie
// series join the same list, in that order, as their types are built.
#include "charts/SeriesRegistration.h"

#include "charts/Chart.h"
#include "charts/SeriesFastLine.h"
#include "charts/canvas/Diaconst.h"

namespace {
// Kept by reference in the registry: library-lifetime texts.
const String& GalleryNameHorizontal() {
    static const String* const name = new String("Horizontal");
    return *name;
}
}  // namespace

void RegisterDiaStandardSeries() {
    RegisterDiaSeries(ClassOf<TLineSeries>(), &DiaMsg_GalleryLine);
    RegisterDiaSeries(ClassOf<TAreaSeries>(), &DiaMsg_GalleryArea);
    RegisterDiaSeries(ClassOf<TPointSeries>(), &DiaMsg_GalleryPoint);
    RegisterDiaSeries(ClassOf<TFastLineSeries>(), &DiaMsg_GalleryFastLine);
    RegisterDiaSeries(ClassOf<THorizLineSeries>(), &GalleryNameHorizontal(), &DiaMsg_GalleryStandard, 1);
    RegisterDiaSeries(ClassOf<THorizAreaSeries>(), &GalleryNameHorizontal(), &DiaMsg_GalleryStandard, 1);
}

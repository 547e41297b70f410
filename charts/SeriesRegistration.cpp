// The standard series types under their gallery names.
#include "charts/SeriesRegistration.h"

#include "charts/Chart.h"
#include "charts/DiaEngine.h"
#include "charts/SeriesBar.h"
#include "charts/SeriesFastLine.h"
#include "charts/SeriesPie.h"
#include "charts/canvas/Diaconst.h"

const String& DiaGalleryNameHorizontal() {
    static const String* const name = new String("Horizontal");
    return *name;
}

void RegisterDiaStandardSeries() {
    // The engine's start registers them, with the gallery texts they name set.
    StartDiaEngineUnit();
    RegisterDiaSeries(ClassOf<TLineSeries>(), &DiaMsg_GalleryLine);
    RegisterDiaBarSeries();  // "Bar", then the horizontal bar
    RegisterDiaSeries(ClassOf<TAreaSeries>(), &DiaMsg_GalleryArea);
    RegisterDiaSeries(ClassOf<TPointSeries>(), &DiaMsg_GalleryPoint);
    RegisterDiaPieSeries();
    RegisterDiaSeries(ClassOf<TFastLineSeries>(), &DiaMsg_GalleryFastLine);
    RegisterDiaSeries(ClassOf<THorizLineSeries>(), &DiaGalleryNameHorizontal(), &DiaMsg_GalleryStandard, 1);
    RegisterDiaSeries(ClassOf<THorizAreaSeries>(), &DiaGalleryNameHorizontal(), &DiaMsg_GalleryStandard, 1);
}

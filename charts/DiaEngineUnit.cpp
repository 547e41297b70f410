// The chart engine's library-wide values and its start and end.
#include <array>

#include "charts/DiaAxis.h"
#include "charts/DiaEngine.h"
#include "charts/DiaFunction.h"
#include "charts/DiaMarks.h"
#include "charts/DiaSeries.h"
#include "charts/SeriesRegistration.h"
#include "charts/canvas/DiaCanvasUnit.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/Controls.h"

Integer DiaDefaultCapacity = 1000;
char DiaColumnSeparator = char(6);
char DiaLineSeparator = char(13);
bool DiaCheckMarkArrowColor = false;
bool DiaRandomAtRunTime = false;
Integer clDiaGallery1 = 0;
Integer clDiaGallery2 = 3;
Integer DiaAxisClickGap = 3;
Integer DiaAxisPixelLimit = 0x3FFFFFF;

namespace {

bool EngineStarted = false;

// The classes a form stores by name with the chart's axes and marks.
const std::array<TPersistentClass, 4>& StreamClasses() {
    static const std::array<TPersistentClass, 4> classes = {
        ClassOf<TChartAxisTitle>(), ClassOf<TChartAxis>(), ClassOf<TChartDepthAxis>(), ClassOf<TSeriesMarks>()};
    return classes;
}

struct TEngineUnitEnd {
    ~TEngineUnitEnd() { FinishDiaEngineUnit(); }
};

} // namespace

void StartDiaEngineUnit() {
    if (EngineStarted) return;
    EngineStarted = true;
    StartDiaCanvasUnit();
    // Series, tools, functions and data sources stream in the controls' class group.
    StartClassGroup(ClassOf<TControl>());
    ActivateClassGroup(ClassOf<TControl>());
    GroupDescendentsWith(ClassOf<TCustomChartElement>(), ClassOf<TControl>());
    GroupDescendentsWith(ClassOf<TDiaFunction>(), ClassOf<TControl>());
    GroupDescendentsWith(ClassOf<TDiaSeriesSource>(), ClassOf<TControl>());
    // Far-off points are clamped to what the graphics interface takes.
    DiaAxisPixelLimit = IsWindowsNT ? 0x3FFFFFF : 0x7FFF;
    for (TPersistentClass c : StreamClasses()) RegisterClass(c);
    // The standard series types are known by name from the start, so a form that holds
    // a line series reads back and a series clones without any registering by hand.
    RegisterDiaStandardSeries();
    // Made after the class registry, so the end runs while the registry is still there.
    static TEngineUnitEnd end;
}

void FinishDiaEngineUnit() {
    if (!EngineStarted) return;
    EngineStarted = false;
    for (TPersistentClass c : StreamClasses()) UnRegisterClass(c);
}

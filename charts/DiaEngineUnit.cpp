// The chart engine's library-wide values and its start and end.
#include "charts/DiaEngine.h"
#include "charts/DiaMarks.h"
#include "charts/canvas/DiaCanvasUnit.h"
#include "platform/rtl/ClassRegistry.h"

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

struct TEngineUnitEnd {
    ~TEngineUnitEnd() { FinishDiaEngineUnit(); }
};

} // namespace

void StartDiaEngineUnit() {
    if (EngineStarted) return;
    EngineStarted = true;
    StartDiaCanvasUnit();
    // Far-off points are clamped to what the graphics interface takes.
    DiaAxisPixelLimit = IsWindowsNT ? 0x3FFFFFF : 0x7FFF;
    RegisterClass(ClassOf<TSeriesMarks>());
    // Made after the class registry, so the end runs while the registry is still there.
    static TEngineUnitEnd end;
}

void FinishDiaEngineUnit() {
    if (!EngineStarted) return;
    EngineStarted = false;
    UnRegisterClass(ClassOf<TSeriesMarks>());
}

// The chart engine's start: library-wide values, the classes streams may name and the
// class group its components stream in.
#include <gtest/gtest.h>

#include "charts/DiaAxis.h"
#include "charts/DiaEngine.h"
#include "charts/DiaFunction.h"
#include "charts/DiaMarks.h"
#include "charts/Series.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/Controls.h"

// One start, finish and start again run in sequence, so the order of the checks matters: the
// second loop expects no class found only because FinishDiaEngineUnit has just run.
TEST(DiaEngineUnit, StartSetsThePixelLimitAndRegistersTheAxesAndMarks) {
    StartDiaEngineUnit();
    EXPECT_EQ(DiaAxisPixelLimit, 0x3FFFFFF);
    EXPECT_EQ(DiaDefaultCapacity, 1000);
    EXPECT_EQ(DiaLineSeparator, char(13));
    EXPECT_EQ(DiaColumnSeparator, char(6));
    const TPersistentClass classes[] = {ClassOf<TChartAxisTitle>(), ClassOf<TChartAxis>(),
                                        ClassOf<TChartDepthAxis>(), ClassOf<TSeriesMarks>()};
    // The lookup goes by name and must give back the very same class reference, not just some
    // class with that name.
    for (TPersistentClass c : classes) EXPECT_EQ(GetClass(c->ClassName()), c) << c->ClassName();
    FinishDiaEngineUnit();
    for (TPersistentClass c : classes) EXPECT_EQ(GetClass(c->ClassName()), nullptr) << c->ClassName();
    // This second start also leaves the classes registered when the test ends.
    StartDiaEngineUnit();
    for (TPersistentClass c : classes) EXPECT_EQ(GetClass(c->ClassName()), c) << "a later start registers again";
}

TEST(DiaEngineUnit, SeriesFunctionsAndSourcesStreamInTheControlsGroup) {
    StartDiaEngineUnit();
    EXPECT_EQ(ActiveClassGroup(), ClassOf<TControl>());
    for (TPersistentClass c : {ClassOf<TLineSeries>(), ClassOf<TDiaFunction>(), ClassOf<TDiaSeriesSource>(),
                               ClassOf<TCustomChartElement>()})
        EXPECT_EQ(ClassGroupOf(c), ClassOf<TControl>()) << c->ClassName();
    // TChartAxis can be found by name after a start, yet it has no class group: being registered
    // and belonging to a group are separate things.
    EXPECT_EQ(ClassGroupOf(ClassOf<TChartAxis>()), nullptr) << "axes are no components";
}

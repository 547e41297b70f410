// The chart engine's start: library-wide values and the classes streams may name.
#include <gtest/gtest.h>

#include "charts/DiaEngine.h"
#include "charts/DiaMarks.h"
#include "platform/rtl/ClassRegistry.h"

TEST(DiaEngineUnit, StartSetsThePixelLimitAndRegistersTheMarks) {
    StartDiaEngineUnit();
    EXPECT_EQ(DiaAxisPixelLimit, 0x3FFFFFF);
    EXPECT_EQ(GetClass("TSeriesMarks"), ClassOf<TSeriesMarks>());
    EXPECT_EQ(DiaDefaultCapacity, 1000);
    EXPECT_EQ(DiaLineSeparator, char(13));
    EXPECT_EQ(DiaColumnSeparator, char(6));
    FinishDiaEngineUnit();
    EXPECT_EQ(GetClass("TSeriesMarks"), nullptr);
    StartDiaEngineUnit();
    EXPECT_NE(GetClass("TSeriesMarks"), nullptr) << "a later start registers again";
}

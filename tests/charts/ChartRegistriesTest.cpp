// The chart unit's registries of series types and tools, its colour palettes, the
// theme hook and the drag object's cursor.
#include <gtest/gtest.h>

#include <cstdlib>

#include "charts/canvas/DiaPalette.h"
#include "platform/rtl/ClassRegistry.h"
#include "charts/canvas/DiaProcsUnit.h"
#include "charts/canvas/Diaconst.h"
#include "tests/charts/LegendChartFixtures.h"

namespace {

// Test-local type that goes through registration, so its gallery name can change from the
// registered title back to the class name.
class TRegisteredTestSeries : public TChartSeries {
public:
    using TChartSeries::TChartSeries;
};
// Stays out of the registry for the whole run, which makes it the control for the fallback to the
// class name.
class TUnregisteredTestSeries : public TChartSeries {
public:
    using TChartSeries::TChartSeries;
};

// Counts entries where a lookup would stop at one: the comparison adds 1 or 0, so a duplicate
// registration shows up as 2.
Integer EntriesOf(TPersistentClass C) {
    Integer n = 0;
    for (Integer t = 0; t < DiaSeriesTypes().Count(); ++t) n += DiaSeriesTypes().Get(t)->SeriesClass == C;
    return n;
}

// Registration takes the address of this string, so it lives at namespace scope and outlasts the
// test body.
const String RegisteredName = "Test series";

} // namespace

TEST(ChartPalettes, NamesAndColours) {
    TColorPalettes& palettes = ColorPalettes();
    // The names in order; five are named after their look rather than another product.
    const char* const names[] = {"Default", "Spreadsheet", "Victorian", "Pastels", "Solid", "Classic",
                                 "Web",     "Modern",      "Rainbow",   "Soft Blue", "Silver", "Crystal",
                                 "Gray scale", "Scarlet",  "Warm",      "Cool"};
    // Fatal on mismatch, because the loop below indexes the list up to 15.
    ASSERT_EQ(palettes.Count(), 16);
    // Starts at 1; names[0] just keeps the array positions equal to the palette numbers.
    for (int i = 1; i < 16; ++i) EXPECT_EQ(palettes.Strings(i), names[i]) << i;

    TLegendTestChart chart;
    TColorPalettes::ApplyPalette(&chart, 8);
    ASSERT_EQ(chart.ChartPalette.size(), 25u);
    // The low byte of a TColor is red, so 0x000099 is a dark red.
    EXPECT_EQ(chart.ChartPalette[0], TColor(0x000099));
    EXPECT_EQ(chart.ColorPaletteIndex(), 8);
    EXPECT_EQ(chart.GetDefaultColor(0), TColor(0x000099));
    // One past the last palette, the default and a negative number. Palette 8 is applied again
    // before each, so the empty list must come from the second call and not from the previous
    // round.
    for (Integer other : {16, 0, -1}) {
        TColorPalettes::ApplyPalette(&chart, 8);
        TColorPalettes::ApplyPalette(&chart, other);
        EXPECT_TRUE(chart.ChartPalette.empty()) << other;
        EXPECT_EQ(chart.GetDefaultColor(0), ColorPalette[0]) << "the default palette applies";
    }
    // Setting the index loads the colours too; palette 15 has 8 of them where palette 8 had 25, so
    // the length follows the palette.
    chart.SetColorPaletteIndex(15);
    EXPECT_EQ(chart.ChartPalette.size(), 8u);

    TStringList list;
    // With true an extra entry goes in front, so palette n sits at position n + 1: 17 entries,
    // with palette 15, Cool, at 16.
    palettes.AddTo(&list, true);
    ASSERT_EQ(list.Count(), 17);
    EXPECT_EQ(list.Strings(0), "Default");
    EXPECT_EQ(list.Strings(16), "Cool");
    // The object slot holds a plain integer, not a pointer to follow; position 2 holds palette 1.
    EXPECT_EQ(reinterpret_cast<intptr_t>(list.Objects(2)), 1) << "each name carries its number";
    TStringList bare;
    palettes.AddTo(&bare, false);
    EXPECT_EQ(bare.Count(), 16);
}

TEST(ChartRegistries, TheStandardSeriesAreKnownByNameOnceTheLibraryStarts) {
    // A fresh process, as a program is: nothing registers series types by hand.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process reports through its exit code, 0 when the classes are known, since
    // expectations made there would not reach this process.
    EXPECT_EXIT(
        {
            TComponent owner(nullptr);
            new TChart(&owner);
            const bool known = GetClass("TLineSeries") != nullptr && GetClass("TFastLineSeries") != nullptr &&
                               GetClass("TPieSeries") != nullptr && DiaSeriesTypes().Count() >= 9;
            std::exit(known ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ChartRegistries, SeriesTypesToolsAndDragCursor) {
    TPersistentClass c = ClassOf<TRegisteredTestSeries>();
    RegisterDiaSeries(c, &RegisteredName);
    // Repeating the same registration must leave one entry.
    RegisterDiaSeries(c, &RegisteredName);
    EXPECT_EQ(EntriesOf(c), 1);
    EXPECT_EQ(*DiaSeriesTypes().Find(c)->GalleryPage, DiaMsg_GalleryStandard);
    // The function form adds its own entry even for a class already listed, hence 2.
    RegisterDiaSeriesFunction(c, nullptr, &RegisteredName, &DiaMsg_GalleryStandard, 2, 1);
    EXPECT_EQ(EntriesOf(c), 2);
    EXPECT_EQ(GetClass("TRegisteredTestSeries"), c) << "known to the stream registry";

    TRegisteredTestSeries registered(nullptr);
    TUnregisteredTestSeries unregistered(nullptr);
    EXPECT_EQ(GetGallerySeriesName(&registered), "Test series");
    EXPECT_EQ(GetGallerySeriesName(&unregistered), "TUnregisteredTestSeries");
    // One call removes both entries of the class.
    UnRegisterDiaSeries({c});
    EXPECT_EQ(EntriesOf(c), 0);
    EXPECT_EQ(GetGallerySeriesName(&registered), "TRegisteredTestSeries");

    // Compared with the starting count, as other tools may already be registered in this process.
    const Integer tools = DiaToolTypes().Count();
    RegisterDiaTools({c, c});
    EXPECT_EQ(DiaToolTypes().Count(), tools + 1);
    UnRegisterDiaTools({c});
    EXPECT_EQ(DiaToolTypes().Count(), tools);

    TDiaDragObject drag(TChartClickedPart{cpLegend, 1, nullptr, nullptr});
    EXPECT_EQ(drag.GetDragCursor(true, 0, 0), 2020);
    EXPECT_EQ(drag.GetDragCursor(false, 0, 0), -13);
}

TEST(ChartTheme, VisitsEveryAxisAndCustomAxis) {
    struct TCountingTheme : TChartTheme {
        using TChartTheme::TChartTheme;
        // Counts visits without calling the base version, so the axes stay as they were.
        void ChangeAxis(TChartAxis*) override { ++Count; }
        int Count = 0;
    };
    TLegendTestChart chart;
    // Without a custom axis, a theme that skipped them would still give the expected sum.
    chart.CustomAxes()->Add();
    TCountingTheme theme(&chart);
    theme.Apply();
    EXPECT_EQ(theme.Count, chart.Axes()->Count() + chart.CustomAxes()->Count());
    EXPECT_EQ(theme.Description(), "Default");
}

// The progress bar: its value model, the redraw threshold of the segmented styles, the
// bar as the archive download shows it, the caption over the bar, and the themed parts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/ZEVProgress.h"
#include "platform/gfx/Themes.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/support/Snapshots.h"

namespace {

// Colours as Rgb returns them, red first: the default colour of the bar, and the face of the form
// that shows between the segments.
constexpr std::uint32_t ProgressNavy = 0x000080, ProgressFace = 0xD4D0C8;

// The form is made by the first call of Bar, so several bars in one test share it and can be
// checked in one picture. Pixels are read through the form and addressed relative to the bar.
class Progress : public ControlsTest {
protected:
    TForm* form = nullptr;
    TZEVProgress* Bar(int Left = 20, int Top = 20, int Width = 185, int Height = 20) {
        if (form == nullptr) form = ShownForm();
        auto* bar = new TZEVProgress(form);
        bar->SetParent(form);
        bar->SetBounds(Left, Top, Width, Height);
        app.RunUntilIdle();
        return bar;
    }
    // A painted pixel of the bar, in its own coordinates.
    std::uint32_t At(TZEVProgress* Bar, int X, int Y) { return Rgb(form, Bar->Left() + X, Bar->Top() + Y); }
    // The pixels of a rectangle of the bar, row by row.
    std::vector<std::uint32_t> Area(TZEVProgress* Bar, const TRect& R) {
        std::vector<std::uint32_t> pixels;
        // The right and bottom edges are left out: {76, 4, 91, 16} covers columns 76 to 90 and
        // rows 4 to 15.
        for (int y = R.Top; y < R.Bottom; ++y)
            for (int x = R.Left; x < R.Right; ++x) pixels.push_back(At(Bar, x, y));
        return pixels;
    }
    int Count(const std::vector<std::uint32_t>& Pixels, std::uint32_t Colour) {
        return static_cast<int>(std::count(Pixels.begin(), Pixels.end(), Colour));
    }
};

TEST_F(Progress, TheValueStaysInTheRangeAndThePercentFollowsIt) {
    // The user value and the percent are checked apart because they can differ: Add and Sub move
    // only the percent, while SetPercentValue and SetUserValue bring both into line.
    struct Case {
        const char* what;
        std::function<void(TZEVProgress*)> act;
        int min, max, user, percent;
    };
    const Case cases[] = {
        {"a value above the range", [](TZEVProgress* p) { p->SetUserValue(150); }, 0, 100, 100, 100},
        {"a value below it", [](TZEVProgress* p) { p->SetUserValue(-5); }, 0, 100, 0, 0},
        {"a maximum equal to the minimum", [](TZEVProgress* p) { p->SetMaxValue(0); }, 0, 100, 0, 0},
        {"a maximum below the minimum swaps the roles",
         [](TZEVProgress* p) {
             p->SetUserValue(50);
             // The old minimum 0 becomes the maximum, giving -10..0. The value 50 is cut to 0, the
             // top of the range, hence 100 percent.
             p->SetMaxValue(-10);
         },
         -10, 0, 0, 100},
        {"a minimum above the maximum",
         [](TZEVProgress* p) {
             p->SetUserValue(30);
             // The range becomes 100..200, and 30 is raised to 100, its lower end, hence 0
             // percent.
             p->SetMinValue(200);
         },
         100, 200, 100, 0},
        {"a range of 0..200 halves the percent",
         [](TZEVProgress* p) {
             p->SetMaxValue(200);
             p->SetUserValue(50);
         },
         0, 200, 50, 25},
        {"a percent sets the value", [](TZEVProgress* p) { p->SetPercentValue(37); }, 0, 100, 37, 37},
        {"halves go to the even percent",
         [](TZEVProgress* p) {
             p->SetMaxValue(200);
             // 5 of 200 is 2.5 percent, which rounds to 2 and not 3.
             p->SetUserValue(5);
         },
         0, 200, 5, 2},
        {"Sub past zero stops at zero",
         [](TZEVProgress* p) {
             p->SetPercentValue(20);
             p->SetUserValue(20);
             p->Sub(30);
         },
         0, 100, 20, 0},
        {"a negative Add stops at zero",
         [](TZEVProgress* p) {
             p->SetPercentValue(20);
             p->Add(-50);
         },
         0, 100, 20, 0},
        {"a negative Sub stops at a hundred",
         [](TZEVProgress* p) {
             p->SetPercentValue(90);
             p->Sub(-50);
         },
         0, 100, 90, 100},
        {"Add past a hundred stops there",
         [](TZEVProgress* p) {
             p->SetPercentValue(90);
             p->StepAdd();
             p->StepAdd();
         },
         0, 100, 90, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a new bar, so a range changed by one case does not reach the
        // next.
        TZEVProgress* p = Bar();
        c.act(p);
        EXPECT_EQ(p->MinValue(), c.min);
        EXPECT_EQ(p->MaxValue(), c.max);
        EXPECT_EQ(p->UserValue(), c.user);
        EXPECT_EQ(p->Position(), c.percent);
        delete p;
    }
}

TEST_F(Progress, SegmentedBarsRedrawOnlyWhenASegmentMayChange) {
    TZEVProgress* p = Bar();
    EXPECT_EQ(p->Delta(), 1);
    // Delta is set by the call of SetStyle even when the style stays the same: it goes from 1 to
    // 5, half of the 10 percent that one of ten segments stands for.
    p->SetStyle(pgSmallBar);  // the style a new bar already has
    EXPECT_EQ(p->Delta(), 5);
    p->SetDelta(1);
    p->SetStyle(pgBar);
    EXPECT_EQ(p->Delta(), 1);
    p->SetStyle(pgSmallBar);
    EXPECT_EQ(p->Delta(), 5);
    p->SetOptionsText(toPercent);  // the percent shows whether the bar was drawn again
    p->SetPercentValue(40);
    app.RunUntilIdle();
    // The outermost pixel on each side is left out, so only the bar and its text are compared.
    const TRect inner{1, 1, p->Width() - 1, p->Height() - 1};
    const auto at40 = Area(p, inner);
    // 43 is 3 away from the drawn 40, less than the Delta of 5, so even the percent text stays as
    // it was.
    p->SetPercentValue(43);
    EXPECT_EQ(Area(p, inner), at40);
    // The distance is measured from the value last drawn, not the value last set: 45 is 5 away
    // from 40, though only 2 from 43.
    p->SetPercentValue(45);
    const auto at45 = Area(p, inner);
    EXPECT_NE(at45, at40);
    p->SetPercentValue(96);
    const auto at96 = Area(p, inner);
    p->SetPercentValue(100);  // 4 % only, but the end always shows
    EXPECT_NE(Area(p, inner), at96);
    // A threshold of zero is raised to 1.
    p->SetDelta(0);
    EXPECT_EQ(p->Delta(), 1);
}

TEST_F(Progress, NoSegmentsFillTheBarWhole) {
    TZEVProgress* p = Bar();
    p->SmallBar()->SetBarCount(0);
    // The count alone is not enough here: the calls of SetStyle after it bring Delta in line.
    // Without segments it is 50.
    p->SetStyle(pgBar);
    p->SetStyle(pgSmallBar);
    EXPECT_EQ(p->Delta(), 50);
    p->SetPercentValue(50);
    app.RunUntilIdle();
    EXPECT_EQ(At(p, 40, 10), ProgressNavy);  // the bar inset by the spaces
    EXPECT_NE(At(p, 150, 10), ProgressNavy);
}

TEST_F(Progress, ARepaintAlwaysDrawsTheBarWhateverTheThreshold) {
    TZEVProgress* p = Bar();
    p->SetStyle(pgSmallBar);  // Delta 5
    // 2 percent is below the threshold, so this change alone does not draw the bar; showing it
    // again must.
    p->SetPercentValue(2);
    p->SetVisible(false);
    app.RunUntilIdle();
    EXPECT_EQ(At(p, 0, 0), ProgressFace);  // the form's face where the bar was
    p->SetVisible(true);
    EXPECT_EQ(At(p, 0, 0), 0x808080u);  // the lowered bevel's shadow
}

TEST_F(Progress, TheDownloadBarFillsFiveSegmentsAtHalfAndShowsThePercentOverThem) {
    TZEVProgress* p = Bar();
    p->Bevel()->SetStyleOuter(bvLowered);
    p->Bevel()->SetMode(bmCustom);
    p->SetCtlXP(true);
    p->SetStyle(pgXPBar);  // without themes: segments
    p->SetUserValue(0);
    p->SetUserValue(50);
    EXPECT_EQ(p->Position(), 50);
    EXPECT_EQ(p->Width(), 185);  // (15 + 3) x 10 + 3 + 2: already whole segments
    EXPECT_EQ(At(p, 10, 10), ProgressNavy);
    EXPECT_EQ(At(p, 80, 10), ProgressNavy);
    EXPECT_NE(At(p, 100, 10), ProgressNavy);
    EXPECT_EQ(At(p, 3, 10), ProgressFace);  // the gap before the first segment
    EXPECT_EQ(At(p, 4, 10), ProgressNavy);
    EXPECT_EQ(At(p, 18, 10), ProgressNavy);
    EXPECT_EQ(At(p, 19, 10), ProgressFace);  // the segments are 15 pixels, 3 apart
    EXPECT_EQ(At(p, 22, 10), ProgressNavy);
    // Segment n, counted from 0, starts at 4 + 18n. At 50 percent the fifth one, 76 to 90, is the
    // last filled, and the sixth, from 94, is still empty.
    const TRect lastSegment{76, 4, 91, 16}, firstEmpty{94, 4, 109, 16};
    EXPECT_EQ(Count(Area(p, lastSegment), ProgressFace), 0);
    EXPECT_EQ(Count(Area(p, firstEmpty), ProgressNavy), 0);
    EXPECT_TRUE(app.SaveToPNG(form, SnapshotPath("progress_download.png")));

    p->SetOptionsText(toPercent);
    app.RunUntilIdle();
    // Each segment is searched for the colour it did not contain before the text was switched on;
    // exact pixels would depend on the font.
    EXPECT_GT(Count(Area(p, lastSegment), ProgressFace), 0);  // "50%" over the bar in Color
    EXPECT_GT(Count(Area(p, firstEmpty), ProgressNavy), 0);   // and beside it in the bar's colour
    EXPECT_TRUE(app.SaveToPNG(form, SnapshotPath("progress_download_percent.png")));

    // Ten segments need 185 pixels, so the 5 left over from 190 are given up.
    auto* sized = Bar(20, 50, 190, 20);
    sized->SetPercentValue(30);
    app.RunUntilIdle();
    EXPECT_EQ(sized->Width(), 185);  // the segmented bar sizes itself to whole segments
}

TEST_F(Progress, SolidOwnerDrawnColouredAndReversedBars) {
    TZEVProgress* solid = Bar(20, 20);
    solid->SetStyle(pgBar);
    solid->SetBarColor(clRed);
    solid->SetPercentValue(50);
    TZEVProgress* coloured = Bar(20, 50);
    coloured->SetStyle(pgSmallBarColor);
    // The handler is asked for each segment and may replace its colour. Numbers start at 0: x = 10
    // lies in segment 0 and stays navy, x = 30 lies in segment 1 and turns green.
    coloured->OnGetColor = [](TObject*, Byte Nr, TColor& Colour) {
        if (Nr % 2 == 1) Colour = clGreen;
    };
    coloured->SetPercentValue(30);
    TZEVProgress* reversed = Bar(20, 80);
    reversed->SetDirection(mdHorizontalReverse);
    reversed->SetPercentValue(20);
    TZEVProgress* owner = Bar(20, 110);
    owner->SetStyle(pgOwnerDraw);
    TRect barDrawn;
    owner->OnPaint = [&](TObject*, TCanvas*, const TRect&, const TRect&, const TRect& BarRect) { barDrawn = BarRect; };
    owner->SetPercentValue(60);
    TZEVProgress* tall = Bar(230, 20, 20, 120);
    tall->SetDirection(mdVerticalReverse);
    tall->SetPercentValue(50);
    app.RunUntilIdle();
    EXPECT_EQ(At(solid, 40, 10), 0xFF0000u);  // red
    EXPECT_NE(At(solid, 150, 10), 0xFF0000u);
    EXPECT_EQ(At(coloured, 10, 10), ProgressNavy);
    EXPECT_EQ(At(coloured, 30, 10), 0x008000u);
    EXPECT_EQ(At(reversed, 170, 10), ProgressNavy);  // the bar grows from the right
    EXPECT_NE(At(reversed, 10, 10), ProgressNavy);
    // Inside the one-pixel border 183 pixels are left. 60 percent of them is 109.8, cut to 109.
    EXPECT_EQ(barDrawn, (TRect{1, 1, 1 + 109, 19}));
    // y counts from the top, so a point 10 pixels above the lower edge is filled first.
    EXPECT_EQ(At(tall, 10, tall->Height() - 10), ProgressNavy);  // from the bottom up
    EXPECT_NE(At(tall, 10, 10), ProgressNavy);
    EXPECT_TRUE(app.SaveToPNG(form, SnapshotPath("progress_styles.png")));
}

TEST_F(Progress, WithAThemeTheBarIsTheThemesProgressParts) {
    std::vector<TThemeDraw> log;
    InstallRecordingTheme(&log);
    TZEVProgress* p = Bar();
    p->SetCtlXP(true);
    p->SetPercentValue(50);
    app.RunUntilIdle();
    // The theme writes into the local log, so it is removed before the log is read and goes out of
    // scope.
    RemoveRecordingTheme();
    bool background = false;
    TRect chunk;
    for (const TThemeDraw& d : log) {
        EXPECT_EQ(d.ClassList, "PROGRESS");
        if (d.Part == 1 && d.State == 0) background = true;
        if (d.Part == 3 && d.State == 0) chunk = d.Rect;  // the last one drawn: at 50 %
    }
    EXPECT_TRUE(background);
    // At 50 percent the chunk is about half the bar. The tolerance of 6 on the doubled width
    // leaves room for the borders: for 185 pixels, chunks of 90 to 95 pass.
    EXPECT_NEAR(chunk.Width() * 2, p->Width(), 6);
}

}  // namespace

// The track bar: its range setters and their refusals, ticks, keys, paging by a held
// press on the track, dragging the thumb, the vertical bar and the themed parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/ZEVTrackBar.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Themes.h"
#include "platform/win/VirtualKeys.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/support/Snapshots.h"

namespace {

// Fixture that turns a bar's callbacks into a list of strings, such as "top 20" for a scroll code
// with its position and "change" for OnChange, so a test can compare contents and order at once.
// Bars made in the same test write to the same list.
class TrackBar : public ControlsTest {
protected:
    // A bar as the client's table filter holds it, with every event written down.
    TZEVTrackBar* Bar(TForm* Form, int Width = 220, int Height = 35) {
        auto* bar = Place<TZEVTrackBar>(Form, 10, 10, Width, Height);
        // Pos arrives by reference, so a handler could alter it; this one just reads it and leaves
        // the bar's behaviour as it is.
        bar->OnTrack = [this](TObject*, TScrollCode Code, int& Pos) {
            events.push_back(std::string(CodeNames[Code]) + " " + std::to_string(Pos));
        };
        bar->OnChange = [this](TObject*) { events.push_back("change"); };
        app.RunUntilIdle();
        // Drops whatever was recorded while the bar was being set up. Creating another bar also
        // wipes the events of earlier ones, so check those first.
        events.clear();
        return bar;
    }
    // Indexed directly by the TScrollCode value, so the names must stay in the order of that
    // enumeration.
    static constexpr const char* CodeNames[] = {"lineup", "linedown", "pageup",   "pagedown", "position",
                                                "track",  "top",      "bottom",   "end"};
    std::vector<std::string> events;
};

using TrackEvents = std::vector<std::string>;

TEST_F(TrackBar, MaximumThenMinimumMovesThePositionWithTopAndChange) {
    auto* bar = Bar(ShownForm());
    // Index 0 sets the maximum and index 1 the minimum. The bar starts at 0..10 with its position
    // at 0, which still fits 0..100, so nothing is reported.
    bar->SetInteger(0, 100);
    EXPECT_EQ(bar->Position(), 0);
    EXPECT_TRUE(events.empty());
    // The position 0 now lies below the range and is pushed up to 20. That is reported like a
    // scroll to the top, followed by the change.
    bar->SetInteger(1, 20);
    EXPECT_EQ(bar->Position(), 20);
    EXPECT_EQ(events, (TrackEvents{"top 20", "change"}));
    events.clear();
    bar->SetPosition(0);  // clamped to the minimum it already has
    EXPECT_EQ(bar->Position(), 20);
    EXPECT_TRUE(events.empty());
    bar->SetPosition(500);
    EXPECT_EQ(bar->Position(), 100);
    EXPECT_EQ(events, (TrackEvents{"bottom 100", "change"}));
}

TEST_F(TrackBar, RefusedValuesLeaveTheSettingsAsTheyWere) {
    struct Case {
        const char* what;
        // Applied in the order listed, which matters: in the second and third cases the maximum of
        // -10 is refused while the minimum is still 0, and lowering the minimum to -50 afterwards
        // does not bring it back.
        std::vector<std::pair<int, int>> sets;  // index, value in order
        // The setting read back at the end. It need not be the one set last, as the two cases
        // reading opposite ends of -50..10 show.
        int index, expected;
    };
    const Case cases[] = {
        {"a maximum below the minimum", {{0, -10}}, 0, 10},
        {"then a minimum below it gives -50..10 (min)", {{0, -10}, {1, -50}}, 1, -50},
        {"then a minimum below it gives -50..10 (max)", {{0, -10}, {1, -50}}, 0, 10},
        {"a minimum at the maximum", {{1, 10}}, 1, 0},
        {"a track 2 wide", {{5, 2}}, 5, 10},
        {"a track 3 wide", {{5, 3}}, 5, 3},
        {"no margin", {{7, 0}}, 7, 1},
        {"a margin of 4", {{7, 4}}, 7, 4},
        {"a tick gap of -2", {{8, 5}, {8, -2}}, 8, 5},
        {"a tick gap of -1", {{8, 5}, {8, -1}}, 8, -1},
        {"an unknown index", {{9, 5}}, 9, 0},
    };
    TForm* form = ShownForm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh bar for each case, deleted at the end of the pass, so that the expected values
        // can rely on the defaults: 0..10, a track 10 wide and a margin of 1.
        auto* bar = Bar(form);
        for (auto [index, value] : c.sets) bar->SetInteger(index, value);
        EXPECT_EQ(bar->GetInteger(c.index), c.expected);
        delete bar;
    }
}

TEST_F(TrackBar, AnEmptyRangeOrATrackShorterThanTheThumbStillPaintsAndDrags) {
    TForm* form = ShownForm();
    auto* bar = Bar(form);
    // SetRange accepts equal ends, whereas SetInteger refuses a minimum equal to the maximum. With
    // no span between the ends, a drag has just one value to give, and the position must stay at
    // 5.
    bar->SetRange(5, 5);  // taken as it is
    EXPECT_EQ(bar->Position(), 5);
    bar->Repaint();
    app.Drag(bar->Handle(), Centre(bar->ThumbRect()), {200, 10});
    EXPECT_EQ(bar->Position(), 5);

    auto* tiny = Bar(form, 12, 35);  // 10 pixels of track for an 11-pixel thumb
    tiny->Repaint();
    // The pointer goes far beyond the 12-pixel bar, but the thumb is longer than its track and has
    // no room to travel, so the position stays at 0.
    app.Drag(tiny->Handle(), Centre(tiny->ThumbRect()), {40, Centre(tiny->ThumbRect()).Y});
    EXPECT_EQ(tiny->Position(), 0);
}

TEST_F(TrackBar, TicksComeEveryGapAndOwnerDrawnTicksAreTheProgramsToDraw) {
    TForm* form = ShownForm();
    auto* bar = Bar(form);
    std::vector<int> values;
    std::vector<TPoint> points;
    bar->OnDrawTick = [&](TObject*, TCanvas*, Integer Value, TPoint& Pos) {
        values.push_back(Value);
        points.push_back(Pos);
    };
    bar->SetTickStyle(tsOwnerDraw);
    bar->SetInteger(0, 100);
    struct Case {
        int gap;
        size_t ticks;
    };
    // Over 0..100 a gap of 10 gives 11 ticks, both ends included. Gaps of 1, 0 and -1 give a tick
    // for every value, 101 in all. A gap of 30 gives four, and the maximum gets none because 90 +
    // 30 passes it.
    for (const Case& c : {Case{10, 11}, Case{1, 101}, Case{0, 101}, Case{-1, 101}, Case{30, 4}}) {
        SCOPED_TRACE(c.gap);
        bar->SetInteger(8, c.gap);
        // Cleared after the gap is set, so ticks drawn by the setter itself are not counted. The
        // exact count below then also requires that the repaint draws the ticks just once.
        values.clear();
        points.clear();
        bar->Repaint();
        app.RunUntilIdle();
        ASSERT_EQ(values.size(), c.ticks);
        EXPECT_EQ(values.front(), 0);
        // The last tick is the largest multiple of the gap within the range: for 30 it is (4 - 1)
        // * 30 = 90, for 10 it is 100.
        EXPECT_EQ(values.back(), c.gap > 1 ? static_cast<int>(c.ticks - 1) * c.gap : 100);
    }
    // Gap 30: ticks at 0, 30, 60, 90 run from TickLength above the bottom, level with
    // the thumb's centre at each value.
    const int bottom = bar->ClientHeight() - bar->Margin() - bar->TickLength();
    for (size_t i = 0; i < points.size(); ++i) {
        // Moving the thumb to the tick's value makes the bar's own thumb placement the measure for
        // the tick, with one pixel allowed for rounding.
        bar->SetPosition(values[i]);
        EXPECT_EQ(points[i].Y, bottom);
        EXPECT_NEAR(points[i].X, Centre(bar->ThumbRect()).X, 1) << values[i];
    }
    // Drawn ticks: a black line at the tick of 0, none between ticks.
    bar->SetTickStyle(zev_trackbar::tsAuto);
    // Ticks now stand at 0, 50 and 100, and position 50 keeps the thumb away from the tick at 0
    // whose pixels are read below.
    bar->SetInteger(8, 50);
    bar->SetPosition(50);
    // At the minimum the thumb starts at the margin, so its centre, and with it the tick of 0,
    // lies half a thumb further in.
    const int x0 = bar->Margin() + bar->ThumbRect().Width() / 2;
    EXPECT_EQ(Rgb(bar, x0, bottom + 2), 0x000000u);
    EXPECT_NE(Rgb(bar, x0 + 3, bottom + 2), 0x000000u);
}

TEST_F(TrackBar, KeysStepByLineAndPageAndReportTheEndOfScrolling) {
    auto* bar = Bar(ShownForm());
    app.Focus(bar);
    app.KeyPress(bar, VK_RIGHT);
    EXPECT_EQ(bar->Position(), 1);
    // The "up" codes raise the value and the "down" codes lower it. A key step is reported with
    // its code, then the change, then the end of scrolling.
    EXPECT_EQ(events, (TrackEvents{"lineup 1", "change", "end 1"}));
    bar->SetPosition(6);
    // SetPosition reports events of its own, so they are cleared before the key is tested.
    events.clear();
    // A page is 2 by default, so Page Down goes from 6 to 4.
    app.KeyPress(bar, VK_NEXT);
    EXPECT_EQ(bar->Position(), 4);
    EXPECT_EQ(events, (TrackEvents{"pagedown 4", "change", "end 4"}));
    events.clear();
    app.KeyPress(bar, VK_END);
    EXPECT_EQ(bar->Position(), 10);
    // Going to an end of the range reports no "end" event, unlike the line and page steps above.
    EXPECT_EQ(events, (TrackEvents{"bottom 10", "change"}));
    app.KeyPress(bar, VK_PRIOR);  // at the maximum already
    EXPECT_EQ(bar->Position(), 10);
    app.KeyPress(bar, VK_HOME);
    EXPECT_EQ(bar->Position(), 0);
    app.Wheel(bar->Handle(), {20, 10}, -120);  // the wheel turned down acts as Down
    EXPECT_EQ(bar->Position(), 0);
    app.Wheel(bar->Handle(), {20, 10}, 120);
    EXPECT_EQ(bar->Position(), 1);
}

TEST_F(TrackBar, AHeldPressOnTheTrackPagesEvery300msUntilTheThumbPassesThePointer) {
    auto* bar = Bar(ShownForm());
    const TPoint press{150, Centre(bar->TrackRect()).Y};
    // Guards the premise of the test: the press must land on the track beyond the thumb, otherwise
    // it would take hold of the thumb.
    ASSERT_GT(press.X, bar->ThumbRect().Right);
    app.MouseDown(bar->Handle(), press);
    EXPECT_EQ(bar->Position(), 2);  // at once
    EXPECT_EQ(events.front(), "pageup 2");
    app.Advance(299);
    EXPECT_EQ(bar->Position(), 2);
    std::vector<int> seen;
    for (int i = 0; i < 6; ++i) {
        // The first step is a single millisecond, completing the 300 after the 299 already spent;
        // the rest are whole intervals.
        app.Advance(i == 0 ? 1 : 300);
        seen.push_back(bar->Position());
    }
    // Pages come at 300, 600 and 900 ms. At 8 the thumb has passed the pointer, so repeating ends
    // by itself although the button is still held.
    EXPECT_EQ(seen, (std::vector<int>{4, 6, 8, 8, 8, 8}));
    EXPECT_FALSE(bar->Repeating());
    EXPECT_GT(bar->ThumbRect().Left, press.X);
    events.clear();
    app.MouseUp(bar->Handle(), press);
    EXPECT_EQ(events, (TrackEvents{"end 8"}));

    // Before the thumb the press pages down; on the library's timer pool just the same.
    bar->SetUseGlobalTimer(true);
    app.MouseDown(bar->Handle(), {30, press.Y});
    EXPECT_EQ(bar->Position(), 6);
    app.Advance(300);
    EXPECT_EQ(bar->Position(), 4);
    app.MouseUp(bar->Handle(), {30, press.Y});
    // Two more intervals pass with the thumb still to the right of x = 30, so the unchanged
    // position shows that releasing the button stopped the paging.
    app.Advance(600);
    EXPECT_EQ(bar->Position(), 4);
}

TEST_F(TrackBar, DraggingTheThumbFollowsThePointer) {
    auto* bar = Bar(ShownForm());
    // The bar is put at 5 just to learn where the thumb's centre lies there, then set back to 0,
    // so the drag needs no pixel position written into the test.
    bar->SetPosition(5);
    const TPoint atFive = Centre(bar->ThumbRect());
    bar->SetPosition(0);
    app.RunUntilIdle();
    events.clear();
    app.Drag(bar->Handle(), Centre(bar->ThumbRect()), atFive);
    EXPECT_EQ(bar->Position(), 5);
    EXPECT_FALSE(bar->Dragging());
    // Must be an ASSERT: the index size() - 2 below would wrap round on a shorter list. How many
    // tracking events come before the last two is left open.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[events.size() - 2], "position 5");
    EXPECT_EQ(events.back(), "end 5");
    // Ends 40 pixels beyond the bar's right edge; the next drag ends 40 pixels beyond the left
    // one. The position stops at 10 and at 0.
    app.Drag(bar->Handle(), atFive, {bar->Width() + 40, atFive.Y});
    EXPECT_EQ(bar->Position(), 10);
    app.Drag(bar->Handle(), Centre(bar->ThumbRect()), {-40, atFive.Y});
    EXPECT_EQ(bar->Position(), 0);
}

TEST_F(TrackBar, AVerticalBarHasItsMaximumAtTheTop) {
    auto* bar = Bar(ShownForm(), 35, 220);
    bar->SetOrientation(toVertical);
    app.RunUntilIdle();
    // The position is still 0 here, so this is the thumb's place at the minimum, which a vertical
    // bar has at its lower end.
    const int bottom = bar->ThumbRect().Top;
    bar->SetPosition(10);
    const int top = bar->ThumbRect().Top;
    EXPECT_LT(top, bottom);
    EXPECT_LE(top, bar->Margin());
    EXPECT_GT(bar->ThumbRect().Width(), bar->ThumbRect().Height());  // the thumb lies across the track
    bar->SetPosition(4);
    events.clear();
    app.Focus(bar);
    app.KeyPress(bar, VK_UP);
    EXPECT_EQ(bar->Position(), 5);
    app.KeyPress(bar, VK_PRIOR);
    EXPECT_EQ(bar->Position(), 7);
    // A press on the track above the thumb pages up.
    app.MouseDown(bar->Handle(), {Centre(bar->TrackRect()).X, bar->TrackRect().Top + 3});
    app.MouseUp(bar->Handle(), {Centre(bar->TrackRect()).X, bar->TrackRect().Top + 3});
    EXPECT_EQ(bar->Position(), 9);
    // Dragging to the top gives the maximum.
    app.Drag(bar->Handle(), Centre(bar->ThumbRect()), {Centre(bar->ThumbRect()).X, -30});
    EXPECT_EQ(bar->Position(), 10);
}

TEST_F(TrackBar, ADisabledBarShowsThePressedThumbAndNoFocusBarsTakeNoFocus) {
    TForm* form = ShownForm();
    auto* bar = Bar(form);
    bar->SetTickMarks(zev_trackbar::tmBoth);  // a rectangular thumb: its face shows plainly
    bar->SetPosition(5);
    app.RunUntilIdle();
    // Four rows below the thumb's top edge, inside its face. Three neighbouring pixels are read
    // because in a dithered face a single one could still match the plain colour.
    const TPoint face{Centre(bar->ThumbRect()).X, bar->ThumbRect().Top + 4};
    std::vector<std::uint32_t> normal;
    for (int dx = 0; dx < 3; ++dx) normal.push_back(Rgb(bar, face.X + dx, face.Y));
    bar->SetEnabled(false);
    std::vector<std::uint32_t> disabled;
    for (int dx = 0; dx < 3; ++dx) disabled.push_back(Rgb(bar, face.X + dx, face.Y));
    EXPECT_EQ(normal, (std::vector<std::uint32_t>(3, 0xD4D0C8u)));
    EXPECT_NE(disabled, normal);  // the dithered face of the pressed frame

    // A focused bar marks its edge, here in its focus colour.
    auto* focused = Bar(form);
    // The first bar covers rows 10 to 45 of the form, so at 60 this one lies clear of it.
    focused->SetTop(60);
    focused->SetFocusColor(clRed);
    focused->SetUseFocusColor(true);
    app.Focus(focused);
    int red = 0;
    for (int x = 0; x < focused->Width(); ++x) red += Rgb(focused, x, 0) == 0xFF0000u;
    // A third of the width is enough to prove a mark along the top edge while still accepting a
    // broken line, such as one with every other pixel set.
    EXPECT_GT(red, focused->Width() / 3);

    auto* quiet = Bar(form);
    quiet->SetFocusStyle(tbNoFocus);
    app.MouseDown(quiet->Handle(), Centre(quiet->TrackRect()));
    app.MouseUp(quiet->Handle(), Centre(quiet->TrackRect()));
    EXPECT_FALSE(quiet->Focused());
}

TEST_F(TrackBar, AProgramsThumbTakesItsSizeFromItsFrames) {
    auto* bar = Bar(ShownForm());
    // Choosing the custom style before a bitmap has been given already yields a thumb that is not
    // null.
    bar->SetThumbStyle(tsCustom);
    EXPECT_NE(bar->GetThumb(), nullptr);
    TBitmap thumb;  // two frames of 15 x 12, the olive corner transparent
    thumb.SetSize(30, 12);
    thumb.Canvas()->Brush()->SetColor(clOlive);
    thumb.Canvas()->FillRect({0, 0, 30, 12});
    thumb.Canvas()->Brush()->SetColor(clRed);
    thumb.Canvas()->FillRect({2, 2, 13, 10});
    // The second frame repeats the first 15 pixels further right: 2..13 becomes 17..28. The
    // thumb's width is that of one frame, 30 / 2 = 15.
    thumb.Canvas()->FillRect({17, 2, 28, 10});
    bar->SetThumb(&thumb);
    bar->SetPosition(5);
    app.RunUntilIdle();
    EXPECT_EQ(bar->ThumbStyle(), tsCustom);
    EXPECT_EQ(bar->ThumbRect().Width(), 15);
    EXPECT_EQ(bar->ThumbRect().Height(), 12);
    EXPECT_EQ(Rgb(bar, Centre(bar->ThumbRect()).X, Centre(bar->ThumbRect()).Y), 0xFF0000u);
    EXPECT_NE(Rgb(bar, bar->ThumbRect().Left, bar->ThumbRect().Top), 0x808000u);  // the olive is left out
    // An empty thumb switches back to the generated one.
    TBitmap empty;
    bar->SetThumb(&empty);
    EXPECT_EQ(bar->ThumbStyle(), tsStandard);
    EXPECT_EQ(bar->GetThumb(), nullptr);
}

TEST_F(TrackBar, WithAThemeTheTrackAndThumbAreTheThemesParts) {
    std::vector<TThemeDraw> log;
    InstallRecordingTheme(&log);
    TForm* form = ShownForm();
    auto* bar = Bar(form);
    bar->Repaint();
    app.RunUntilIdle();
    // Removed before the checks, so the list is complete when it is read and the local log is no
    // longer in use by the recorder.
    RemoveRecordingTheme();
    std::vector<std::pair<int, int>> parts;
    for (const TThemeDraw& d : log) {
        EXPECT_EQ(d.ClassList, "TRACKBAR");
        parts.emplace_back(d.Part, d.State);
    }
    // Looks for the pair anywhere among the draws, whatever their order; the class name was
    // checked for every entry in the loop above.
    auto drawn = [&](int Part, int State) {
        return std::find(parts.begin(), parts.end(), std::make_pair(Part, State)) != parts.end();
    };
    EXPECT_TRUE(drawn(1, 1));  // the horizontal track
    EXPECT_TRUE(drawn(4, 1));  // the thumb pointing down at the ticks, normal
    EXPECT_TRUE(drawn(4, 2));  // and pressed
}

TEST_F(TrackBar, Snapshot) {
    TForm* form = ShownForm(480, 260);
    // Keeps what was asked of each bar, so that the pixel checks after the picture is saved
    // compare against the request and not against the bar's own answers.
    struct Shown {
        TZEVTrackBar* bar;
        TZEVTickMarks marks;
        int position;
    };
    std::vector<Shown> bars;
    struct Setup {
        TZEVOrientation orientation;
        TZEVTickMarks marks;
        int left, top, width, height, position;
    };
    for (const Setup& s : {Setup{toHorizontal, zev_trackbar::tmBottomRight, 10, 10, 220, 35, 3},
                           Setup{toHorizontal, zev_trackbar::tmTopLeft, 10, 55, 220, 35, 7},
                           Setup{toHorizontal, zev_trackbar::tmBoth, 10, 100, 220, 35, 10},
                           Setup{toVertical, zev_trackbar::tmBottomRight, 250, 10, 35, 220, 2},
                           Setup{toVertical, zev_trackbar::tmTopLeft, 300, 10, 35, 220, 6},
                           Setup{toVertical, zev_trackbar::tmBoth, 350, 10, 45, 220, 10}}) {
        auto* bar = Place<TZEVTrackBar>(form, s.left, s.top, s.width, s.height);
        bar->SetOrientation(s.orientation);
        bar->SetTickMarks(s.marks);
        bar->SetPosition(s.position);
        bars.push_back({bar, s.marks, s.position});
    }
    // Appears in the picture but is not added to the list: the checks below divide by 10, which
    // fits the default range of 0..10 and not this one's 0..100.
    auto* filter = Place<TZEVTrackBar>(form, 10, 150, 220, 20);  // as the client's filter holds it
    filter->SetInteger(0, 100);
    filter->SetInteger(1, 0);
    filter->SetPosition(30);
    filter->SetInteger(8, 10);
    app.RunUntilIdle();
    EXPECT_TRUE(app.SaveToPNG(form, SnapshotPath("trackbars.png")));
    // Each thumb sits where its position puts it along the track, and the tick marks are
    // dark dashes on the sides the bar asks for (looked for away from the thumb).
    for (const Shown& s : bars) {
        TZEVTrackBar* bar = s.bar;
        SCOPED_TRACE(std::to_string(bar->Left()) + "," + std::to_string(bar->Top()));
        const bool horizontal = bar->Orientation() == toHorizontal;
        const TRect track = bar->TrackRect(), thumb = bar->ThumbRect();
        const int along = horizontal ? (thumb.Left + thumb.Right) / 2 : (thumb.Top + thumb.Bottom) / 2;
        const int from = horizontal ? track.Left : track.Top, length = horizontal ? track.Width() : track.Height();
        // A vertical bar counts from the bottom: position 2 is expected 8/10 of the track down
        // from its top.
        const int expected = horizontal ? from + length * s.position / 10 : from + length * (10 - s.position) / 10;
        // The thumb stays within the track, so at either end its centre falls half a thumb short
        // of the track's end. The tolerance covers that half and two pixels of rounding.
        EXPECT_NEAR(along, expected, (horizontal ? thumb.Width() : thumb.Height()) / 2 + 2);
        int before = 0, after = 0;  // dark pixels above (left of) and below (right of) the track
        for (int y = 0; y < bar->Height(); ++y)
            for (int x = 0; x < bar->Width(); ++x) {
                const int a = horizontal ? x : y, across = horizontal ? y : x;
                // Leaves out the strip the thumb occupies, widened by two pixels, because its dark
                // outline would be counted as tick marks.
                if (a >= (horizontal ? thumb.Left : thumb.Top) - 2 && a <= (horizontal ? thumb.Right : thumb.Bottom) + 2)
                    continue;
                const std::uint32_t p = Rgb(bar, x, y);
                // Dark means that all three channels are below 0x60: black counts, while a mid
                // grey such as 0x808080 does not.
                if (((p >> 16) & 0xFF) >= 0x60 || ((p >> 8) & 0xFF) >= 0x60 || (p & 0xFF) >= 0x60) continue;
                if (across < (horizontal ? track.Top : track.Left) - 1) ++before;
                if (across > (horizontal ? track.Bottom : track.Right)) ++after;
            }
        // Compares one truth value with another, so marks on a side that should have none fail
        // just as missing marks do. A bar with marks on both sides must have them before and after
        // the track.
        EXPECT_EQ(before > 0, s.marks != zev_trackbar::tmBottomRight) << before;
        EXPECT_EQ(after > 0, s.marks != zev_trackbar::tmTopLeft) << after;
    }
}

}  // namespace

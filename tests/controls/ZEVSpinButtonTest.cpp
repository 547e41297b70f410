// Spin buttons as a user works them: which button a point hits, clicks repeated while
// the mouse is held, hot tracking one button at a time, the disabled look, and the
// arrow as painted.
#include <gtest/gtest.h>

#include <vector>

#include "controls/ZEVSpinButton.h"
#include "platform/gfx/Regions.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/support/Snapshots.h"

namespace {

using SpinButton = ControlsTest;

// Reduces a region to its bounding rectangle so that it can be compared with a TRect. The box says
// nothing about the shape inside it, so it settles the split for rectangular halves but not for a
// diagonal one, which is tested by clicks instead.
TRect RegionBox(HRGN Region) {
    TRect r;
    GetRgnBox(Region, &r);
    return r;
}

TEST_F(SpinButton, AnUpDownPairSplitsIntoHalvesOrAlongTheDiagonal) {
    TForm* form = ShownForm();
    auto* spin = Place<TZEVSpinButton>(form, 20, 20, 20, 20);
    EXPECT_EQ(spin->Width(), 20);
    spin->SetBtns({sbUp, sbDown});
    spin->SetSkew(false);
    app.RunUntilIdle();
    EXPECT_EQ(RegionBox(spin->ButtonRegion(sbUp)), TRect(0, 0, 20, 10));
    EXPECT_EQ(RegionBox(spin->ButtonRegion(sbDown)), TRect(0, 10, 20, 20));
    // With an odd height the spare row goes to the upper button: 21 rows split into 0..11 and
    // 11..21, eleven and ten rows.
    spin->SetHeight(21);
    app.RunUntilIdle();
    EXPECT_EQ(RegionBox(spin->ButtonRegion(sbUp)), TRect(0, 0, 20, 11));
    EXPECT_EQ(RegionBox(spin->ButtonRegion(sbDown)), TRect(0, 11, 20, 21));

    spin->SetHeight(20);
    spin->SetSkew(true);
    app.RunUntilIdle();
    std::vector<char> clicks;
    spin->OnUpClick = [&](TObject*) { clicks.push_back('u'); };
    spin->OnDownClick = [&](TObject*) { clicks.push_back('d'); };
    // Clicks are in form coordinates and the control starts at 20,20, so these land 2 pixels
    // inside the top-left corner and, further down, 2 pixels inside the bottom-right one, well
    // clear of the diagonal.
    app.Click(form->Handle(), {20 + 2, 20 + 2});
    // The pointer leaves the control between the clicks, so the second press does not begin with a
    // direct crossing from one button into the other, which updates just the button being left.
    app.MouseMove(form->Handle(), {300, 200});
    app.Click(form->Handle(), {20 + 18, 20 + 18});
    EXPECT_EQ(clicks, (std::vector<char>{'u', 'd'}));
}

TEST_F(SpinButton, ALeftRightPairHasNoRegionsAndNeitherDrawsNorFires) {
    TForm* form = ShownForm();
    // A white form makes a stray pixel visible: the loop below compares the control's whole 20 x
    // 20 area with white.
    form->SetColor(clWhite);
    auto* spin = Place<TZEVSpinButton>(form, 20, 20, 20, 20);
    spin->SetBtns({sbLeft, sbRight});
    int clicks = 0;
    spin->OnLeftClick = [&](TObject*) { ++clicks; };
    spin->OnRightClick = [&](TObject*) { ++clicks; };
    app.RunUntilIdle();
    for (TZEVSingleSpinButton b : {sbUp, sbDown, sbLeft, sbRight}) EXPECT_EQ(spin->ButtonRegion(b), nullptr);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(Rgb(form, 20 + x, 20 + y), 0xFFFFFFu) << x << "," << y;
    // These points are 5 and 15 pixels into the control, one in its left half and one in its
    // right.
    app.Click(form->Handle(), {25, 30});
    app.Click(form->Handle(), {35, 30});
    EXPECT_EQ(clicks, 0);
}

TEST_F(SpinButton, HoldingTheUpButtonRepeatsAfter300MsThenEvery100WhileCaptured) {
    TForm* form = ShownForm();
    auto* spin = Place<TZEVSpinButton>(form, 20, 20, 20, 20);
    spin->SetBtns({sbUp, sbDown});
    spin->SetSkew(false);
    int ups = 0, downs = 0;
    spin->OnUpClick = [&](TObject*) { ++ups; };
    spin->OnDownClick = [&](TObject*) { ++downs; };
    app.RunUntilIdle();
    // Row 24 of the form is row 4 of the control, inside the upper half. The press itself counts
    // as the first click, before time has advanced.
    app.MouseDown(form->Handle(), {30, 24});
    EXPECT_EQ(ups, 1);
    app.Advance(299);
    EXPECT_EQ(ups, 1);
    app.Advance(1);
    EXPECT_EQ(ups, 2);
    // The repeats now fall at 400 and 500 ms after the press, which takes the count from 2 to 4.
    app.Advance(200);
    EXPECT_EQ(ups, 4);
    app.MouseUp(form->Handle(), {30, 24});
    app.Advance(500);  // no capture, no repeats
    EXPECT_EQ(ups, 4);
    EXPECT_EQ(downs, 0);
}

TEST_F(SpinButton, AMoveFromOneHalfIntoTheOtherUpdatesOnlyTheFirstButton) {
    TForm* form = ShownForm();
    auto* spin = Place<TZEVSpinButton>(form, 20, 20, 20, 20);
    spin->SetBtns({sbUp, sbDown});
    spin->SetSkew(false);
    app.RunUntilIdle();
    app.MouseMove(form->Handle(), {30, 24});
    EXPECT_EQ(spin->ButtonState(sbUp), bpsHot);
    // Row 35 is row 15 of the control, in the lower half. This one move cools the up button but
    // leaves the down button normal; it takes the further move of one pixel below to make that one
    // hot.
    app.MouseMove(form->Handle(), {30, 35});
    EXPECT_EQ(spin->ButtonState(sbUp), bpsNormal);
    EXPECT_EQ(spin->ButtonState(sbDown), bpsNormal);
    app.MouseMove(form->Handle(), {31, 35});
    EXPECT_EQ(spin->ButtonState(sbDown), bpsHot);
    // The leave is called directly, with the pointer still where the last move put it.
    spin->MouseLeave();
    EXPECT_EQ(spin->ButtonState(sbDown), bpsNormal);
}

TEST_F(SpinButton, TheUpArrowIsBlackHotInTealAndDisabledInGrey) {
    TForm* form = ShownForm();
    auto* spin = Place<TZEVSpinButton>(form, 20, 20, 20, 20);
    const auto arrow = [&](TPoint P) { return Rgb(form, 20 + P.X, 20 + P.Y); };
    // The arrow's tip and two points two rows lower, two columns to either side: enough to show
    // that it points up and widens downwards.
    for (TPoint p : {TPoint{9, 8}, TPoint{7, 10}, TPoint{11, 10}}) EXPECT_EQ(arrow(p), 0x000000u);
    app.SaveToPNG(form->Handle(), SnapshotPath("spin_up_normal.png"));

    app.MouseMove(form->Handle(), {30, 30});
    EXPECT_EQ(spin->ButtonState(sbUp), bpsHot);
    for (TPoint p : {TPoint{9, 8}, TPoint{7, 10}, TPoint{11, 10}}) EXPECT_EQ(arrow(p), 0x008080u);
    app.SaveToPNG(form->Handle(), SnapshotPath("spin_up_hot.png"));

    // The pointer is taken off first, so that enabling the control again can be expected to give
    // the normal state and not the hot one.
    app.MouseMove(form->Handle(), {300, 200});
    spin->SetEnabled(false);
    EXPECT_EQ(spin->ButtonState(sbUp), bpsDisabled);
    EXPECT_EQ(arrow({9, 8}), 0x808080u);
    app.SaveToPNG(form->Handle(), SnapshotPath("spin_up_disabled.png"));
    spin->SetEnabled(true);
    EXPECT_EQ(spin->ButtonState(sbUp), bpsNormal);
    EXPECT_EQ(arrow({9, 8}), 0x000000u);
}

TEST_F(SpinButton, DisablingAPairPaintsBothDisabledAndEnablingRestoresThem) {
    TForm* form = ShownForm();
    auto* spin = Place<TZEVSpinButton>(form, 20, 20, 20, 20);
    spin->SetBtns({sbUp, sbDown});
    app.RunUntilIdle();
    spin->SetEnabled(false);
    EXPECT_EQ(spin->ButtonState(sbUp), bpsDisabled);
    EXPECT_EQ(spin->ButtonState(sbDown), bpsDisabled);
    // Skewed: the up arrow near the top-left, the down one near the bottom-right.
    EXPECT_EQ(Rgb(form, 20 + 4, 20 + 3), 0x808080u);
    app.SaveToPNG(form->Handle(), SnapshotPath("spin_pair_disabled.png"));
    spin->SetEnabled(true);
    EXPECT_EQ(spin->ButtonState(sbUp), bpsNormal);
    EXPECT_EQ(spin->ButtonState(sbDown), bpsNormal);
    EXPECT_EQ(Rgb(form, 20 + 4, 20 + 3), 0x000000u);
    app.SaveToPNG(form->Handle(), SnapshotPath("spin_pair_normal.png"));
}

TEST_F(SpinButton, ThemedPairsDrawTheSpinOrScrollBarParts) {
    std::vector<TThemeDraw> log;
    InstallRecordingTheme(&log);
    TForm* form = ShownForm();
    auto* spin = Place<TZEVSpinButton>(form, 20, 20, 20, 20);
    spin->SetBtns({sbUp, sbDown});  // skewed, but themes split into halves
    app.RunUntilIdle();
    EXPECT_EQ(RegionBox(spin->ButtonRegion(sbUp)), TRect(0, 0, 20, 10));
    // Searches the whole log, so neither the order of the draws nor additional ones affect the
    // result.
    const auto drawn = [&](const char* Class, int Part, int State) {
        for (const TThemeDraw& d : log)
            if (d.ClassList == Class && d.Part == Part && d.State == State) return true;
        return false;
    };
    EXPECT_TRUE(drawn("SPIN", 1, 1));
    EXPECT_TRUE(drawn("SPIN", 2, 4));
    // Emptied before the style changes, so the matches below must come from painting done after
    // this point.
    log.clear();
    spin->SetExtStyle(seSpinScrollBar);
    spin->SetBtns({sbDown});
    app.RunUntilIdle();
    EXPECT_TRUE(drawn("SCROLLBAR", 1, 5));
    EXPECT_TRUE(drawn("SCROLLBAR", 1, 8));
    // The recorder was given the address of the local log, so it is removed before that vector
    // goes out of scope.
    RemoveRecordingTheme();
}

}  // namespace

// The library's scroll bar as a user works it: values kept in range, the thumb's length
// and place, paging in the track while the mouse is held, the arrow buttons at the ends,
// dragging the thumb, the page keys, and the focus caret on the thumb.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "controls/ZEVScrollBar.h"
#include "platform/win/Caret.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/VirtualKeys.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/support/Snapshots.h"

namespace {

// Works a scroll bar through simulated mouse, keys and time and compares its position, the place
// of its parts and the scroll codes it reports. Bar hooks OnScroll to the shared list of codes,
// and tests clear that list between stages so that a press and its release can be judged apart.
// The pixel figures rest on one geometry: the thumb is 16 long and starts at 17, so 100 positions
// are spread over 150 pixels of travel. Values set from code must leave the list empty.
class ScrollBar : public ControlsTest {
protected:
    // A horizontal bar 200 wide at (20, 20): a track of 166 pixels between the buttons.
    TZEVScrollBar* Bar(TForm* Form) {
        // The track is 200 less two buttons of 16 and a bevel of 1 at each end: 200 - 32 - 2 =
        // 166.
        auto* bar = Place<TZEVScrollBar>(Form, 20, 20, 200, 16);
        // Attached after placing, so codes raised while the bar is set up are not recorded.
        bar->OnScroll = [this](TObject*, TScrollCode Code, int&) { codes.push_back(Code); };
        app.RunUntilIdle();
        return bar;
    }
    // A point of the bar in the form's coordinates.
    static TPoint At(TZEVScrollBar* Bar, int X, int Y) { return {Bar->Left() + X, Bar->Top() + Y}; }
    // Counts since the last clear, for checks where the other codes and their order do not matter.
    int Count(TScrollCode Code) const { return static_cast<int>(std::count(codes.begin(), codes.end(), Code)); }

    std::vector<TScrollCode> codes;
};

TEST_F(ScrollBar, ValuesStayInRangeWithoutScrollEvents) {
    TForm* form = ShownForm();
    TZEVScrollBar* bar = Bar(form);
    bar->SetPosition(50);
    // A maximum below the minimum is raised to it, so the range becomes 0 to 0 and pulls the
    // position down from 50.
    bar->SetMax(-5);
    EXPECT_EQ(bar->Max(), 0);
    EXPECT_EQ(bar->Min(), 0);
    EXPECT_EQ(bar->Position(), 0);
    bar->SetMax(100);
    bar->SetPosition(150);
    EXPECT_EQ(bar->Position(), 100);
    bar->SetMin(120);  // above Max: lowered to it
    EXPECT_EQ(bar->Min(), 100);
    bar->SetMin(0);
    bar->SetPosition(-3);
    EXPECT_EQ(bar->Position(), 0);
    EXPECT_TRUE(codes.empty());
}

TEST_F(ScrollBar, AnAutomaticThumbTakesWhatTheRangeLeavesOfTheTrack) {
    TForm* form = ShownForm();
    TZEVScrollBar* bar = Bar(form);
    // Works back from the wanted track: 100 for it, 16 for each button and the bevel at both ends.
    bar->SetWidth(100 + 2 * 16 + 2 * bar->BevelExt());
    bar->SetThumbMode(zev_thumb::tmAuto);
    bar->SetThumbLength(30);  // ignored in the automatic mode
    // The thumb gets the track less the range: 100 - 50 = 50, not the 30 asked for.
    bar->SetMax(50);
    EXPECT_EQ(bar->TrackLength(), 100);
    EXPECT_EQ(bar->ThumbLength(), 50);
    EXPECT_EQ(bar->Thumb()->Width(), 50);
    // Here 100 - 200 would be negative, so the length stops at its minimum of 8.
    bar->SetMax(200);
    EXPECT_EQ(bar->ThumbLength(), 8);
    // The thumb moves in proportion: at the end it touches the down button.
    bar->SetPosition(200);
    EXPECT_EQ(bar->Thumb()->BoundsRect().Right, bar->DownButton()->Left());
    EXPECT_TRUE(codes.empty());
}

TEST_F(ScrollBar, ATrackShorterThanTheThumbKeepsTheThumbAfterTheUpButton) {
    TForm* form = ShownForm();
    TZEVScrollBar* bar = Bar(form);
    // Leaves a track of 40 - 34 = 6 for a thumb of 16.
    bar->SetWidth(40);
    app.RunUntilIdle();  // the paint lays the parts out again
    // Stops the test if the bar is not really too short, as the loop would then prove nothing.
    ASSERT_LT(bar->TrackLength(), bar->ThumbLength());
    // The travel would be 6 - 16 = -10, which taken as it is would draw the thumb back over the up
    // button as the position grows.
    for (Integer position : {0, 50, 100}) {
        bar->SetPosition(position);
        EXPECT_GE(bar->Thumb()->Left(), bar->UpButton()->BoundsRect().Right) << position;
    }
}

TEST_F(ScrollBar, HoldingThePressInTheTrackPagesUntilTheThumbReachesTheMouse) {
    TForm* form = ShownForm();
    TZEVScrollBar* bar = Bar(form);
    ASSERT_EQ(bar->TrackLength(), 166);
    // Each page is 10 positions or 15 pixels. At 70 the thumb covers 122 to 138 and still lies
    // before 150; at 80 it covers 137 to 153, so paging stops there.
    const TPoint press = At(bar, 150, 8);
    app.MouseDown(form->Handle(), press);
    EXPECT_EQ(bar->Position(), 10);
    // The end-scroll code comes before the page code at the press itself, not at the release.
    EXPECT_EQ(codes, (std::vector<TScrollCode>{scEndScroll, scPageDown}));
    // The repeats start after the delay every scroll bar keeps, then come at its pace.
    app.Advance(ScrollRepeatDelay - 1);
    EXPECT_EQ(bar->Position(), 10);
    app.Advance(1);
    EXPECT_EQ(bar->Position(), 20);
    app.Advance(5 * ScrollRepeatInterval);
    EXPECT_EQ(bar->Position(), 70);
    app.Advance(ScrollRepeatInterval);
    EXPECT_EQ(bar->Position(), 80);  // the thumb now lies under the mouse
    EXPECT_LE(bar->Thumb()->Left(), 150);
    EXPECT_GT(bar->Thumb()->BoundsRect().Right, 150);
    app.Advance(1000);
    EXPECT_EQ(bar->Position(), 80);
    // One page from the press, one after the delay, then five and one at the repeat interval.
    EXPECT_EQ(Count(scPageDown), 8);
    app.MouseUp(form->Handle(), press);

    // Before the thumb the press pages up; releasing stops the repeats.
    codes.clear();
    app.MouseDown(form->Handle(), At(bar, 40, 8));
    EXPECT_EQ(bar->Position(), 70);
    EXPECT_EQ(codes, (std::vector<TScrollCode>{scEndScroll, scPageUp}));
    app.MouseUp(form->Handle(), At(bar, 40, 8));
    // The thumb still lies beyond the mouse at 40, so it is the release that stops the paging, not
    // the thumb's arrival.
    app.Advance(500);
    EXPECT_EQ(bar->Position(), 70);
}

TEST_F(ScrollBar, AHeldPressNeverPagesBackPastTheMouse) {
    TForm* form = ShownForm();
    TZEVScrollBar* bar = Bar(form);
    bar->SetLargeChange(60);  // one page moves the thumb 90 pixels, past the mouse
    // The thumb jumps from 17 to 107, past the mouse at 60. The direction of the press must hold,
    // or the repeats would swing back and forth.
    app.MouseDown(form->Handle(), At(bar, 60, 8));
    EXPECT_EQ(bar->Position(), 60);
    app.Advance(500);
    EXPECT_EQ(bar->Position(), 60);
    EXPECT_EQ(Count(scPageUp), 0);
    app.MouseUp(form->Handle(), At(bar, 60, 8));
}

TEST_F(ScrollBar, TheDownArrowAtTheEndChangesNothingButItsReleaseReportsTheBottom) {
    TForm* form = ShownForm();
    TZEVScrollBar* bar = Bar(form);
    // The down button begins at 17 + 166 = 183, so 190 lies on it.
    const TPoint arrow = At(bar, 190, 8);
    app.Click(form->Handle(), arrow);
    EXPECT_EQ(bar->Position(), 1);
    EXPECT_EQ(Count(scLineDown), 1);

    bar->SetPosition(100);
    codes.clear();
    app.MouseDown(form->Handle(), arrow);
    EXPECT_EQ(bar->Position(), 100);
    EXPECT_EQ(Count(scLineDown), 0);
    // Cleared again between press and release, so the codes checked next come from the release
    // alone.
    codes.clear();
    app.MouseUp(form->Handle(), arrow);
    EXPECT_EQ(codes, (std::vector<TScrollCode>{scEndScroll, scBottom}));
}

TEST_F(ScrollBar, DraggingTheThumbMovesThePositionInProportion) {
    TForm* form = ShownForm();
    TZEVScrollBar* bar = Bar(form);
    // 100 positions over 150 pixels of travel: 30 pixels are 20 positions.
    const TPoint grip = Centre(bar->Thumb()->BoundsRect());
    app.MouseDown(form->Handle(), At(bar, grip.X, grip.Y));
    // 30 * 100 / 150 = 20 positions, reported by a single track code for the one move.
    app.MouseMove(form->Handle(), At(bar, grip.X + 30, grip.Y));
    EXPECT_EQ(bar->Position(), 20);
    EXPECT_EQ(Count(scTrack), 1);
    app.MouseUp(form->Handle(), At(bar, grip.X + 30, grip.Y));
    EXPECT_EQ(codes.back(), scPosition);

    // A thumb as long as the track: any drag is one position.
    bar->SetPosition(0);
    // The travel is now 0, so the proportion has nothing to divide by; a drag of 57 pixels must
    // still give one position.
    bar->SetThumbLength(bar->TrackLength());
    const TPoint all = Centre(bar->Thumb()->BoundsRect());
    app.MouseDown(form->Handle(), At(bar, all.X, all.Y));
    app.MouseMove(form->Handle(), At(bar, all.X + 57, all.Y));
    app.MouseUp(form->Handle(), At(bar, all.X + 57, all.Y));
    EXPECT_EQ(bar->Position(), 1);
}

TEST_F(ScrollBar, PageKeysMoveByTheLargeChangeWithOneScrollEvent) {
    TForm* form = ShownForm();
    TZEVScrollBar* bar = Bar(form);
    bar->SetPosition(50);
    // Only this press names the bar; the keys that follow reach it without naming it.
    app.KeyPress(bar, VK_PRIOR);
    EXPECT_EQ(bar->Position(), 40);
    EXPECT_EQ(codes, std::vector<TScrollCode>{scPageUp});
    codes.clear();
    app.KeyPress(VK_NEXT);
    EXPECT_EQ(bar->Position(), 50);
    EXPECT_EQ(codes, std::vector<TScrollCode>{scPageDown});
    codes.clear();
    // On a horizontal bar the left arrow is a line up. Unlike a page key it reports an end-scroll
    // first.
    app.KeyPress(VK_LEFT);
    EXPECT_EQ(bar->Position(), 49);
    EXPECT_EQ(codes, (std::vector<TScrollCode>{scEndScroll, scLineUp}));
    // A page up from 5 would give -5; the position stops at 0, and the end-scroll and top codes
    // follow the page code.
    bar->SetPosition(5);
    codes.clear();
    app.KeyPress(VK_PRIOR);
    EXPECT_EQ(bar->Position(), 0);
    EXPECT_EQ(codes, (std::vector<TScrollCode>{scPageUp, scEndScroll, scTop}));
}

TEST_F(ScrollBar, TheFocusShowsACaretOnTheThumb) {
    TForm* form = ShownForm();
    // Holds the focus first, so that the click on the thumb is what brings it to the bar.
    auto* other = Place<TZEVScrollBar>(form, 20, 100, 200, 16);
    TZEVScrollBar* bar = Bar(form);
    app.Focus(other);
    ASSERT_FALSE(bar->Focused());
    const TPoint grip = Centre(bar->Thumb()->BoundsRect());
    app.Click(form->Handle(), At(bar, grip.X, grip.Y));
    EXPECT_TRUE(bar->Focused());
    TCaretInfo caret = GetCaretInfo();
    EXPECT_EQ(caret.Window, bar->Thumb()->Handle());
    EXPECT_TRUE(caret.Shown);
    // One pixel in from the left and top, and 3 less than the thumb in each direction: a thumb 16
    // wide has its caret from 1 to 14.
    EXPECT_EQ(caret.Rect, TRect(1, 1, 1 + bar->Thumb()->Width() - 3, 1 + bar->Thumb()->Height() - 3));
    app.SaveToPNG(form->Handle(), SnapshotPath("scrollbar_focused.png"));

    // Takes effect while the bar still has the focus; the caret goes without waiting for a focus
    // change.
    bar->SetHideFocus(true);
    EXPECT_FALSE(GetCaretInfo().Shown);
    app.Focus(other);
    EXPECT_NE(GetCaretInfo().Window, bar->Thumb()->Handle());

    // A disabled bar hides its thumb, and enabling it must bring the thumb back.
    bar->SetEnabled(false);
    EXPECT_FALSE(bar->Thumb()->Visible());
    app.SaveToPNG(form->Handle(), SnapshotPath("scrollbar_disabled.png"));
    bar->SetEnabled(true);
    EXPECT_TRUE(bar->Thumb()->Visible());
}

TEST_F(ScrollBar, AVerticalBarHasItsUpButtonOnTopAndTakesItsWidth) {
    TForm* form = ShownForm();
    auto* bar = Place<TZEVScrollBar>(form, 300, 20, 16, 200);
    bar->SetKind(skVertical);
    // The bar width is the size across the bar: Width for a vertical one, Height for a horizontal
    // one.
    bar->SetBarWidth(20);
    app.RunUntilIdle();
    EXPECT_EQ(bar->Width(), 20);
    EXPECT_EQ(bar->UpButton()->Btns(), TZEVSpinButtons{sbUp});
    EXPECT_EQ(bar->UpButton()->Top(), bar->BevelExt() + 1);
    EXPECT_GT(bar->DownButton()->Top(), bar->Thumb()->Top());
    EXPECT_EQ(bar->Thumb()->Top(), bar->BevelExt() + 16);
    bar->SetPosition(100);
    // At the end position one pixel is left between the thumb and the down button.
    EXPECT_EQ(bar->Thumb()->BoundsRect().Bottom, bar->DownButton()->Top() - 1);
    bar->SetBarWidth(0);
    EXPECT_EQ(bar->Width(), 17);  // the system's scroll-bar width
    app.SaveToPNG(form->Handle(), SnapshotPath("scrollbar_vertical.png"));
}

TEST_F(ScrollBar, ASettingsObjectCopiesItsLookOntoABar) {
    TForm* form = ShownForm();
    TZEVScrollBar* bar = Bar(form);
    TZEVScrollBarObject look;
    int changes = 0;
    look.OnChange = [&](TObject*) { ++changes; };
    look.SetLargeChange(25);
    look.SetThumbColor(clRed);
    look.SetBarWidth(18);
    look.SetBackStyle(bsUser);
    look.SetCursor(crHandPoint);
    // One notice for each of the five setters, including the cursor, which is not passed on to the
    // bar below.
    EXPECT_EQ(changes, 5);
    look.AssignToScrollBar(bar);
    EXPECT_EQ(bar->LargeChange(), 25);
    EXPECT_EQ(bar->ThumbColor(), clRed);
    EXPECT_EQ(bar->Height(), 18);
    EXPECT_EQ(bar->BackStyle(), bsUser);
    EXPECT_EQ(bar->Back()->Style(), sfBrush);
    EXPECT_NE(bar->Cursor(), crHandPoint);
    app.RunUntilIdle();
    // The user fill: a solid blue track.
    EXPECT_EQ(Rgb(form, bar->Left() + 100, bar->Top() + 2), 0x0000FFu);
    app.SaveToPNG(form->Handle(), SnapshotPath("scrollbar_user_fill.png"));
}

TEST_F(ScrollBar, AThemedBarDrawsTheScrollBarParts) {
    // The recording theme keeps a pointer to this list, so the list must live until the theme is
    // removed.
    std::vector<TThemeDraw> log;
    InstallRecordingTheme(&log);
    TForm* form = ShownForm();
    TZEVScrollBar* bar = Bar(form);
    bar->Repaint();
    app.RunUntilIdle();
    // Looks for at least one matching draw; order and repeats do not matter.
    const auto drawn = [&](int Part, int State) {
        return std::any_of(log.begin(), log.end(), [&](const TThemeDraw& d) {
            return d.ClassList == "SCROLLBAR" && d.Part == Part && d.State == State;
        });
    };
    EXPECT_TRUE(drawn(1, 9));   // left arrow, normal
    EXPECT_TRUE(drawn(1, 13));  // right arrow, normal
    EXPECT_TRUE(drawn(2, 1));   // horizontal thumb
    EXPECT_TRUE(drawn(8, 0));   // its gripper
    // The checks above are EXPECTs, which do not leave the test on failure, so the theme is
    // removed before the list goes out of scope.
    RemoveRecordingTheme();
}

}  // namespace

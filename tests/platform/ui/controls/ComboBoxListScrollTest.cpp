// A combo box's dropped list with more items than it shows: its own scroll bar steps,
// pages and drags it at the pace of every bar while the list stays open and the
// selection stays; the wheel scrolls it; a row clicked after scrolling is the choice and
// any other press, or Escape, closes it without one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/ui/Forms.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/VirtualKeys.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/ScrollBarPoints.h"

namespace {

constexpr int ItemCount = 26, Shown = 8;
constexpr int LastTop = ItemCount - Shown;

// A combo of 26 items with one selected (the fourth unless told), dropped open.
struct TDroppedCombo {
    HeadlessApp app;
    TForm* form = nullptr;
    TComboBox* combo = nullptr;
    HWND list = nullptr;
    int changes = 0, closes = 0;

    explicit TDroppedCombo(TComboBoxStyle Style = csDropDownList, int Selected = 3) {
        form = app.CreateForm<TForm>();
        form->SetBounds(0, 0, 320, 400);
        combo = new TComboBox(form);
        combo->SetParent(form);
        combo->SetStyle(Style);
        combo->SetBounds(10, 10, 150, 21);
        for (int i = 0; i < ItemCount; ++i) combo->Items()->Add("Датчик " + std::to_string(i));
        combo->SetItemIndex(Selected);
        combo->OnChange = [this](TObject*) { ++changes; };
        combo->OnCloseUp = [this](TObject*) { ++closes; };
        form->Show();
        app.RunUntilIdle();
        app.Focus(combo);
        combo->SetDroppedDown(true);
        app.RunUntilIdle();
        EnumThreadWindows(GetCurrentThreadId(), [&](HWND h) {
            if ((GetWindowLong(h, GWL_STYLE) & WS_POPUP) != 0 && IsWindowVisible(h) && h != form->Handle()) list = h;
            return true;
        });
    }
    // The list shows its first rows with a bar beside them.
    ::testing::AssertionResult Dropped() {
        if (list == nullptr || !combo->DroppedDown()) return ::testing::AssertionFailure() << "no list dropped";
        TRect c;
        GetClientRect(list, &c);
        if (c.Height() / RowHeight() != Shown) return ::testing::AssertionFailure() << c.Height() << " pixels of rows";
        if (IsRectEmpty(ScrollBarRect(list, SB_VERT))) return ::testing::AssertionFailure() << "no scroll bar";
        return ::testing::AssertionSuccess();
    }
    int RowHeight() { return static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0)); }
    int Top() { return static_cast<int>(SendMessage(combo->Handle(), CB_GETTOPINDEX, 0, 0)); }
    // The list is open, still holds the mouse, and the selection is as it was.
    void ExpectOpenAndUnchanged() {
        EXPECT_TRUE(combo->DroppedDown());
        EXPECT_TRUE(IsWindowVisible(list));
        EXPECT_EQ(GetCapture(), list);
        EXPECT_EQ(combo->ItemIndex(), 3);
        EXPECT_EQ(changes, 0);
        EXPECT_EQ(closes, 0);
    }
};

// However far down the selected item lies, the list drops open with it on its rows and
// no row past its end, the bar's thumb where the rows are.
TEST(DroppedListScroll, TheListDropsWithTheSelectedItemOnItsRowsAndItsBarBesideThem) {
    const struct {
        int Selected, Top;
    } cases[] = {{3, 0}, {7, 0}, {8, 1}, {20, 13}, {25, LastTop}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Selected);
        TDroppedCombo d(csDropDownList, c.Selected);
        ASSERT_TRUE(d.Dropped());
        EXPECT_EQ(d.Top(), c.Top);
        EXPECT_EQ(GetScrollPos(d.list, SB_VERT), c.Top);
        EXPECT_EQ(SendMessage(d.list, LB_GETCURSEL, 0, 0), c.Selected);
        // The down arrow steps on from there, as far as the last page.
        d.app.Click(d.list, ScrollArrowPoint(d.list, SB_VERT, false));
        EXPECT_EQ(d.Top(), std::min(c.Top + 1, LastTop));
        d.combo->SetDroppedDown(false);
        d.combo->SetDroppedDown(true);  // dropped again, the same rows
        EXPECT_EQ(d.Top(), c.Top);
    }
}

TEST(DroppedListScroll, TheDownArrowHeldStepsTheListAtThePaceOfEveryBar) {
    TDroppedCombo d;
    ASSERT_TRUE(d.Dropped());
    const TPoint down = ScrollArrowPoint(d.list, SB_VERT, false);
    d.app.MouseDown(d.list, down);
    EXPECT_EQ(d.Top(), 1);
    d.app.Advance(ScrollRepeatDelay - 1);
    EXPECT_EQ(d.Top(), 1);
    d.app.Advance(1);
    EXPECT_EQ(d.Top(), 2);
    d.app.Advance(3 * ScrollRepeatInterval);
    EXPECT_EQ(d.Top(), 5);
    EXPECT_EQ(GetScrollPos(d.list, SB_VERT), 5);
    d.ExpectOpenAndUnchanged();
    d.app.MouseUp(d.list, down);
    d.app.Advance(5 * ScrollRepeatInterval);
    EXPECT_EQ(d.Top(), 5);
    d.ExpectOpenAndUnchanged();

    // A click on the up arrow steps back once; held at the end, the bar stops there.
    d.app.Click(d.list, ScrollArrowPoint(d.list, SB_VERT, true));
    EXPECT_EQ(d.Top(), 4);
    d.app.MouseDown(d.list, down);
    d.app.Advance(ScrollRepeatDelay + 30 * ScrollRepeatInterval);
    d.app.MouseUp(d.list, down);
    EXPECT_EQ(d.Top(), LastTop);
    d.ExpectOpenAndUnchanged();
}

TEST(DroppedListScroll, TheTrackPagesTheListAndTheThumbDragsIt) {
    TDroppedCombo d;
    ASSERT_TRUE(d.Dropped());
    // Held at the foot of the track: a page at once, then on until the thumb is there.
    const int arrow = GetSystemMetrics(SM_CXVSCROLL);
    const TPoint foot = ScrollBarPoint(d.list, SB_VERT, -arrow - 2);
    d.app.MouseDown(d.list, foot);
    EXPECT_EQ(d.Top(), Shown);
    d.app.Advance(ScrollRepeatDelay + 5 * ScrollRepeatInterval);
    d.app.MouseUp(d.list, foot);
    EXPECT_EQ(d.Top(), LastTop);
    d.ExpectOpenAndUnchanged();

    // The thumb, now at the foot, dragged up to the head: the list follows the drag.
    const int thumb = -arrow - 4;
    d.app.MouseDown(d.list, ScrollBarPoint(d.list, SB_VERT, thumb));
    d.app.MouseMove(d.list, ScrollBarPoint(d.list, SB_VERT, thumb - 20));
    EXPECT_LT(d.Top(), LastTop);
    EXPECT_GT(d.Top(), 0);
    d.app.MouseMove(d.list, ScrollBarPoint(d.list, SB_VERT, 0));
    d.app.MouseUp(d.list, ScrollBarPoint(d.list, SB_VERT, 0));
    EXPECT_EQ(d.Top(), 0);
    EXPECT_EQ(GetScrollPos(d.list, SB_VERT), 0);
    d.ExpectOpenAndUnchanged();
}

TEST(DroppedListScroll, TheWheelScrollsTheOpenListAndLeavesTheSelection) {
    for (TComboBoxStyle style : {csDropDownList, csDropDown}) {
        SCOPED_TRACE(style);
        TDroppedCombo d(style);
        ASSERT_TRUE(d.Dropped());
        const TPoint row = {20, d.RowHeight() / 2};
        d.app.Wheel(d.list, row, -WHEEL_DELTA);
        EXPECT_EQ(d.Top(), 3);
        d.app.Wheel(d.list, row, -10 * WHEEL_DELTA);  // past the end
        EXPECT_EQ(d.Top(), LastTop);
        d.app.Wheel(d.list, row, WHEEL_DELTA);
        EXPECT_EQ(d.Top(), LastTop - 3);
        d.ExpectOpenAndUnchanged();
        EXPECT_EQ(d.combo->Text(), "Датчик 3");
    }
}

// Scrolled to its end by the bar, the list ends by a row clicked, a press elsewhere or
// Escape: only the row is a choice.
TEST(DroppedListScroll, AfterScrollingARowClickChoosesAndAnythingElseClosesWithoutAChoice) {
    enum TEnd { RowClicked, PressedOutside, RightPressedOutside, PressedOnTheCombo, Escape };
    for (TEnd end : {RowClicked, PressedOutside, RightPressedOutside, PressedOnTheCombo, Escape}) {
        SCOPED_TRACE(end);
        TDroppedCombo d;
        ASSERT_TRUE(d.Dropped());
        const TPoint down = ScrollArrowPoint(d.list, SB_VERT, false);
        d.app.MouseDown(d.list, down);
        d.app.Advance(ScrollRepeatDelay + 30 * ScrollRepeatInterval);
        d.app.MouseUp(d.list, down);
        ASSERT_EQ(d.Top(), LastTop);

        // The points elsewhere as the list, which holds the mouse, gets them.
        TPoint outside = d.form->ClientToScreen({300, 380}), onCombo = d.combo->ClientToScreen({20, 8});
        ScreenToClient(d.list, &outside);
        ScreenToClient(d.list, &onCombo);
        const TPoint thirdRow = {20, d.RowHeight() * 2 + d.RowHeight() / 2};
        switch (end) {
        case RowClicked: d.app.Click(d.list, thirdRow); break;
        case PressedOutside: d.app.Click(d.list, outside); break;
        case RightPressedOutside: d.app.Click(d.list, outside, TDriverButton::Right); break;
        case PressedOnTheCombo: d.app.Click(d.list, onCombo); break;
        case Escape: d.app.KeyPress(VK_ESCAPE); break;
        }
        EXPECT_FALSE(d.combo->DroppedDown());
        EXPECT_FALSE(IsWindowVisible(d.list));
        EXPECT_NE(GetCapture(), d.list);
        EXPECT_EQ(d.closes, 1);
        EXPECT_EQ(d.combo->ItemIndex(), end == RowClicked ? LastTop + 2 : 3);
        EXPECT_EQ(d.changes, end == RowClicked ? 1 : 0);
    }
}

}  // namespace

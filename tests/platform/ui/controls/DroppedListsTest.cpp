// The two dropped lists, the combo box control's and the system combo box window's (the
// grid's wide choice list), take the mouse, the wheel and the keys alike: the release over
// a row chooses it, whatever was highlighted before and with no move before it; a press of
// any button outside the list closes it without a choice; a notch of the wheel scrolls both
// by the system's wheel lines, at most a page; Up and Down move the highlight, from the row
// the pointer highlighted, Enter chooses the highlighted row and Escape closes the list
// without a choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/Colors.h"
#include "platform/ui/Forms.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/UnicodeWindows.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/ScrollBarPoints.h"
#include "tests/support/Snapshots.h"
#include "tests/support/WheelLines.h"

namespace {

constexpr int ChoiceItems = 26, ChoiceRows = 8, ChoiceSelected = 3;

enum class TListKind { Control, SystemWindow };

const char* ListName(TListKind Kind) { return Kind == TListKind::Control ? "combo box control" : "system combo box"; }

// A combo of 26 items with the fourth current, its list dropped open; the notifications
// its parent hears are counted.
struct TDroppedChoice {
    HeadlessApp app;
    TForm* form = nullptr;
    HWND combo = nullptr;
    HWND list = nullptr;
    int changes = 0, closes = 0;

    explicit TDroppedChoice(TListKind Kind) {
        form = app.CreateForm<TForm>();
        form->SetBounds(0, 0, 320, 400);
        if (Kind == TListKind::Control) {
            auto* control = new TComboBox(form);
            control->SetParent(form);
            control->SetStyle(csDropDownList);
            control->SetBounds(10, 10, 150, 21);
            combo = control->Handle();
        } else {
            combo = CreateWindowExW(0, u"COMBOBOX", nullptr, WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 150, 24,
                                    form->Handle(), nullptr, nullptr, nullptr);
        }
        for (int i = 0; i < ChoiceItems; ++i) {
            const String item = "Датчик " + std::to_string(i);
            SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        }
        SendMessage(combo, CB_SETCURSEL, ChoiceSelected, 0);
        TWndMethod previous = form->WindowProc;
        form->WindowProc = [this, previous](TMessage& Message) {
            if (Message.Msg == WM_COMMAND && reinterpret_cast<HWND>(Message.LParam) == combo) {
                if (Message.WParamHi() == CBN_SELCHANGE) ++changes;
                if (Message.WParamHi() == CBN_CLOSEUP) ++closes;
            }
            previous(Message);
        };
        form->Show();
        app.RunUntilIdle();
        app.Focus(combo);
        SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
        app.RunUntilIdle();
        EnumThreadWindows(GetCurrentThreadId(), [&](HWND h) {
            if ((GetWindowLong(h, GWL_STYLE) & WS_POPUP) != 0 && IsWindowVisible(h) && h != form->Handle()) list = h;
            return true;
        });
    }

    bool Dropped() { return SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }
    int Current() { return static_cast<int>(SendMessage(combo, CB_GETCURSEL, 0, 0)); }
    int Top() { return GetScrollPos(list, SB_VERT); }
    int RowHeight() {
        TRect c;
        GetClientRect(list, &c);
        return c.Height() / ChoiceRows;
    }
    // A point in the middle of the list's Row'th row from the top.
    TPoint RowPoint(int Row) { return {20, Row * RowHeight() + RowHeight() / 2}; }
    // Whether the list paints its Row'th row from the top highlighted.
    bool Highlighted(int Row) {
        const std::uint32_t highlight = ColorRefToPixel(GetSysColor(COLOR_HIGHLIGHT)) & 0xFFFFFF;
        TRect c;
        GetClientRect(list, &c);
        return (app.Pixel(list, c.Width() - 3, RowPoint(Row).Y) & 0xFFFFFF) == highlight;
    }
    // The list is open, holds the mouse, and the choice is as it was.
    void ExpectOpenAndUnchanged() {
        EXPECT_TRUE(Dropped());
        EXPECT_TRUE(IsWindowVisible(list));
        EXPECT_EQ(GetCapture(), list);
        EXPECT_EQ(Current(), ChoiceSelected);
        EXPECT_EQ(changes, 0);
        EXPECT_EQ(closes, 0);
    }
    // The list is closed and the mouse free.
    void ExpectClosed() {
        EXPECT_FALSE(Dropped());
        EXPECT_FALSE(IsWindow(list) && IsWindowVisible(list));
        EXPECT_NE(GetCapture(), list);
        EXPECT_EQ(closes, 1);
    }
};

constexpr TListKind ListKinds[] = {TListKind::Control, TListKind::SystemWindow};

// A move highlights the row under the pointer; the wheel then scrolls other items under
// the pointer, which stays where it was: the press there leaves the list open, and the
// release chooses the item now under the pointer, not the one highlighted.
TEST(DroppedLists, TheReleaseChoosesTheRowUnderThePointerWithNoMoveBeforeIt) {
    TWheelLines lines(3);
    for (TListKind kind : ListKinds) {
        SCOPED_TRACE(ListName(kind));
        TDroppedChoice d(kind);
        ASSERT_TRUE(d.Dropped());
        ASSERT_NE(d.list, nullptr);
        ASSERT_EQ(d.Top(), 0);
        EXPECT_TRUE(d.Highlighted(ChoiceSelected));

        const TPoint secondRow = d.RowPoint(2);
        d.app.MouseMove(d.list, secondRow);
        EXPECT_TRUE(d.Highlighted(2));
        EXPECT_FALSE(d.Highlighted(ChoiceSelected));
        EXPECT_TRUE(d.app.SaveToPNG(d.list, SnapshotPath(std::string("dropped-list-pointer-") +
                                                         (kind == TListKind::Control ? "control" : "system") + ".png")));
        d.app.Wheel(d.list, secondRow, -WHEEL_DELTA);
        ASSERT_EQ(d.Top(), 3);
        d.app.MouseDown(d.list, secondRow);
        d.ExpectOpenAndUnchanged();
        d.app.MouseUp(d.list, secondRow);
        d.ExpectClosed();
        EXPECT_EQ(d.Current(), 5);
        EXPECT_EQ(d.changes, 1);
    }
}

// Any button pressed outside the list closes it without a choice; pressed on the list,
// on a row or on its bar, the right and middle buttons change nothing.
TEST(DroppedLists, AnyButtonPressedOutsideClosesTheListWithoutAChoice) {
    enum TPlace { Outside, OnARow, OnTheBar };
    const struct {
        TDriverButton Button;
        TPlace Place;
    } cases[] = {{TDriverButton::Left, Outside},  {TDriverButton::Right, Outside},  {TDriverButton::Middle, Outside},
                 {TDriverButton::Right, OnARow},  {TDriverButton::Middle, OnARow},  {TDriverButton::Right, OnTheBar}};
    for (TListKind kind : ListKinds) {
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << ListName(kind) << ", button " << static_cast<int>(c.Button)
                                              << ", place " << c.Place);
            TDroppedChoice d(kind);
            ASSERT_TRUE(d.Dropped());
            TPoint at = d.RowPoint(5);
            if (c.Place == Outside) {
                at = d.form->ClientToScreen({300, 380});
                ScreenToClient(d.list, &at);
            }
            if (c.Place == OnTheBar) at = ScrollBarPoint(d.list, SB_VERT, ScrollBarRect(d.list, SB_VERT).Height() / 2);
            d.app.Click(d.list, at, c.Button);
            if (c.Place == Outside) {
                d.ExpectClosed();
                EXPECT_EQ(d.Current(), ChoiceSelected);
                EXPECT_EQ(d.changes, 0);
            } else {
                d.ExpectOpenAndUnchanged();
                EXPECT_EQ(d.Top(), 0);
            }
        }
    }
}

// A notch scrolls both lists by the system's wheel lines, a page of eight rows at most,
// and leaves the choice as it was.
TEST(DroppedLists, AWheelNotchScrollsBothListsByTheSystemsLinesAtMostAPage) {
    const struct {
        UINT Lines;
        int Rows;
    } cases[] = {{1, 1}, {3, 3}, {5, 5}, {20, ChoiceRows}};
    for (const auto& c : cases) {
        TWheelLines lines(c.Lines);
        for (TListKind kind : ListKinds) {
            SCOPED_TRACE(::testing::Message() << ListName(kind) << ", " << c.Lines << " lines");
            TDroppedChoice d(kind);
            ASSERT_TRUE(d.Dropped());
            d.app.Wheel(d.list, d.RowPoint(1), -WHEEL_DELTA);
            EXPECT_EQ(d.Top(), c.Rows);
            d.app.Wheel(d.list, d.RowPoint(1), -WHEEL_DELTA);
            EXPECT_EQ(d.Top(), 2 * c.Rows);
            d.app.Wheel(d.list, d.RowPoint(1), WHEEL_DELTA);
            EXPECT_EQ(d.Top(), c.Rows);
            d.ExpectOpenAndUnchanged();
        }
    }
}

// The keys of the open list act on the highlighted row, the pointer's or the current
// item: Up and Down move the highlight and scroll it into view, the choice as it was;
// Enter makes the highlighted row the choice, Escape closes the list keeping the current
// item.
TEST(DroppedLists, TheKeysOfTheOpenListActOnTheHighlightedRow) {
    constexpr int Closed = -1;
    const struct {
        const char* Name;
        bool PointerOnRow5;  // a move over the sixth item first
        std::vector<Word> Keys;
        int Highlighted, Top;  // once the keys are pressed; Closed for a closed list
        int Current;
    } cases[] = {
        {"Enter takes the pointer's row", true, {VK_RETURN}, Closed, 0, 5},
        {"Escape keeps the current item", true, {VK_ESCAPE}, Closed, 0, ChoiceSelected},
        {"Down steps from the pointer's row", true, {VK_DOWN}, 6, 0, ChoiceSelected},
        {"Up steps from the pointer's row", true, {VK_UP}, 4, 0, ChoiceSelected},
        {"Down, then Enter", true, {VK_DOWN, VK_RETURN}, Closed, 0, 6},
        {"Up, then Escape", true, {VK_UP, VK_ESCAPE}, Closed, 0, ChoiceSelected},
        {"Down from the current item", false, {VK_DOWN, VK_DOWN, VK_RETURN}, Closed, 0, 5},
        {"Down past the last row shown", false, {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN}, 8, 1, ChoiceSelected},
    };
    for (TListKind kind : ListKinds) {
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << ListName(kind) << ": " << c.Name);
            TDroppedChoice d(kind);
            ASSERT_TRUE(d.Dropped());
            if (c.PointerOnRow5) {
                d.app.MouseMove(d.list, d.RowPoint(5));
                ASSERT_TRUE(d.Highlighted(5));
            }
            for (Word key : c.Keys) d.app.KeyPress(key);
            d.app.RunUntilIdle();
            if (c.Highlighted == Closed) {
                d.ExpectClosed();
                EXPECT_EQ(d.Current(), c.Current);
                EXPECT_EQ(d.changes, c.Current == ChoiceSelected ? 0 : 1);
                continue;
            }
            d.ExpectOpenAndUnchanged();
            EXPECT_EQ(d.Top(), c.Top);
            EXPECT_TRUE(d.Highlighted(c.Highlighted - c.Top));
            EXPECT_FALSE(d.Highlighted(ChoiceSelected - c.Top));
        }
    }
}

}  // namespace

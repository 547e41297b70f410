// The two dropped lists, the combo box control's and the system combo box window's (the
// grid's wide choice list), take the mouse, the wheel and the keys alike: the release over
// a row chooses it, whatever was highlighted before and with no move before it; a press of
// any button outside the list closes it without a choice; a notch of the wheel scrolls both
// by the system's wheel lines, at most a page; the moving keys move the highlight, from the
// row the pointer highlighted, Enter, F4 and Alt with an arrow choose the highlighted row
// and Escape closes the list without a choice; the current row chosen again is no change.
// With the list closed, the moving keys step the choice and F4 or Alt with an arrow drops
// it. Every list is a pop-up owned by its combo box's form.
#include <gtest/gtest.h>

#include <algorithm>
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

// A key pressed and released, Alt held about it or not.
struct TStroke {
    Word Key;
    bool Alt = false;
};

// A combo of 26 items with the fourth current, focused, its list dropped open unless
// Closed; the notifications its parent hears are counted.
struct TDroppedChoice {
    HeadlessApp app;
    TForm* form = nullptr;
    HWND combo = nullptr;
    HWND list = nullptr;
    int changes = 0, closes = 0;

    explicit TDroppedChoice(TListKind Kind, bool Closed = false) {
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
        if (Closed) return;
        SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
        app.RunUntilIdle();
        list = ShownList();
    }

    // The list shown beside the form; null for none.
    HWND ShownList() {
        HWND shown = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), [&](HWND h) {
            if ((GetWindowLong(h, GWL_STYLE) & WS_POPUP) != 0 && IsWindowVisible(h) && h != form->Handle()) shown = h;
            return true;
        });
        return shown;
    }
    void Press(const TStroke& Stroke) {
        if (Stroke.Alt) app.KeyDown(VK_MENU);
        app.KeyPress(Stroke.Key);
        if (Stroke.Alt) app.KeyUp(VK_MENU);
        app.RunUntilIdle();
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
// item: the moving keys move the highlight and scroll it into view, a page being the eight
// rows shown less one, the choice as it was; Enter, F4, Alt+Up and Alt+Down make the
// highlighted row the choice, which is no change when it is the current one; Escape closes
// the list keeping the current item.
TEST(DroppedLists, TheKeysOfTheOpenListActOnTheHighlightedRow) {
    constexpr int Closed = -1;
    const TStroke Enter{VK_RETURN}, Escape{VK_ESCAPE}, Up{VK_UP}, Down{VK_DOWN}, PageUp{VK_PRIOR}, PageDown{VK_NEXT},
        Home{VK_HOME}, End{VK_END}, F4{VK_F4}, AltUp{VK_UP, true}, AltDown{VK_DOWN, true};
    const struct {
        const char* Name;
        bool PointerOnRow5;  // a move over the sixth item first
        std::vector<TStroke> Keys;
        int Highlighted, Top;  // once the keys are pressed; Closed for a closed list
        int Current;
    } cases[] = {
        {"Enter takes the pointer's row", true, {Enter}, Closed, 0, 5},
        {"Escape keeps the current item", true, {Escape}, Closed, 0, ChoiceSelected},
        {"Down steps from the pointer's row", true, {Down}, 6, 0, ChoiceSelected},
        {"Up steps from the pointer's row", true, {Up}, 4, 0, ChoiceSelected},
        {"Down, then Enter", true, {Down, Enter}, Closed, 0, 6},
        {"Up, then Escape", true, {Up, Escape}, Closed, 0, ChoiceSelected},
        {"Down from the current item", false, {Down, Down, Enter}, Closed, 0, 5},
        {"Down past the last row shown", false, {Down, Down, Down, Down, Down}, 8, 1, ChoiceSelected},
        {"PageDown steps a page less a row", true, {PageDown}, 12, 5, ChoiceSelected},
        {"PageUp stops at the first row", true, {PageUp}, 0, 0, ChoiceSelected},
        {"End goes to the last row", false, {End}, ChoiceItems - 1, ChoiceItems - ChoiceRows, ChoiceSelected},
        {"End, then Home", false, {End, Home}, 0, 0, ChoiceSelected},
        {"PageDown twice, then Enter", false, {PageDown, PageDown, Enter}, Closed, 0, 17},
        {"End, then PageUp", false, {End, PageUp}, 18, 18, ChoiceSelected},
        {"F4 takes the pointer's row", true, {F4}, Closed, 0, 5},
        {"Alt+Up takes the pointer's row", true, {AltUp}, Closed, 0, 5},
        {"Alt+Down takes the highlighted row", false, {Down, AltDown}, Closed, 0, 4},
        {"Enter on the current item", false, {Enter}, Closed, 0, ChoiceSelected},
        {"F4 on the current item", false, {Down, Up, F4}, Closed, 0, ChoiceSelected},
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
            for (const TStroke& key : c.Keys) d.Press(key);
            if (c.Highlighted == Closed) {
                d.ExpectClosed();
                EXPECT_EQ(d.Current(), c.Current);
                EXPECT_EQ(d.changes, c.Current == ChoiceSelected ? 0 : 1);
                continue;
            }
            d.ExpectOpenAndUnchanged();
            EXPECT_EQ(d.Top(), c.Top);
            for (int row = 0; row < ChoiceRows; ++row)
                EXPECT_EQ(d.Highlighted(row), row == c.Highlighted - c.Top) << row;
        }
    }
}

// A click on the current item closes the list as Enter on it does: no change is told.
TEST(DroppedLists, AClickOnTheCurrentItemIsNoChange) {
    for (TListKind kind : ListKinds) {
        SCOPED_TRACE(ListName(kind));
        TDroppedChoice d(kind);
        ASSERT_TRUE(d.Dropped());
        d.app.MouseMove(d.list, d.RowPoint(ChoiceSelected));
        d.app.Click(d.list, d.RowPoint(ChoiceSelected));
        d.ExpectClosed();
        EXPECT_EQ(d.Current(), ChoiceSelected);
        EXPECT_EQ(d.changes, 0);
    }
}

// With the list closed, the moving keys step the choice, one change each, and stay at
// either end; F4, Alt+Down and Alt+Up drop the list with the choice as it was.
TEST(DroppedLists, TheKeysOfTheClosedListStepTheChoiceOrDropTheList) {
    const struct {
        std::vector<TStroke> Keys;
        int Current, Changes;
        bool Dropped;
    } cases[] = {
        {{{VK_DOWN}}, 4, 1, false},
        {{{VK_UP}}, 2, 1, false},
        {{{VK_NEXT}}, 3 + ChoiceRows - 1, 1, false},
        {{{VK_PRIOR}}, 0, 1, false},
        {{{VK_END}}, ChoiceItems - 1, 1, false},
        {{{VK_HOME}}, 0, 1, false},
        {{{VK_END}, {VK_DOWN}, {VK_NEXT}}, ChoiceItems - 1, 1, false},
        {{{VK_F4}}, ChoiceSelected, 0, true},
        {{{VK_DOWN, true}}, ChoiceSelected, 0, true},
        {{{VK_UP, true}}, ChoiceSelected, 0, true},
    };
    for (TListKind kind : ListKinds) {
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << ListName(kind) << ": key " << c.Keys[0].Key
                                              << (c.Keys[0].Alt ? " with Alt" : "") << ", " << c.Keys.size()
                                              << " keys");
            TDroppedChoice d(kind, true);
            ASSERT_FALSE(d.Dropped());
            for (const TStroke& key : c.Keys) d.Press(key);
            EXPECT_EQ(d.Dropped(), c.Dropped);
            EXPECT_EQ(d.ShownList() != nullptr, c.Dropped);
            EXPECT_EQ(d.Current(), c.Current);
            EXPECT_EQ(d.changes, c.Changes);
        }
    }
}

// The list of a combo box is a pop-up owned by the combo box's form, whatever the order
// the combo box was made in: styled and filled before it has a parent, as a form made
// from its resource makes it, or once on the form. No window of the thread is ever left
// without an owner on the way.
TEST(DroppedLists, EveryListIsOwnedByItsComboBoxsForm) {
    const struct {
        TComboBoxStyle Style;
        bool ParentFirst;
    } cases[] = {{csDropDown, false}, {csDropDownList, false}, {csOwnerDrawFixed, false},
                 {csDropDown, true},  {csDropDownList, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "style " << static_cast<int>(c.Style)
                                          << (c.ParentFirst ? ", parent first" : ", parent last"));
        HeadlessApp app;
        TForm* form = app.CreateForm<TForm>();
        form->SetBounds(0, 0, 320, 240);
        form->HandleNeeded();
        std::vector<HWND> before;
        EnumThreadWindows(GetCurrentThreadId(), [&](HWND h) {
            before.push_back(h);
            return true;
        });
        // Every top-level window made since the form is the form's.
        auto expectAllOwned = [&](const char* Step) {
            EnumThreadWindows(GetCurrentThreadId(), [&](HWND h) {
                if (std::find(before.begin(), before.end(), h) == before.end()) {
                    EXPECT_EQ(GetWindow(h, GW_OWNER), form->Handle()) << Step;
                }
                return true;
            });
        };
        auto* combo = new TComboBox(form);
        if (c.ParentFirst) combo->SetParent(form);
        combo->SetStyle(c.Style);
        for (const char* item : {"Один", "Два", "Три"}) combo->Items()->Add(item);
        combo->SetItemIndex(1);
        expectAllOwned("made");
        combo->SetParent(form);
        combo->SetBounds(10, 10, 150, 21);
        form->Show();
        app.RunUntilIdle();
        expectAllOwned("shown");
        combo->SetDroppedDown(true);
        app.RunUntilIdle();
        ASSERT_TRUE(combo->DroppedDown());
        HWND list = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), [&](HWND h) {
            if ((GetWindowLong(h, GWL_STYLE) & WS_POPUP) != 0 && IsWindowVisible(h) && h != form->Handle()) list = h;
            return true;
        });
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(GetWindow(list, GW_OWNER), form->Handle());
        expectAllOwned("dropped");
    }
}

}  // namespace

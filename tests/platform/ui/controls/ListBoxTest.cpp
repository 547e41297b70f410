// List boxes: hit-testing, measuring, owner drawing, selection by mouse, wheel and keys
// with their notifications, and the LB_ messages other controls send.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/StdEdit.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/VirtualKeys.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/VerticalBar.h"
#include "tests/support/WheelLines.h"

namespace {

struct ListFixture : ::testing::Test {
    HeadlessApp app;
    TForm* form = nullptr;
    TListBox* list = nullptr;
    int clicks = 0;

    void Make(TListBoxStyle style) {
        form = app.CreateForm<TForm>();
        form->SetBounds(0, 0, 320, 240);
        list = new TListBox(form);
        list->SetParent(form);
        list->SetBounds(10, 10, 150, 100);
        list->SetStyle(style);
        list->OnClick = [this](TObject*) { ++clicks; };
        for (const char* s : {"Нет", "Чет", "Нечет", "Четность", "Один", "Два", "Три", "Четыре", "Пять", "Шесть"})
            list->Items()->Add(s);
        form->Show();
        app.RunUntilIdle();
    }
};

TEST_F(ListFixture, ItemAtPosAndItemRectAgree) {
    Make(lbOwnerDrawFixed);
    list->SetItemHeight(20);
    EXPECT_EQ(list->ItemRect(1), Rect(0, 20, list->ClientWidth(), 40));
    EXPECT_EQ(list->ItemAtPos({5, 25}, true), 1);
    list->Items()->SetText("a\r\nb\r\nc\r\n");
    EXPECT_EQ(list->ItemAtPos({5, 65}, true), -1);  // below the last item
    EXPECT_EQ(list->ItemAtPos({5, 65}, false), 3);
    list->SetTopIndex(1);  // all three are in view: nothing to scroll
    EXPECT_EQ(list->TopIndex(), 0);
    list->Items()->SetText("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\n");
    EXPECT_EQ(list->ItemAtPos({5, -1}, true), -1);  // outside the client area
    list->SetTopIndex(1);
    EXPECT_EQ(list->ItemAtPos({5, 5}, true), 1);
    EXPECT_EQ(list->ItemRect(0).Top, -20);
}

TEST_F(ListFixture, VariableItemsAreMeasuredOnceEach) {
    form = app.CreateForm<TForm>();
    form->SetBounds(0, 0, 320, 240);
    list = new TListBox(form);
    list->SetParent(form);
    list->SetBounds(10, 10, 150, 100);
    list->SetStyle(lbOwnerDrawVariable);
    std::map<int, int> asked;
    list->OnMeasureItem = [&](TWinControl*, int i, int& h) {
        ++asked[i];
        h = 10 + i;
    };
    std::vector<int> drawn;
    list->OnDrawItem = [&](TWinControl*, int i, TRect, TOwnerDrawState) { drawn.push_back(i); };
    for (int i = 0; i < 12; ++i) list->Items()->Add("item " + std::to_string(i));
    form->Show();
    app.RunUntilIdle();
    list->SetTopIndex(5);
    list->Invalidate();
    app.RunUntilIdle();
    list->ItemAtPos({3, 50}, true);
    list->SetTopIndex(0);
    app.RunUntilIdle();

    for (auto [index, times] : asked) EXPECT_EQ(times, 1) << "item " << index;
    EXPECT_EQ(list->ItemRect(2), Rect(0, 21, list->ClientWidth(), 33));  // 10 + 11, then 12 high
    EXPECT_EQ(list->ItemAtPos({3, 22}, true), 2);
    EXPECT_FALSE(drawn.empty());
}

TEST_F(ListFixture, ClicksAndKeysSelectWithOneNotificationPerChange) {
    Make(lbStandard);
    app.Focus(list);
    int h = list->ItemHeight();
    const int border = (list->Height() - list->ClientHeight()) / 2;  // clicks count from the outer edge
    app.Click(list, {10, border + h * 2 + h / 2});
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(clicks, 1);
    app.Advance(GetDoubleClickTime() + 1);
    app.Click(list, {10, border + h * 2 + h / 2});  // the same item: a click all the same
    EXPECT_EQ(clicks, 2);
    app.KeyPress(VK_DOWN);
    app.KeyPress(VK_DOWN);
    EXPECT_EQ(list->ItemIndex(), 4);
    EXPECT_EQ(clicks, 4);
    app.KeyPress(VK_HOME);
    app.KeyPress(VK_HOME);  // no change: no notification
    EXPECT_EQ(clicks, 5);
    app.KeyPress(VK_END);
    EXPECT_EQ(list->ItemIndex(), 9);
    EXPECT_GT(list->TopIndex(), 0);  // scrolled to show it
    app.TypeText("ч");
    EXPECT_EQ(list->ItemIndex(), 1);
    list->SetItemIndex(3);  // by the program: no notification
    EXPECT_EQ(clicks, 7);

    int dbl = 0;
    list->OnDblClick = [&](TObject*) { ++dbl; };
    app.DoubleClick(list);
    EXPECT_EQ(dbl, 1);
}

// What a list told its parent, as a line per notice: "click" for LBN_SELCHANGE, "double"
// for LBN_DBLCLK, each with the item selected (in a multiple selection, focused) then.
struct TToldList {
    HeadlessApp app;
    TForm* form = nullptr;
    TListBox* list = nullptr;
    std::vector<std::string> told;

    explicit TToldList(bool MultiSelect, bool HoverSelects) {
        form = app.CreateForm<TForm>();
        form->SetBounds(0, 0, 320, 240);
        list = new TListBox(form);
        list->SetParent(form);
        list->SetBounds(10, 10, 150, 120);
        list->SetMultiSelect(MultiSelect);
        list->SetExtendedSelect(false);
        for (int i = 0; i < 20; ++i) list->Items()->Add("Прибор " + std::to_string(i));
        form->Show();
        app.RunUntilIdle();
        list->SetHeight(6 * list->ItemHeight() + list->Height() - list->ClientHeight());  // six rows whole
        list->OnClick = [this](TObject*) { told.push_back("click " + std::to_string(list->ItemIndex())); };
        list->OnDblClick = [this](TObject*) { told.push_back("double " + std::to_string(list->ItemIndex())); };
        // A list that follows the pointer, as a drop-down of recent choices does: a move
        // over a row selects it.
        if (HoverSelects)
            list->OnMouseMove = [this](TObject*, TShiftState, int X, int Y) {
                const int i = list->ItemAtPos({X, Y}, true);
                if (i >= 0) list->SetItemIndex(i);
            };
        app.RunUntilIdle();
    }
    // The next press comes too late to make a double click with the last one.
    void Pause() { app.Advance(GetDoubleClickTime() + 1); }
    HWND Window() const { return list->Handle(); }
    TPoint Row(int Index) const { return Centre(list->ItemRect(Index)); }
};

// A click on a row is told once, at its release, whether it changed the selection or
// not; a drag is told once, for the row released on; a double click tells the click,
// then the double click, and its second release nothing.
TEST(ListBoxClicks, AClickOnARowIsToldOnceAtItsRelease) {
    using Told = std::vector<std::string>;
    struct TCase {
        const char* What;
        bool Multi, Hover;
        std::function<void(TToldList&)> Act;
        Told Expected;
        int Selected;
    };
    const TCase cases[] = {
        {"the row a move selected", false, true, [](TToldList& l) {
             l.app.MouseMove(l.Window(), l.Row(3));
             l.app.Click(l.Window(), l.Row(3));
         }, {"click 3"}, 3},
        {"a new row", false, false, [](TToldList& l) { l.app.Click(l.Window(), l.Row(4)); }, {"click 4"}, 4},
        {"the selected row again", false, false, [](TToldList& l) {
             l.app.Click(l.Window(), l.Row(4));
             l.Pause();
             l.app.Click(l.Window(), l.Row(4));
         }, {"click 4", "click 4"}, 4},
        {"pressed, not yet released", false, false, [](TToldList& l) { l.app.MouseDown(l.Window(), l.Row(2)); },
         {}, 2},
        {"a drag from row 1 to row 5", false, false, [](TToldList& l) {
             l.app.Drag(l.Window(), l.Row(1), l.Row(5));
         }, {"click 5"}, 5},
        {"a drag that ends on the row pressed", false, false, [](TToldList& l) {
             l.app.MouseDown(l.Window(), l.Row(2));
             l.app.MouseMove(l.Window(), l.Row(5));
             l.app.MouseUp(l.Window(), l.Row(2));
         }, {"click 2"}, 2},
        {"a drag below the list: the last row shown", false, false, [](TToldList& l) {
             l.app.Drag(l.Window(), l.Row(1), {l.Row(1).X, l.list->ClientHeight() + 30});
         }, {"click 5"}, 5},
        {"a double click", false, false, [](TToldList& l) { l.app.DoubleClick(l.Window(), l.Row(3)); },
         {"click 3", "double 3"}, 3},
        {"a double click on the row a move selected", false, true, [](TToldList& l) {
             l.app.DoubleClick(l.Window(), l.Row(4));
         }, {"click 4", "double 4"}, 4},
        {"a double click whose second press is on the next row", false, false, [](TToldList& l) {
             const TRect r = l.list->ItemRect(3);
             l.app.Click(l.Window(), {r.Left + 20, r.Bottom - 1});
             l.app.Click(l.Window(), {r.Left + 20, r.Bottom});
         }, {"click 3", "click 4", "double 4"}, 4},
        {"a press below the last row", false, false, [](TToldList& l) {
             l.list->Items()->SetText("a\r\nb\r\n");
             l.app.Click(l.Window(), {20, l.list->ClientHeight() - 2});
         }, {}, -1},
        {"multiple selection: pressed, not yet released", true, false, [](TToldList& l) {
             l.app.MouseDown(l.Window(), l.Row(2));
         }, {}, 2},
        {"multiple selection: a click toggles", true, false, [](TToldList& l) {
             l.app.Click(l.Window(), l.Row(2));
             l.Pause();
             l.app.Click(l.Window(), l.Row(2));
             l.app.Click(l.Window(), l.Row(5));
             EXPECT_FALSE(l.list->Selected(2));
             EXPECT_TRUE(l.list->Selected(5));
         }, {"click 2", "click 2", "click 5"}, 5},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TToldList l(c.Multi, c.Hover);
        c.Act(l);
        EXPECT_EQ(l.told, c.Expected);
        EXPECT_EQ(l.list->ItemIndex(), c.Selected);
    }
}

// A notch of the wheel scrolls a list by the system's wheel lines, a page at most, and
// leaves the selection as it was, telling nothing.
TEST(ListBoxWheel, ANotchScrollsByTheSystemsLinesAtMostAPage) {
    const struct {
        UINT Lines;
        int Rows;
    } cases[] = {{1, 1}, {3, 3}, {5, 5}, {20, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Lines << " lines");
        TWheelLines lines(c.Lines);
        TToldList l(false, false);
        l.app.Click(l.Window(), l.Row(1));
        l.told.clear();
        l.app.Wheel(l.Window(), l.Row(2), -WHEEL_DELTA);
        EXPECT_EQ(l.list->TopIndex(), c.Rows);
        l.app.Wheel(l.Window(), l.Row(2), -WHEEL_DELTA);
        EXPECT_EQ(l.list->TopIndex(), 2 * c.Rows);
        l.app.Wheel(l.Window(), l.Row(2), WHEEL_DELTA);
        EXPECT_EQ(l.list->TopIndex(), c.Rows);
        EXPECT_EQ(l.list->ItemIndex(), 1);
        EXPECT_TRUE(l.told.empty());
    }
}

TEST_F(ListFixture, MultipleSelectionWithShiftAndCtrl) {
    Make(lbStandard);
    list->SetMultiSelect(true);
    app.RunUntilIdle();
    app.Focus(list);
    int h = list->ItemHeight();
    const int border = (list->Height() - list->ClientHeight()) / 2;
    app.Click(list, {10, border + h / 2});
    app.KeyDown(VK_SHIFT);
    app.Click(list, {10, border + h * 2 + h / 2});
    app.KeyUp(VK_SHIFT);
    app.KeyDown(VK_CONTROL);
    app.Click(list, {10, border + h * 4 + h / 2});
    app.KeyUp(VK_CONTROL);
    EXPECT_EQ(list->SelCount(), 4);
    EXPECT_TRUE(list->Selected(1));
    EXPECT_FALSE(list->Selected(3));
    EXPECT_TRUE(list->Selected(4));
    list->DeleteSelected();
    EXPECT_EQ(list->Items()->Count(), 6);
    EXPECT_EQ(list->Items()->Strings(0), "Четность");
}

TEST_F(ListFixture, MessagesOfTheListWindow) {
    Make(lbStandard);
    TObject tag;
    LRESULT i = list->Perform(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Семь"));
    EXPECT_EQ(i, 10);
    list->Perform(LB_SETITEMDATA, 10, reinterpret_cast<LPARAM>(&tag));
    EXPECT_EQ(list->Items()->Objects(10), &tag);
    EXPECT_EQ(list->Perform(LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("чЕ")), 1);
    EXPECT_EQ(list->Perform(LB_FINDSTRINGEXACT, 1, reinterpret_cast<LPARAM>("чет")), 1);
    EXPECT_EQ(list->Perform(LB_SELECTSTRING, 1, reinterpret_cast<LPARAM>("Че")), 3);
    EXPECT_EQ(list->ItemIndex(), 3);
    char buf[32];
    EXPECT_EQ(list->Perform(LB_GETTEXT, 2, reinterpret_cast<LPARAM>(buf)), 5);
    EXPECT_STREQ(buf, "Нечет");
    EXPECT_EQ(list->Perform(LB_SETCURSEL, 99, 0), LB_ERR);
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_EQ(list->Perform(LB_DELETESTRING, 0, 0), 10);
    EXPECT_EQ(list->Perform(LB_GETCOUNT, 0, 0), 10);
    list->Perform(LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(list->Items()->Count(), 0);
}

TEST_F(ListFixture, VirtualListsAskForTheirTexts) {
    Make(lbVirtual);
    list->OnData = [](TWinControl*, int i, String& s) { s = "row " + std::to_string(i); };
    list->SetCount(1000);
    EXPECT_EQ(list->Count(), 1000);
    char buf[32];
    list->Perform(LB_GETTEXT, 500, reinterpret_cast<LPARAM>(buf));
    EXPECT_STREQ(buf, "row 500");
    list->SetItemIndex(999);
    EXPECT_EQ(list->ItemIndex(), 999);
    EXPECT_GT(list->TopIndex(), 900);
}

// A list made with a horizontal scroll bar, as a program whose items may be wider than
// the list asks for one.
class WideList : public TListBox {
public:
    using TListBox::TListBox;

protected:
    void CreateParams(TCreateParams& Params) override {
        TListBox::CreateParams(Params);
        Params.Style |= WS_HSCROLL;
    }
};

bool HasStyle(TWinControl* C, LONG Bit) { return (GetWindowLong(C->Handle(), GWL_STYLE) & Bit) != 0; }

TEST_F(ListFixture, TheVerticalScrollBarComesBackWithTheItems) {
    Make(lbOwnerDrawFixed);
    EXPECT_TRUE(HasStyle(list, WS_VSCROLL));
    list->Items()->Clear();
    EXPECT_FALSE(HasStyle(list, WS_VSCROLL));
    for (int i = 0; i < 10; ++i) list->Items()->Add("item");
    EXPECT_TRUE(HasStyle(list, WS_VSCROLL));
}

// Scrolled to its end and made taller, a list shows its last page whole, its bar's thumb
// where its rows are; made tall enough for all its items, it shows them from the first.
TEST_F(ListFixture, AListMadeTallerShowsItsLastPageWhole) {
    Make(lbStandard);
    const int row = static_cast<int>(list->Perform(LB_GETITEMHEIGHT, 0, 0));
    const int frame = list->Height() - list->ClientHeight();
    list->SetHeight(3 * row + frame);
    list->SetTopIndex(9);
    ASSERT_EQ(list->TopIndex(), 7);
    list->SetHeight(5 * row + frame);
    EXPECT_EQ(list->TopIndex(), 5);
    EXPECT_EQ(GetScrollPos(list->Handle(), SB_VERT), 5);
    EXPECT_EQ(list->ItemAtPos({5, 4 * row + row / 2}, true), 9);
    list->SetHeight(10 * row + frame);
    EXPECT_EQ(list->TopIndex(), 0);
}

// A list's window made again, with no items, with a few that fit or with more than fit,
// keeps the bars its style asks for: once the items do not fit, the vertical bar shows
// and its arrows move the list, and a horizontal extent wider than the list brings the
// horizontal bar.
TEST_F(ListFixture, AListMadeAgainKeepsTheBarsOfItsStyle) {
    struct TCase {
        const char* What;
        int Items;
        std::function<void(TListBox*)> MakeAgain;
    };
    const TCase cases[] = {
        {"drawing style, empty", 0, [](TListBox* l) { l->SetStyle(lbOwnerDrawFixed); }},
        {"drawing style, items that fit", 3, [](TListBox* l) { l->SetStyle(lbOwnerDrawFixed); }},
        {"drawing style, more than fit", 40, [](TListBox* l) { l->SetStyle(lbOwnerDrawFixed); }},
        {"selection, empty", 0, [](TListBox* l) { l->SetMultiSelect(true); }},
        {"border, empty", 0, [](TListBox* l) { l->SetBorderStyle(bsNone); }},
        {"twice, empty then full", 0, [](TListBox* l) {
             l->SetStyle(lbOwnerDrawFixed);
             for (int i = 0; i < 40; ++i) l->Items()->Add("more");
             l->SetStyle(lbOwnerDrawVariable);
             l->Clear();
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        form = app.CreateForm<TForm>();
        form->SetBounds(0, 0, 320, 240);
        list = new WideList(form);
        list->SetParent(form);
        list->SetBounds(10, 10, 150, 100);
        for (int i = 0; i < c.Items; ++i) list->Items()->Add("before " + std::to_string(i));
        form->Show();
        app.RunUntilIdle();

        c.MakeAgain(list);
        app.RunUntilIdle();
        list->Clear();
        for (int i = 0; i < 40; ++i) list->Items()->Add("item " + std::to_string(i));
        app.RunUntilIdle();
        EXPECT_TRUE(VerticalBarWorks(app, list->Handle(), [&] { return list->TopIndex(); }));
        list->Perform(LB_SETHORIZONTALEXTENT, 400, 0);
        EXPECT_TRUE(HasStyle(list, WS_HSCROLL));
        delete form;
    }
}

TEST_F(ListFixture, TheHorizontalExtentScrollsTheItemsSideways) {
    form = app.CreateForm<TForm>();
    form->SetBounds(0, 0, 320, 240);
    list = new WideList(form);
    list->SetParent(form);
    list->SetBounds(10, 10, 150, 100);
    list->SetStyle(lbOwnerDrawFixed);
    list->Items()->Add("one");
    std::vector<int> lefts;
    list->OnDrawItem = [&](TWinControl*, int, TRect R, TOwnerDrawState) { lefts.push_back(R.Left); };
    form->Show();
    app.RunUntilIdle();
    EXPECT_FALSE(HasStyle(list, WS_HSCROLL));  // nothing wider than the list yet

    list->Perform(LB_SETHORIZONTALEXTENT, 400, 0);
    EXPECT_EQ(list->Perform(LB_GETHORIZONTALEXTENT, 0, 0), 400);
    ASSERT_TRUE(HasStyle(list, WS_HSCROLL));
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    GetScrollInfo(list->Handle(), SB_HORZ, &si);
    EXPECT_EQ(si.nMax, 399);
    EXPECT_EQ(static_cast<int>(si.nPage), list->ClientWidth());

    SendMessage(list->Handle(), WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(GetScrollPos(list->Handle(), SB_HORZ), 8);
    EXPECT_EQ(list->ItemRect(0).Left, -8);
    lefts.clear();
    app.RunUntilIdle();
    ASSERT_FALSE(lefts.empty());
    EXPECT_EQ(lefts.back(), -8);  // items are drawn moved left
    SendMessage(list->Handle(), WM_HSCROLL, SB_RIGHT, 0);
    EXPECT_EQ(GetScrollPos(list->Handle(), SB_HORZ), 400 - list->ClientWidth());
    SendMessage(list->Handle(), WM_HSCROLL, SB_LEFT, 0);
    EXPECT_EQ(GetScrollPos(list->Handle(), SB_HORZ), 0);

    // Narrower than the list: nothing to scroll, and no offset left behind.
    SendMessage(list->Handle(), WM_HSCROLL, SB_RIGHT, 0);
    list->Perform(LB_SETHORIZONTALEXTENT, 50, 0);
    EXPECT_FALSE(HasStyle(list, WS_HSCROLL));
    EXPECT_EQ(list->ItemRect(0).Left, 0);
}

}  // namespace

// A list or an edit inside a control that has no window of its own gets its window only
// once its parent can hold it, however often it is asked for one before.
TEST(ListAndEditWindows, WaitForAParentWindow) {
    HeadlessApp app;
    TWinControl holder(nullptr);
    holder.SetBounds(0, 0, 200, 100);
    auto* list = new TListBox(&holder);
    list->SetParent(&holder);
    list->Items()->Add("Один");
    auto* edit = new TEdit(&holder);
    edit->SetParent(&holder);
    for (TWinControl* c : {static_cast<TWinControl*>(list), static_cast<TWinControl*>(edit)}) {
        c->HandleNeeded();
        EXPECT_FALSE(c->HandleAllocated());
    }
    auto* form = app.CreateForm<TForm>();
    form->SetBounds(0, 0, 320, 240);
    holder.SetParent(form);
    form->Show();
    app.RunUntilIdle();
    EXPECT_TRUE(list->HandleAllocated());
    EXPECT_TRUE(edit->HandleAllocated());
    EXPECT_EQ(SendMessage(list->Handle(), LB_GETCOUNT, 0, 0), 1);
    holder.SetParent(nullptr);
}

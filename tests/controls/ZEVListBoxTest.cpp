// The multi-column list box as the configurator's windows use it: the parts of items,
// the selection and enabling through the indexed accessors, columns painted under the
// header sections, the mouse events and messages the program sees, and the column
// layout: sideways scrolling, width texts, sorting by columns and stored widths.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/ZEVListBox.h"
#include "controls/base/ZEVIniCtrl.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"
#include "platform/win/Messages.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/support/Snapshots.h"

namespace {

constexpr std::uint32_t SelectedRowRgb = 0x0A246A, WindowRgb = 0xFFFFFF;

// A list box that counts the mouse moves its inner list passes on.
class MoveCountingListBox : public TZEVListBox {
public:
    using TZEVListBox::TZEVListBox;
    void InternalMouseMove(TShiftState, int X, int Y) override { passed.push_back({X, Y}); }
    std::vector<TPoint> passed;
};

class ListBox : public ControlsTest {
protected:
    TForm* form = nullptr;
    void SetUp() override { form = ShownForm(520, 320); }

    // A list box with sections of the given widths and the given items.
    TZEVListBox* Make(int Left, int Top, int Width, int Height, std::vector<int> Widths,
                      std::initializer_list<const char*> Items = {}) {
        auto* list = Place<TZEVListBox>(form, Left, Top, Width, Height);
        SetSections(list, Widths);
        for (const char* s : Items) list->GetItems()->Add(s);
        list->SetInteger(4, 16);
        app.RunUntilIdle();
        return list;
    }
    static void SetSections(TZEVListBox* List, const std::vector<int>& Widths) {
        THeaderSections* sections = List->GetHeaderSections();
        sections->Clear();
        for (int w : Widths) {
            THeaderSection* s = sections->Add();
            s->SetText("C" + std::to_string(sections->Count()));
            s->SetWidth(w);
        }
    }
    // Pixels of the inner list in [X0, X1) of item Row that are not the window colour;
    // without WithGridLine the two rows at its bottom, where its grid line runs, are left out.
    int Ink(TZEVListBox* List, int Row, int X0, int X1, bool WithGridLine = false) {
        const TRect r = List->ListBox()->ItemRect(Row);
        int n = 0;
        for (int y = r.Top; y < r.Bottom - (WithGridLine ? 0 : 2); ++y)
            for (int x = X0; x < X1; ++x)
                if (Rgb(List->ListBox(), x, y) != WindowRgb) ++n;
        return n;
    }
    static std::vector<String> Lines(TZEVListBox* List) {
        std::vector<String> out;
        for (int i = 0; i < List->GetCount(); ++i) out.push_back(List->GetItems()->Strings(i));
        return out;
    }
};

// ---- parts of items ----

struct PartCase {
    const char* item;
    int part;
    const char* value;
    const char* expected;
};
class ListBoxParts : public ListBox, public ::testing::WithParamInterface<PartCase> {};

TEST_P(ListBoxParts, SetItemPartReplacesOrAppendsThePart) {
    const PartCase& c = GetParam();
    auto* list = Make(10, 10, 200, 100, {40, 40});
    list->GetItems()->Add("other");
    list->GetItems()->Add(c.item);
    list->SetItemPart(1, c.part, c.value);
    EXPECT_EQ(list->GetItems()->Strings(1), c.expected);
    EXPECT_EQ(list->ItemPart(1, c.part), c.value);
    EXPECT_EQ(list->GetItems()->Strings(0), "other");
}
INSTANTIATE_TEST_SUITE_P(Cases, ListBoxParts,
                         ::testing::Values(PartCase{"a", 3, "x", "a;;;x"}, PartCase{"a;b;c;d;e", 3, "x", "a;b;c;x;e"},
                                           PartCase{"a;b", 1, "x", "a;x"}, PartCase{"a;b", 0, "Прибор", "Прибор;b"},
                                           PartCase{"", 2, "z", ";;z"}));

TEST_F(ListBox, PartsReadAndFilledInOrderAsTheProgramDoes) {
    auto* list = Make(10, 10, 200, 100, {40});
    list->GetItems()->Add("a;b");
    list->GetItems()->Add("abc");
    EXPECT_EQ(list->ItemPart(0, 2), "");
    EXPECT_EQ(list->ItemPart(0, 1), "b");
    EXPECT_EQ(list->ItemPart(1, 0), "abc");
    EXPECT_EQ(list->ItemPart(1, -1), "");

    // A new row holding only its first part, the others filled one by one.
    list->GetItems()->Insert(0, "5");
    for (int part = 1; part <= 4; ++part) list->SetItemPart(0, part, "p" + std::to_string(part));
    EXPECT_EQ(list->GetItems()->Strings(0), "5;p1;p2;p3;p4");

    // No row at the index: nothing happens; a negative one is the list's index error.
    const std::vector<String> before = Lines(list);
    EXPECT_NO_THROW(list->SetItemPart(list->GetCount(), 1, "x"));
    EXPECT_EQ(Lines(list), before);
    EXPECT_THROW(list->SetItemPart(-1, 1, "x"), EStringListError);
    EXPECT_THROW(list->ItemPart(list->GetCount(), 0), EStringListError);
    EXPECT_EQ(list->AddLine({"1", "", "3"}), 3);
    EXPECT_EQ(list->GetItems()->Strings(3), "1;;3");
}

// ---- selection and enabling ----

TEST_F(ListBox, SelectionAndEnablingThroughTheIndexedAccessors) {
    auto* list = Make(10, 10, 200, 120, {60, 60, 60});
    EXPECT_EQ(list->GetInteger(1), -1);
    for (const char* s : {"2;КВР-01.E;127.0.0.2", "3;ЗУВ-03.E;127.0.0.3", "4;Ярен-М.E;127.0.0.4"})
        list->GetItems()->Add(s);
    list->SetInteger(1, 2);
    EXPECT_EQ(list->GetInteger(1), 2);
    const TRect row = list->ListBox()->ItemRect(2);
    EXPECT_EQ(Rgb(list->ListBox(), 150, row.Top + 2), SelectedRowRgb);
    EXPECT_EQ(Rgb(list->ListBox(), 150, list->ListBox()->ItemRect(1).Top + 2), WindowRgb);
    EXPECT_TRUE(app.SaveToPNG(list, SnapshotPath("list-box-selected-row.png")));
    list->SetInteger(1, -1);
    EXPECT_EQ(list->GetInteger(1), -1);

    // Disabled: the list, the header (its sections cannot be dragged) and the control.
    list->SetBool(0, false);
    EXPECT_FALSE(list->GetBool(0));
    EXPECT_FALSE(list->ListBox()->Enabled());
    EXPECT_FALSE(list->Header()->Enabled());
    EXPECT_FALSE(list->Enabled());
    app.Drag(list->Header()->Handle(), {60, 8}, {90, 8});
    app.RunUntilIdle();
    EXPECT_EQ(list->Header()->GetSectionWidth(0), 60);

    list->SetBool(0, true);
    EXPECT_TRUE(list->ListBox()->Enabled());
    EXPECT_TRUE(list->Header()->Enabled());
    EXPECT_TRUE(list->Enabled());
    app.Drag(list->Header()->Handle(), {60, 8}, {90, 8});
    app.RunUntilIdle();
    EXPECT_EQ(list->Header()->GetSectionWidth(0), 90);
}

// ---- painting ----

TEST_F(ListBox, PartsArePaintedInTheColumnsOfTheirSections) {
    auto* list = Make(10, 10, 200, 120, {40, 40, 40}, {"X;;Y", "a;b;c;d;e", "   ", "W;W;W"});
    list->SetGridLines(glHorizontal);
    // A hidden column: minimum and width 0.
    auto* hidden = Make(220, 10, 200, 120, {40, 0, 40}, {"X;WWWWWWWW;Y"});
    ASSERT_EQ(hidden->GetHeaderSections()->Items(1)->MinWidth(), 0);

    EXPECT_GT(Ink(list, 0, 0, 40), 0);
    EXPECT_EQ(Ink(list, 0, 40, 80), 0);
    EXPECT_GT(Ink(list, 0, 80, 120), 0);
    // Five parts under three sections: three columns.
    EXPECT_GT(Ink(list, 1, 80, 120), 0);
    EXPECT_EQ(Ink(list, 1, 120, 196), 0);
    // Blanks only: nothing at all, not even the grid line under it.
    EXPECT_EQ(Ink(list, 2, 0, 196, true), 0);
    const TRect r = list->ListBox()->ItemRect(3);
    EXPECT_NE(Rgb(list->ListBox(), 20, r.Bottom - 2), WindowRgb);  // the others have theirs

    // The hidden column shows nothing; the next takes its place.
    EXPECT_GT(Ink(hidden, 0, 0, 40), 0);
    EXPECT_GT(Ink(hidden, 0, 40, 55), 0);
    EXPECT_EQ(Ink(hidden, 0, 40, 55), Ink(list, 0, 80, 95));  // the same "Y", nothing of the W's
    EXPECT_EQ(Ink(hidden, 0, 55, 196), 0);
    EXPECT_TRUE(app.SaveToPNG(form, SnapshotPath("list-box-columns.png")));
}

TEST_F(ListBox, VerticalGridLinesAndAlternateLines) {
    auto* list = Make(10, 10, 200, 120, {40, 40, 40}, {"a;b;c", "d;e;f", "g;h;i"});
    list->SetGridLines(glVertical);
    list->SetColor(3, static_cast<TColor>(0x0000FF));  // BGR: red lines
    list->SetColor(5, static_cast<TColor>(0xFFE0E0));  // pale blue odd lines
    list->SetBool(14, true);
    app.RunUntilIdle();
    for (int row = 0; row < 3; ++row) {
        const TRect r = list->ListBox()->ItemRect(row);
        // Each section's right edge, from the item's left (inside its one-pixel margin).
        for (int x : {40, 80, 120}) EXPECT_EQ(Rgb(list->ListBox(), x, r.Top + 3), 0xFF0000u) << row << " " << x;
        EXPECT_EQ(Rgb(list->ListBox(), 150, r.Top + 3), row == 1 ? 0xE0E0FFu : WindowRgb) << row;
    }
    EXPECT_TRUE(app.SaveToPNG(list, SnapshotPath("list-box-vertical-lines.png")));
}

// ---- mouse and messages ----

TEST_F(ListBox, MouseEventsGivenBeforeLoadingReachTheProgramWithListCoordinates) {
    form->BeginLoading();
    auto* list = Place<MoveCountingListBox>(form, 10, 10, 200, 120);
    std::vector<TPoint> moves;
    TObject* mover = nullptr;
    int clicks = 0, doubles = 0;
    list->OnMouseMove = [&](TObject* Sender, TShiftState, int X, int Y) {
        mover = Sender;
        moves.push_back({X, Y});
    };
    list->OnClick = [&](TObject*) { ++clicks; };
    list->OnDblClick = [&](TObject*) { ++doubles; };
    form->EndLoading();
    SetSections(list, {60, 60});
    for (const char* s : {"a;1", "b;2", "c;3"}) list->GetItems()->Add(s);
    list->SetInteger(4, 16);
    app.RunUntilIdle();

    app.MouseMove(list->ListBox()->Handle(), {30, 20});
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back(), (TPoint{30, 20}));
    EXPECT_EQ(mover, list->ListBox());
    ASSERT_FALSE(list->passed.empty());
    EXPECT_EQ(list->passed.back(), (TPoint{30, 20}));
    EXPECT_EQ(list->ItemAtPos(moves.back(), true), 1);
    EXPECT_EQ(list->ItemAtPos({30, 3 * 16 + 5}, true), -1);
    EXPECT_EQ(list->ItemAtPos({30, 500}, false), -1);

    app.Click(list->ListBox()->Handle(), {30, 20});
    app.RunUntilIdle();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(list->GetInteger(1), 1);
    app.DoubleClick(list->ListBox()->Handle(), {30, 20});
    app.RunUntilIdle();
    EXPECT_EQ(doubles, 1);
}

TEST_F(ListBox, DragHandlersGivenBeforeLoadingServeTheInnerListAndTheHeader) {
    form->BeginLoading();
    auto* list = Place<TZEVListBox>(form, 10, 10, 200, 120);
    std::vector<std::string> log;
    auto name = [&](TObject* o) -> std::string {
        return o == list->ListBox() ? "list" : o == list->Header() ? "header" : o == nullptr ? "none" : "other";
    };
    list->OnStartDrag = [&](TObject* Sender, TDragObject*&) { log.push_back("start " + name(Sender)); };
    list->OnDragOver = [&](TObject* Sender, TObject* Source, int, int, TDragState State, bool& Accept) {
        if (State == dsDragEnter) log.push_back("enter " + name(Sender) + " from " + name(Source));
        Accept = Sender == list->Header();
    };
    list->OnDragDrop = [&](TObject* Sender, TObject* Source, int, int) {
        log.push_back("drop " + name(Sender) + " from " + name(Source));
    };
    list->OnEndDrag = [&](TObject* Sender, TObject* Target, int, int) {
        log.push_back("end " + name(Sender) + " on " + name(Target));
    };
    list->SetDragMode(dmAutomatic);
    form->EndLoading();
    SetSections(list, {60, 60});
    for (const char* s : {"a;1", "b;2", "c;3"}) list->GetItems()->Add(s);
    list->SetInteger(4, 16);
    app.RunUntilIdle();
    EXPECT_EQ(list->ListBox()->DragMode(), dmAutomatic);
    list->OnDragOver = nullptr;  // assigned after loading: not passed on

    HWND w = form->Handle();
    const TPoint item = list->ListBox()->ClientToScreen({30, 20});
    const TPoint header = list->Header()->ClientToScreen({30, 5});
    auto formPoint = [&](TPoint screen) { return form->ScreenToClient(screen); };
    app.MouseDown(w, formPoint(item));
    EXPECT_TRUE(list->ListBox()->Dragging());
    app.MouseMove(w, formPoint(header));
    EXPECT_EQ(DragCursorShown(), crDrag);
    app.MouseUp(w, formPoint(header));
    // Over the list it refuses, so the release there drops nothing.
    app.MouseDown(w, formPoint(item));
    app.MouseMove(w, formPoint(list->ListBox()->ClientToScreen({40, 30})));
    EXPECT_EQ(DragCursorShown(), crNoDrop);
    app.MouseUp(w, formPoint(list->ListBox()->ClientToScreen({40, 30})));
    EXPECT_EQ(log, (std::vector<std::string>{"start list", "enter list from list", "enter header from list",
                                             "drop header from list", "end list on header", "start list",
                                             "enter list from list", "end list on none"}));
}

TEST_F(ListBox, AReplacedWindowProcedureSeesTheMouseEnterAndLeaveHeaderAndList) {
    auto* list = Make(10, 10, 200, 120, {60, 60}, {"a;1"});
    std::vector<std::pair<UINT, TObject*>> heard;
    TWndMethod saved = list->WindowProc;
    list->WindowProc = [&](TMessage& Message) {
        if (Message.Msg == CM_MOUSEENTER || Message.Msg == CM_MOUSELEAVE)
            heard.emplace_back(Message.Msg, reinterpret_cast<TObject*>(Message.LParam));
        saved(Message);
    };
    app.MouseMove(form->Handle(), {300, 250});
    app.MouseMove(list->Header()->Handle(), {20, 8});
    app.MouseMove(list->ListBox()->Handle(), {20, 40});
    app.MouseMove(form->Handle(), {300, 250});
    app.RunUntilIdle();
    list->WindowProc = saved;
    using Heard = std::vector<std::pair<UINT, TObject*>>;
    EXPECT_EQ(heard, (Heard{{CM_MOUSEENTER, list->Header()},
                            {CM_MOUSELEAVE, list->Header()},
                            {CM_MOUSEENTER, list->ListBox()},
                            {CM_MOUSELEAVE, list->ListBox()}}));
}

// ---- column layout ----

TEST_F(ListBox, WideColumnsScrollHeaderAndListTogether) {
    auto* list = Make(10, 10, 200, 120, {60, 60, 60}, {"a;b;c"});
    list->SetBool(16, true);
    const int client = list->ClientWidth();
    EXPECT_EQ(list->VirtualWidth(), 0);
    EXPECT_FALSE(list->HorzScrollBar()->IsScrollBarVisible());

    // The user drags the first column wider than the control.
    app.Drag(list->Header()->Handle(), {60, 8}, {150, 8});
    app.RunUntilIdle();
    ASSERT_EQ(list->CalcColumnsWidth(), 270);
    EXPECT_EQ(list->VirtualWidth(), 270);
    EXPECT_TRUE(list->HorzScrollBar()->IsScrollBarVisible());
    EXPECT_EQ(list->Header()->Width(), 270);
    EXPECT_EQ(list->ListBox()->Width(), 270);
    list->HorzScrollBar()->SetPosition(50);
    app.RunUntilIdle();
    EXPECT_EQ(list->Header()->Left(), -50);
    EXPECT_EQ(list->ListBox()->Left(), -50);
    EXPECT_TRUE(app.SaveToPNG(list, SnapshotPath("list-box-scrolled-columns.png")));

    // Narrowed back: no scrolling, both fill the control again.
    list->Header()->SetSectionWidth(0, 60);
    app.RunUntilIdle();
    EXPECT_EQ(list->VirtualWidth(), 0);
    EXPECT_FALSE(list->HorzScrollBar()->IsScrollBarVisible());
    EXPECT_EQ(list->Header()->Left(), 0);
    EXPECT_EQ(list->ListBox()->Left(), 0);
    EXPECT_EQ(list->ListBox()->Width(), client);
    EXPECT_EQ(list->Header()->Width(), client);
}

TEST_F(ListBox, AWidthTextSetsTheSectionsAndAddsTheMissingOnes) {
    auto* list = Make(10, 10, 200, 120, {70, 150});
    EXPECT_EQ(list->GetIniString(), "70,150");
    list->SetIniString("40,60,80");
    ASSERT_EQ(list->GetInteger(5), 3);
    EXPECT_EQ(list->GetHeaderSections()->Items(2)->Text(), "S. 3");
    EXPECT_EQ(list->GetIniString(), "40,60,80");
    list->SetIniString("");
    EXPECT_EQ(list->GetIniString(), "40,60,80");
    EXPECT_THROW(list->SetIniString("40,x"), EConvertError);
}

TEST_F(ListBox, ColumnWidthsAreKeptThroughTheLinkedSettingsComponent) {
    auto* ini = new TZEVIniCtrl(form);
    ini->SetIniPrefix(ppProgram);
    ini->SetIniFile("listbox-widths");
    ini->SetTarget(itMemIniFile);
    auto* list = Make(10, 10, 200, 120, {50, 70});
    list->SetIniUse(ioUseLink);
    list->SetIniLink(ini);
    list->SetSection("Lists");
    list->WriteData();
    EXPECT_EQ(ini->ReadString("Lists", "ListBoxData", ""), "50,70");

    auto* other = Make(10, 140, 200, 120, {10});
    other->SetIniUse(ioUseLink);
    other->SetIniLink(ini);
    other->SetSection("Lists");
    other->ReadData();
    EXPECT_EQ(other->GetIniString(), "50,70");
    // The component going away unlinks it.
    delete ini;
    EXPECT_EQ(list->IniLink(), nullptr);
}

// A list that takes its settings from a linked component and has none yet takes the
// first settings component put into its form.
TEST_F(ListBox, ASettingsComponentPutIntoTheFormLaterBecomesTheLink) {
    auto* list = Make(10, 10, 200, 120, {50});
    auto* unlinked = Make(10, 140, 200, 120, {50});
    list->SetIniUse(ioUseLink);
    auto* ini = new TZEVIniCtrl(nullptr);
    form->InsertComponent(ini);
    EXPECT_EQ(list->IniLink(), ini);
    EXPECT_EQ(unlinked->IniLink(), nullptr);
    auto* second = new TZEVIniCtrl(nullptr);
    form->InsertComponent(second);
    EXPECT_EQ(list->IniLink(), ini);
    delete ini;
    EXPECT_EQ(list->IniLink(), nullptr);
    delete second;
    // One made with the form as its owner is taken too, though the form hears of it
    // before its own constructor has run. Made after the list, it is freed before the
    // list when the form goes: the list's last write must not reach it.
    auto* owned = new TZEVIniCtrl(form);
    EXPECT_EQ(list->IniLink(), owned);
    EXPECT_EQ(unlinked->IniLink(), nullptr);
}

TEST_F(ListBox, SpecialSortOrdersTheRowsByTheListedParts) {
    auto* list = Make(10, 10, 200, 120, {50, 50}, {"c;2;x", "a;3;y", "b;1;z", "d;2;a"});
    list->SpecialSort({1});
    EXPECT_EQ(Lines(list)[0], "b;1;z");
    EXPECT_EQ(Lines(list)[3], "a;3;y");
    list->SpecialSort({1, 0});
    EXPECT_EQ(Lines(list), (std::vector<String>{"b;1;z", "c;2;x", "d;2;a", "a;3;y"}));
    list->SetDescending(true);
    list->SpecialSort({2});
    EXPECT_EQ(Lines(list), (std::vector<String>{"b;1;z", "a;3;y", "c;2;x", "d;2;a"}));
    list->SetDescending(false);
    list->OnSSCompareItem = [](TObject*, const String& S1, const String& S2, ShortInt& Result) {
        Result = static_cast<ShortInt>(S1 < S2 ? -1 : S1 > S2 ? 1 : 0);
    };
    list->SpecialSort();
    EXPECT_EQ(Lines(list), (std::vector<String>{"a;3;y", "b;1;z", "c;2;x", "d;2;a"}));
}

}  // namespace

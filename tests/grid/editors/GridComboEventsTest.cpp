// The combo editor's item list as the grid offers it, and the combo notifications that
// reach the grid's events: a selection from the list, its closing and typed text; a long
// list scrolled open; the keys of every combo editor's list.
#include "grid/editors/VerAvurUniEditors.h"
#include "platform/rtl/CodePages.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/Windows.h"
#include "tests/grid/editors/GridEditFixture.h"
#include "tests/support/ScrollBarPoints.h"

using GridComboEvents = GridEditFixture;

TEST_F(GridComboEvents, TheItemListOperationsWorkOnTheComboEditor) {
    TObject Tagged;
    grid->AddComboString("a");
    grid->AddComboStringObject("b", &Tagged);
    grid->AddComboString("c");
    TGridCombo* combo = Editors()->Combo();
    EXPECT_EQ(grid->GetComboCount(), 3);
    EXPECT_EQ(combo->Items()->Objects(1), &Tagged);
    EXPECT_TRUE(grid->RemoveComboString("a"));
    EXPECT_FALSE(grid->RemoveComboString("zz"));
    EXPECT_EQ(combo->Items()->CommaText(), "b,c");
    EXPECT_TRUE(grid->SetComboSelectionString("c"));
    EXPECT_EQ(grid->ComboSelection(), 1);
    EXPECT_FALSE(grid->SetComboSelectionString("zz"));
    EXPECT_EQ(grid->ComboSelection(), 1);
    grid->ClearComboString();
    EXPECT_EQ(grid->GetComboCount(), 0);
    EXPECT_EQ(grid->GetDateTimePicker(), Editors()->DatePicker());
}

TEST_F(GridComboEvents, PickingFromTheListFiresChangeObjectChangeAndCloseUp) {
    Editing(true);
    editor = edComboList;
    TObject First, Second;
    grid->AddComboStringObject("x", &First);
    grid->AddComboStringObject("y", &Second);
    std::vector<String> heard;
    grid->OnComboChange = [&](TObject* S, int C, int R, int I, String T) {
        EXPECT_EQ(S, grid);
        heard.push_back("change " + IntToStr(C) + IntToStr(R) + " " + IntToStr(I) + T);
    };
    grid->OnComboObjectChange = [&](TObject*, int C, int R, int I, String T, TObject* O) {
        heard.push_back("object " + IntToStr(C) + IntToStr(R) + " " + IntToStr(I) + T + (O == &Second ? "!" : "?"));
    };
    grid->OnComboCloseUp = [&](TObject*, int R, int C) { heard.push_back("closeup " + IntToStr(R) + IntToStr(C)); };
    grid->SetCells(2, 3, "x");
    Open(2, 3);
    TGridCombo* combo = Editors()->Combo();
    ASSERT_TRUE(combo->Visible());
    combo->SetDroppedDown(true);
    app.RunUntilIdle();
    // The second line of the dropped list, under the combo.
    TPoint P = combo->ClientToScreen(TPoint{8, combo->Height() + combo->ItemHeight() * 3 / 2});
    HWND List = WindowFromPoint(P);
    ASSERT_NE(List, nullptr);
    ASSERT_NE(List, combo->Handle());
    ScreenToClient(List, &P);
    app.Click(List, P);
    app.RunUntilIdle();
    EXPECT_EQ(heard, (std::vector<String>{"change 23 1y", "object 23 1y!", "closeup 32"}));
}

TEST_F(GridComboEvents, TypingInAnEditableComboReportsNoItemAndTheText) {
    Editing(true);
    editor = edComboEdit;
    grid->AddComboString("alpha");
    std::vector<String> heard;
    grid->OnComboChange = [&](TObject*, int C, int R, int I, String T) {
        heard.push_back(IntToStr(C) + IntToStr(R) + " " + IntToStr(I) + " " + T);
    };
    grid->SetCells(1, 2, "");
    Open(1, 2);
    ASSERT_TRUE(Editors()->Combo()->Visible());
    app.TypeText("q");
    app.RunUntilIdle();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), "12 -1 q");
}

// The arrows move the highlight of the open list; Enter makes that item the cell's
// choice, Escape leaves the cell as it was.
TEST_F(GridComboEvents, EnterInTheOpenListChoosesTheHighlightedItem) {
    Editing(true);
    editor = edComboList;
    for (const char* item : {"x", "y", "z"}) grid->AddComboString(item);
    std::vector<String> heard;
    grid->OnComboChange = [&](TObject*, int, int, int I, String T) { heard.push_back(IntToStr(I) + T); };
    const struct {
        Word ending;
        String cell;
        std::vector<String> heard;
    } cases[] = {{VK_RETURN, "z", {"2z"}}, {VK_ESCAPE, "x", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ending);
        heard.clear();
        grid->SetCells(2, 3, "x");
        Open(2, 3);
        TGridCombo* combo = Editors()->Combo();
        ASSERT_TRUE(combo->Visible());
        app.KeyDown(VK_MENU);
        Key(VK_DOWN);
        app.KeyUp(VK_MENU);
        ASSERT_TRUE(combo->DroppedDown());
        Key(VK_DOWN);
        Key(VK_DOWN);
        Key(c.ending);
        EXPECT_FALSE(combo->Visible());
        EXPECT_EQ(grid->Cells(2, 3), c.cell);
        EXPECT_EQ(heard, c.heard);
    }
}

// A choice list longer than it shows: its bar and the wheel scroll the open list without
// choosing (the wheel steps the choice only while the list is closed), and a row clicked
// past the first page is the cell's choice.
TEST_F(GridComboEvents, TheOpenListScrollsByItsBarAndTheWheelAndAClickedRowIsTheChoice) {
    Editing(true);
    editor = edComboList;
    for (int i = 0; i < 17; ++i) grid->AddComboString("Датчик " + IntToStr(i));
    std::vector<String> heard;
    grid->OnComboChange = [&](TObject*, int, int, int I, String T) { heard.push_back(IntToStr(I) + " " + T); };
    grid->SetCells(2, 3, "Датчик 1");
    Open(2, 3);
    TGridCombo* combo = Editors()->Combo();
    ASSERT_TRUE(combo->Visible());
    combo->SetDroppedDown(true);
    app.RunUntilIdle();
    HWND List = WindowFromPoint(combo->ClientToScreen(TPoint{8, combo->Height() + 4}));
    ASSERT_NE(List, nullptr);
    ASSERT_NE(List, combo->Handle());
    auto Top = [&] { return static_cast<int>(SendMessage(combo->Handle(), CB_GETTOPINDEX, 0, 0)); };

    const TPoint Down = ScrollArrowPoint(List, SB_VERT, false);
    app.MouseDown(List, Down);
    app.Advance(ScrollRepeatDelay);
    app.MouseUp(List, Down);
    EXPECT_EQ(Top(), 2);
    SendMessage(combo->Handle(), grid->WheelMessage(), MAKEWPARAM(0, static_cast<Word>(-WHEEL_DELTA)), 0);
    app.RunUntilIdle();
    EXPECT_EQ(Top(), 5);
    ASSERT_TRUE(combo->DroppedDown());
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_TRUE(heard.empty());

    const int Row = static_cast<int>(SendMessage(List, LB_GETITEMHEIGHT, 0, 0));
    app.Click(List, TPoint{8, Row * 7 + Row / 2});  // the last row shown
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(heard, (std::vector<String>{"12 Датчик 12"}));
    Key(VK_RETURN);
    EXPECT_EQ(grid->Cells(2, 3), "Датчик 12");
}

// Every combo editor, narrow or wide, editable or a list, takes the keys of its list alike:
// Alt+Down drops the list and the edit goes on, PageDown moves the highlight a page less a
// row, Alt+Up closes the list with the highlighted item, told once, and Enter then ends
// the edit with it.
TEST_F(GridComboEvents, EveryComboEditorDropsMovesInAndClosesItsListByTheKeys) {
    Editing(true);
    TGridUniCombo* wide = Editors()->UniCombo();
    for (int i = 0; i < 12; ++i) {
        grid->AddComboString("item " + IntToStr(i));
        wide->Items()->Add(AnsiToWide("item " + IntToStr(i)));
    }
    std::vector<int> heard;
    grid->OnComboChange = [&](TObject*, int, int, int I, String) { heard.push_back(I); };
    auto altKey = [&](Word K) {
        app.KeyDown(VK_MENU);
        Key(K);
        app.KeyUp(VK_MENU);
        app.RunUntilIdle();
    };
    for (TEditorType type : {edComboEdit, edComboList, edUniComboEdit, edUniComboList}) {
        SCOPED_TRACE(static_cast<int>(type));
        editor = type;
        const bool isWide = type == edUniComboEdit || type == edUniComboList;
        TWinControl* combo = isWide ? static_cast<TWinControl*>(wide) : Editors()->Combo();
        auto dropped = [&] { return SendMessage(combo->Handle(), CB_GETDROPPEDSTATE, 0, 0) != 0; };
        auto cell = [&] { return isWide ? WideToAnsi(grid->GetWideCells(1, 1)) : grid->Cells(1, 1); };
        grid->SetCells(1, 1, "item 2");
        if (isWide) grid->SetWideCells(1, 1, u"item 2");
        app.Focus(grid);
        Open(1, 1);
        ASSERT_TRUE(combo->Visible());
        heard.clear();  // the editable one tells its text as it opens
        altKey(VK_DOWN);
        EXPECT_TRUE(dropped());
        EXPECT_TRUE(combo->Visible());
        Key(VK_NEXT);
        EXPECT_TRUE(dropped());
        EXPECT_TRUE(heard.empty());
        altKey(VK_UP);
        EXPECT_FALSE(dropped());
        EXPECT_TRUE(combo->Visible());
        EXPECT_EQ(heard, std::vector<int>{9});
        Key(VK_RETURN);
        EXPECT_FALSE(combo->Visible());
        EXPECT_EQ(cell(), "item 9");
    }
}

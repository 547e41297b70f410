// The Unicode combo box and the grid's wide combo editor: wide items in the window, an
// item the window refuses, items and text kept over a new window, wide cells chosen from
// a list or typed through the driver, and a long list scrolled open.
#include "grid/editors/VerAvurUniEditors.h"
#include "platform/rtl/Exceptions.h"
#include "platform/gfx/Colors.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/UnicodeWindows.h"
#include "tests/grid/editors/GridEditFixture.h"
#include "tests/support/ScrollBarPoints.h"
#include "tests/support/Snapshots.h"

namespace {
// A combo whose window takes no item added at the end.
class TRefusingUniCombo : public TRUZUniComboBox {
public:
    using TRUZUniComboBox::TRUZUniComboBox;

protected:
    void DefaultHandler(TMessage& Message) override {
        if (Message.Msg == CB_ADDSTRING) {
            Message.Result = CB_ERR;
            return;
        }
        TRUZUniComboBox::DefaultHandler(Message);
    }
};

void ExpectUnableToInsert(const std::function<void()>& Step) {
    try {
        Step();
        ADD_FAILURE() << "no error";
    } catch (const EOutOfResources& E) {
        EXPECT_EQ(E.Message(), "Unable to insert a line");
    }
}
}  // namespace

using WideCombo = GridEditFixture;

TEST_F(WideCombo, WideItemsLiveInTheWindowAndSurviveANewOne) {
    auto* combo = new TRUZUniComboBox(form);
    combo->SetParent(form);
    combo->SetBounds(10, 270, 120, 22);
    TObject Tagged;
    combo->Items()->AddObject(u"\u03A9mega", &Tagged);
    combo->Items()->Add(u"\u0416uk");
    ASSERT_TRUE(combo->HandleAllocated());
    EXPECT_TRUE(IsWindowUnicode(combo->Handle()));
    EXPECT_EQ(SendMessageW(combo->Handle(), CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(combo->Items()->CommaText(), u"\u03A9mega,\u0416uk");
    EXPECT_EQ(combo->Items()->Objects(0), &Tagged);
    EXPECT_EQ(combo->Items()->IndexOf(u"\u0436UK"), 1);  // letter case aside
    // A narrow reader gets the items converted.
    EXPECT_EQ(combo->NarrowItems()->Count(), 0);
    char Narrow[16] = {};
    SendMessage(combo->Handle(), CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(Narrow));
    EXPECT_EQ(String(Narrow), "Жuk");
    // An index past the end is refused by the window.
    ExpectUnableToInsert([&] { combo->Items()->Insert(5, u"x"); });
    EXPECT_EQ(combo->Items()->Count(), 2);

    combo->SetItemIndex(0);
    combo->SetText(u"\u03BB typed");
    EXPECT_EQ(combo->Text(), u"\u03BB typed");
    combo->SetStyle(csDropDownList);  // a new window
    EXPECT_TRUE(IsWindowUnicode(combo->Handle()));
    EXPECT_EQ(combo->Items()->CommaText(), u"\u03A9mega,\u0416uk");
    EXPECT_EQ(combo->Items()->Objects(0), &Tagged);
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(combo->Text(), u"\u03BB typed");
    // Clearing the items keeps the text.
    combo->Items()->Clear();
    EXPECT_EQ(combo->Items()->Count(), 0);
    EXPECT_EQ(combo->Text(), u"\u03BB typed");
}

TEST_F(WideCombo, AnItemTheWindowRefusesIsAnError) {
    auto* combo = new TRefusingUniCombo(form);
    combo->SetParent(form);
    combo->Items()->Insert(0, u"first");
    ExpectUnableToInsert([&] { combo->Items()->Add(u"second"); });
    EXPECT_EQ(combo->Items()->CommaText(), u"first");
}

TEST_F(WideCombo, AListCellTakesTheItemPickedWithTheKeys) {
    Editing(true);
    editor = edUniComboList;
    TGridUniCombo* combo = Editors()->UniCombo();
    for (const char16_t* S : {u"\u03B1", u"\u03B2", u"\u03B3"}) combo->Items()->Add(S);
    grid->SetWideCells(1, 1, u"\u03B2");
    std::vector<String> heard;
    grid->OnComboChange = [&](TObject*, int C, int R, int I, String T) {
        heard.push_back(IntToStr(C) + IntToStr(R) + " " + IntToStr(I) + T);
    };
    Open(1, 1);
    ASSERT_TRUE(combo->Visible());
    ASSERT_TRUE(combo->Focused());
    EXPECT_EQ(combo->Style(), csDropDownList);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), u"\u03B2");
    Key(VK_DOWN);  // the next item
    EXPECT_TRUE(combo->Visible());
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(combo->Text(), u"\u03B3");
    EXPECT_EQ(heard, (std::vector<String>{"11 2?"}));
    Key(VK_RETURN);
    EXPECT_FALSE(combo->Visible());
    EXPECT_EQ(grid->GetWideCells(1, 1), u"\u03B3");
}

TEST_F(WideCombo, AnEditableCellTakesTypedWideTextAndEscapeRestoresIt) {
    Editing(true);
    editor = edUniComboEdit;
    TGridUniCombo* combo = Editors()->UniCombo();
    combo->Items()->Add(u"\u03A9");
    grid->SetWideCells(2, 1, u"old \u03BB");
    Open(2, 1);
    ASSERT_TRUE(combo->Visible());
    EXPECT_EQ(combo->Style(), csDropDown);
    EXPECT_EQ(combo->Text(), u"old \u03BB");
    ASSERT_TRUE(combo->Focused());
    app.TypeText(WideString(u"\u0416\u03C0"));
    app.RunUntilIdle();
    EXPECT_EQ(combo->Text(), u"\u0416\u03C0");
    EXPECT_TRUE(app.SaveToPNG(form, SnapshotPath("grid-wide-combo.png")));
    Key(VK_ESCAPE);
    EXPECT_FALSE(combo->Visible());
    EXPECT_EQ(grid->GetWideCells(2, 1), u"old \u03BB");

    Open(2, 1);
    app.TypeText(WideString(u"\u03C0"));
    Key(VK_RETURN);
    EXPECT_FALSE(combo->Visible());
    EXPECT_EQ(grid->GetWideCells(2, 1), u"\u03C0");
    EXPECT_EQ(combo->Items()->Count(), 1);
}

TEST_F(WideCombo, ACaretPositioningClickPutsTheCaretUnderTheMouse) {
    Editing(true);
    editor = edUniComboEdit;
    grid->MouseActions()->SetDirectEdit(true);
    grid->SetColWidths(2, 160);
    TGridUniCombo* combo = Editors()->UniCombo();
    for (bool Positioning : {false, true}) {
        const int Row = Positioning ? 3 : 2;
        grid->SetWideCells(2, Row, u"abcdefgh");
        const TRect R = grid->CellRect(2, Row);
        grid->MouseActions()->SetCaretPositioning(Positioning);
        grid->MoveColRow(1, 1, true, true);
        app.Advance(1000);
        // Right of the fourth character of the combo's edit.
        const int X = R.Left + 4 + grid->Canvas()->TextWidth("abcd");
        app.Click(grid, TPoint{X, R.Top + R.Height() / 2});
        app.RunUntilIdle();
        ASSERT_TRUE(combo->Visible()) << Positioning;
        ASSERT_TRUE(combo->Focused()) << Positioning;
        DWORD Start = 0, End = 0;
        SendMessageW(combo->EditWindow(), EM_GETSEL, reinterpret_cast<WPARAM>(&Start), reinterpret_cast<LPARAM>(&End));
        if (Positioning) {
            EXPECT_GE(Start, 3u);
            EXPECT_LE(Start, 5u);
            EXPECT_EQ(End, Start);
        } else {
            EXPECT_EQ(End - Start, 8u);  // all selected
        }
        EXPECT_FALSE(grid->CaretClickPending());
        Key(VK_ESCAPE);
    }
}

TEST_F(WideCombo, LookupCompletesTypedTextFromTheItems) {
    Editing(true);
    editor = edUniComboEdit;
    grid->SetLookup(true);
    TGridUniCombo* combo = Editors()->UniCombo();
    combo->Items()->Add(u"\u0416uk");
    combo->Items()->Add(u"Omega\u03A9");
    grid->SetWideCells(1, 2, u"");
    Open(1, 2);
    ASSERT_TRUE(combo->Focused());
    Key('O');  // lower case: the lookup ignores case
    EXPECT_EQ(combo->Text(), u"omega\u03A9");
    EXPECT_EQ(combo->ItemIndex(), 1);
    DWORD Start = 0, End = 0;
    SendMessageW(combo->EditWindow(), EM_GETSEL, reinterpret_cast<WPARAM>(&Start), reinterpret_cast<LPARAM>(&End));
    EXPECT_EQ(Start, 1u);
    EXPECT_EQ(End, 6u);
}

TEST_F(WideCombo, TheDroppedListShowsTheItemsAndAClickChoosesOne) {
    Editing(true);
    editor = edUniComboList;
    grid->MouseActions()->SetDirectComboDrop(true);
    TGridUniCombo* combo = Editors()->UniCombo();
    for (const char16_t* S : {u"\u03B1", u"\u03B2", u"\u03B3"}) combo->Items()->Add(S);
    grid->SetWideCells(1, 1, u"\u03B1");
    Open(1, 1);
    ASSERT_TRUE(combo->DroppedDown());
    const HWND List = FindWindow("ComboLBox", nullptr);
    ASSERT_NE(List, nullptr);
    EXPECT_TRUE(IsWindowVisible(List));
    EXPECT_TRUE(app.SaveToPNG(List, SnapshotPath("grid-wide-combo-list.png")));
    const int Row = static_cast<int>(SendMessageW(combo->Handle(), CB_GETITEMHEIGHT, 0, 0));
    app.Click(List, TPoint{10, Row * 2 + Row / 2});  // the third item
    app.RunUntilIdle();
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(FindWindow("ComboLBox", nullptr), nullptr);
    EXPECT_EQ(combo->Text(), u"\u03B3");
    Key(VK_RETURN);
    EXPECT_EQ(grid->GetWideCells(1, 1), u"\u03B3");
}

TEST_F(WideCombo, TheWheelStepsTheWideListAndStopsAtItsEnds) {
    Editing(true);
    editor = edUniComboList;
    TGridUniCombo* combo = Editors()->UniCombo();
    for (const char16_t* S : {u"\u03B1", u"\u03B2"}) combo->Items()->Add(S);
    std::vector<int> changes;
    grid->OnComboChange = [&](TObject*, int, int, int Index, String) { changes.push_back(Index); };
    grid->SetWideCells(1, 1, u"\u03B1");
    Open(1, 1);
    ASSERT_TRUE(combo->Visible());
    auto Wheel = [&](int Delta) {
        SendMessage(combo->Handle(), grid->WheelMessage(), MAKEWPARAM(0, static_cast<Word>(Delta)), 0);
    };
    Wheel(-120);  // towards the user
    EXPECT_EQ(combo->Text(), u"\u03B2");
    Wheel(-120);  // past the last item
    Wheel(120);
    Wheel(120);   // before the first
    EXPECT_EQ(changes, (std::vector<int>{1, 0}));
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(combo->Text(), u"\u03B1");
}

// A wide list of 17 items drops eight rows with a bar beside them, scrolled so that the
// current item shows; the bar and the wheel scroll it while the choice stays, and the
// release over a row past the first eight chooses it.
TEST_F(WideCombo, ALongDroppedListScrollsByItsBarAndTheWheel) {
    Editing(true);
    editor = edUniComboList;
    grid->MouseActions()->SetDirectComboDrop(true);
    TGridUniCombo* combo = Editors()->UniCombo();
    for (int I = 0; I < 17; ++I) combo->Items()->Add(WideString(u"\u03B1") + WideString(1, char16_t(u'a' + I)));
    std::vector<int> changes;
    grid->OnComboChange = [&](TObject*, int, int, int Index, String) { changes.push_back(Index); };
    grid->SetWideCells(1, 1, combo->Items()->Strings(10));
    Open(1, 1);
    ASSERT_TRUE(combo->DroppedDown());
    const HWND List = FindWindow("ComboLBox", nullptr);
    ASSERT_NE(List, nullptr);
    ASSERT_FALSE(IsRectEmpty(ScrollBarRect(List, SB_VERT)));
    const int Row = static_cast<int>(SendMessageW(combo->Handle(), CB_GETITEMHEIGHT, 0, 0));
    TRect Client;
    GetClientRect(List, &Client);
    ASSERT_EQ(Client.Height(), 8 * Row);
    // The current item, the eleventh, shows on the last row: items 3 to 10 are shown.
    const std::uint32_t Highlight = ColorRefToPixel(GetSysColor(COLOR_HIGHLIGHT)) & 0xFFFFFF;
    EXPECT_EQ(app.Pixel(List, Client.Width() - 2, 7 * Row + Row / 2) & 0xFFFFFF, Highlight);
    EXPECT_NE(app.Pixel(List, Client.Width() - 2, 6 * Row + Row / 2) & 0xFFFFFF, Highlight);
    EXPECT_TRUE(app.SaveToPNG(List, SnapshotPath("grid-wide-combo-long-list.png")));

    const TPoint Down = ScrollArrowPoint(List, SB_VERT, false);
    app.MouseDown(List, Down);
    app.Advance(ScrollRepeatDelay + ScrollRepeatInterval);
    app.MouseUp(List, Down);  // three rows down: items 6 to 13
    SendMessageW(combo->Handle(), grid->WheelMessage(), MAKEWPARAM(0, static_cast<Word>(WHEEL_DELTA)), 0);
    app.RunUntilIdle();  // three rows back up: items 3 to 10
    ASSERT_TRUE(combo->DroppedDown());
    EXPECT_EQ(GetCapture(), List);
    EXPECT_EQ(combo->ItemIndex(), 10);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(app.Pixel(List, Client.Width() - 2, 7 * Row + Row / 2) & 0xFFFFFF, Highlight);

    const int Track = GetSystemMetrics(SM_CXVSCROLL) + 2;
    app.Click(List, ScrollBarPoint(List, SB_VERT, -Track));  // a page down: items 9 to 16
    ASSERT_TRUE(combo->DroppedDown());
    // The press on the last row waits for the release, which chooses it.
    app.MouseDown(List, TPoint{10, 7 * Row + Row / 2});
    ASSERT_TRUE(combo->DroppedDown());
    EXPECT_TRUE(changes.empty());
    app.MouseUp(List, TPoint{10, 7 * Row + Row / 2});
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->ItemIndex(), 16);
    EXPECT_EQ(changes, std::vector<int>{16});
}

// The pointer highlights the sixth item of the open list, the third being the cell's: in
// either style Enter ends the edit with the highlighted item, Down first steps from it,
// and Escape ends it with the cell as it was.
TEST_F(WideCombo, EnterInTheOpenListEndsTheEditWithTheHighlightedItem) {
    Editing(true);
    grid->MouseActions()->SetDirectComboDrop(true);
    TGridUniCombo* combo = Editors()->UniCombo();
    for (int I = 0; I < 7; ++I) combo->Items()->Add(WideString(u"\u03B1") + WideString(1, char16_t(u'a' + I)));
    std::vector<int> heard;
    grid->OnComboChange = [&](TObject*, int, int, int Index, String) { heard.push_back(Index); };
    const struct {
        TEditorType Editor;
        std::vector<Word> Keys;
        int Cell;
    } cases[] = {
        {edUniComboList, {VK_RETURN}, 5},         {edUniComboEdit, {VK_RETURN}, 5},
        {edUniComboList, {VK_DOWN, VK_RETURN}, 6}, {edUniComboEdit, {VK_DOWN, VK_RETURN}, 6},
        {edUniComboList, {VK_ESCAPE}, 2},         {edUniComboEdit, {VK_ESCAPE}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "editor " << static_cast<int>(c.Editor) << ", keys " << c.Keys.size()
                                          << ", cell " << c.Cell);
        editor = c.Editor;
        heard.clear();
        grid->SetWideCells(1, 1, combo->Items()->Strings(2));
        Open(1, 1);
        ASSERT_TRUE(combo->DroppedDown());
        const HWND List = FindWindow("ComboLBox", nullptr);
        ASSERT_NE(List, nullptr);
        const int Row = static_cast<int>(SendMessageW(combo->Handle(), CB_GETITEMHEIGHT, 0, 0));
        app.MouseMove(List, TPoint{10, 5 * Row + Row / 2});
        for (Word K : c.Keys) Key(K);
        EXPECT_FALSE(combo->Visible());
        EXPECT_EQ(FindWindow("ComboLBox", nullptr), nullptr);
        EXPECT_EQ(grid->GetWideCells(1, 1), combo->Items()->Strings(c.Cell));
        EXPECT_EQ(heard, c.Cell == 2 ? std::vector<int>{} : std::vector<int>{c.Cell});
    }
}

// Out of the grid, Enter typed into the edit of an open drop-down combo chooses the item
// the pointer highlights; Escape closes the list with the text as it was.
TEST_F(WideCombo, EnterInTheOpenListOfADropDownComboChoosesTheHighlightedItem) {
    auto* combo = new TRUZUniComboBox(form);
    combo->SetParent(form);
    combo->SetBounds(10, 270, 120, 22);
    for (const char16_t* S : {u"\u03B1", u"\u03B2", u"\u03B3"}) combo->Items()->Add(S);
    for (Word Ending : {VK_RETURN, VK_ESCAPE}) {
        SCOPED_TRACE(Ending);
        combo->SetItemIndex(0);
        app.Focus(combo->EditWindow());
        combo->SetDroppedDown(true);
        const HWND List = FindWindow("ComboLBox", nullptr);
        ASSERT_NE(List, nullptr);
        const int Row = static_cast<int>(SendMessageW(combo->Handle(), CB_GETITEMHEIGHT, 0, 0));
        app.MouseMove(List, TPoint{10, 2 * Row + Row / 2});
        Key(Ending);
        EXPECT_FALSE(combo->DroppedDown());
        EXPECT_EQ(combo->ItemIndex(), Ending == VK_RETURN ? 2 : 0);
        EXPECT_EQ(combo->Text(), Ending == VK_RETURN ? u"\u03B3" : u"\u03B1");
    }
}

TEST_F(WideCombo, LeavingWithLookupHistoryKeepsANewWideText) {
    Editing(true);
    editor = edUniComboEdit;
    grid->SetLookupHistory(true);
    TGridUniCombo* combo = Editors()->UniCombo();
    combo->Items()->Add(u"\u03A9");
    Open(2, 1);
    ASSERT_TRUE(combo->Focused());
    combo->SetText(WideString(u"\u03C0\u03C1"));
    app.Focus(grid);
    app.RunUntilIdle();
    EXPECT_FALSE(combo->Visible());
    EXPECT_EQ(combo->Items()->Count(), 2);
    EXPECT_GE(combo->Items()->IndexOf(u"\u03C0\u03C1"), 0);
}

// The plain inplace editor's filters, lookup and keys, and the keys of the special editors.
#include "platform/ui/controls/RichEdit.h"
#include "platform/win/Clipboard.h"
#include "platform/win/MessageQueue.h"
#include "tests/grid/editors/GridEditFixture.h"

namespace {
// One typing case: the editor's text and selection beforehand, the characters typed, and the text
// that must result.
struct Typing {
    TEditorType type;
    const char* text;
    int selStart, selLength;
    const char* typed;
    const char* expected;
};
}  // namespace

struct GridPlainEditor : GridEditFixture {
    void SetUp() override {
        // The override hides the base SetUp and gtest calls just the override, so the base has to
        // be called here.
        GridEditFixture::SetUp();
        Editing(true);
    }
    // The order matters: new text resets the selection, and setting the start collapses it, so the
    // length comes last.
    void Put(const String& Text, int SelStart, int SelLength) {
        Plain()->SetText(Text);
        Plain()->SetSelStart(SelStart);
        Plain()->SetSelLength(SelLength);
    }
    // Goes through the clipboard and WM_PASTE, so no keystrokes are involved and the editor's
    // check of pasted text is what gets tested. SendMessage returns when the paste has been
    // handled, so the text can be read at once.
    void Paste(const String& Text) {
        Clipboard()->SetAsText(Text);
        SendMessage(Plain()->Handle(), WM_PASTE, 0, 0);
    }
};

TEST_F(GridPlainEditor, TypedCharactersFollowTheEditorType) {
    // The selection counts as gone before a character is judged. In "1,5" with the caret at the
    // end a second comma is refused, but with ",5" selected (start 1, length 2) the comma replaces
    // it and gives "1,".
    const Typing cases[] = {
        {edNumeric, "", 0, 0, "-", "-"},
        {edNumeric, "5", 1, 0, "-", "5"},      // not at the start
        {edNumeric, "-5", 0, 0, "-", "-5"},    // only once
        {edNumeric, "5", 1, 0, "a", "5"},
        {edPositiveNumeric, "", 0, 0, "-", ""},
        {edPositiveNumeric, "1", 1, 0, "2", "12"},
        {edFloat, "1,5", 3, 0, ",", "1,5"},    // a second separator
        {edFloat, "1,5", 1, 2, ",", "1,"},     // unless the first is selected
        {edFloat, "1", 1, 0, "\xA0", "1"},     // the thousand separator never
        {edFloat, "1", 1, 0, "x", "1"},
        {edUpperCase, "", 0, 0, "ab", "AB"},
        {edLowerCase, "", 0, 0, "AB", "ab"},
    };
    for (const Typing& c : cases) {
        editor = c.type;
        Open(1, 1);
        ASSERT_TRUE(PlainShown());
        Put(c.text, c.selStart, c.selLength);
        app.TypeText(c.typed);
        app.RunUntilIdle();
        EXPECT_EQ(Plain()->Text(), c.expected) << int(c.type) << " '" << c.text << "' + '" << c.typed << "'";
        // Escape drops the edit, so the text of one case does not reach the cell.
        Key(VK_ESCAPE);
    }
}

TEST_F(GridPlainEditor, PastesFollowTheEditorTypeAndTheLengthLimit) {
    struct Case { TEditorType type; int limit; const char* text; const char* pasted; const char* expected; };
    // A paste is taken whole or not at all: "5a" leaves the field empty and does not put in the
    // "5". With a limit of 5, "1234" plus "xy" would make 6 and nothing is added, while "123" plus
    // "xy" makes exactly 5 and passes. A limit of 0 means no limit.
    const Case cases[] = {
        {edNumeric, 0, "", "-5", "-5"},
        {edNumeric, 0, "", "5a", ""},
        {edPositiveNumeric, 0, "", "-5", ""},
        {edPositiveNumeric, 0, "", "55", "55"},
        {edNormal, 5, "1234", "xy", "1234"},   // would be six characters
        {edNormal, 5, "123", "xy", "123xy"},
    };
    for (const Case& c : cases) {
        editor = c.type;
        // Set for each case, as the grid is shared and would keep the previous limit.
        grid->SetMaxEditLength(c.limit);
        Open(1, 1);
        ASSERT_TRUE(PlainShown());
        Put(c.text, static_cast<int>(strlen(c.text)), 0);
        Paste(c.pasted);
        EXPECT_EQ(Plain()->Text(), c.expected) << int(c.type) << " '" << c.text << "' + '" << c.pasted << "'";
        Key(VK_ESCAPE);
    }
}

TEST_F(GridPlainEditor, TheLengthLimitDropsTypingButNotBackspace) {
    grid->SetMaxEditLength(5);
    Open(1, 1);
    Put("12345", 5, 0);
    app.TypeText("6");
    app.RunUntilIdle();
    EXPECT_EQ(Plain()->Text(), "12345");
    // Backspace also arrives as a character message, so a limit that dropped every character in a
    // full field would block deleting too.
    Key(VK_BACK);
    EXPECT_EQ(Plain()->Text(), "1234");
}

TEST_F(GridPlainEditor, LookupCompletesFromTheItemsAndBackspaceDoesNotCompleteAgain) {
    grid->SetLookup(true);
    grid->LookupItems()->Add("Alpha");
    Open(1, 1);
    Put("", 0, 0);
    // Typed without Shift, so the text starts "al". The lookup adds the rest of "Alpha" behind it
    // and keeps the typed letters as they are. The added "pha" is selected (start 2, length 3), so
    // the next character would replace it.
    Key('A');
    Key('L');
    EXPECT_EQ(Plain()->Text(), "alpha");
    EXPECT_EQ(Plain()->SelStart(), 2);
    EXPECT_EQ(Plain()->SelLength(), 3);
    // The first Backspace deletes the selected "pha" and the second the "l". Completing again
    // after either would bring "alpha" back, and the user could not shorten the text.
    Key(VK_BACK);
    EXPECT_EQ(Plain()->Text(), "al");
    Key(VK_BACK);
    EXPECT_EQ(Plain()->Text(), "a");
}

// The key typed on the grid opens the editor, which takes the key on: its release
// completes the first character as it does every later one.
TEST_F(GridPlainEditor, LookupCompletesTheCharacterThatOpensTheEditor) {
    grid->SetLookup(true);
    grid->LookupItems()->Add("Alpha");
    grid->MoveColRow(1, 1, true, true);
    // Sent with the grid focused and no editor open. One letter is typed, so the selection covers
    // the other four.
    Key('A');
    ASSERT_TRUE(PlainShown());
    EXPECT_EQ(Plain()->Text(), "alpha");
    EXPECT_EQ(Plain()->SelStart(), 1);
    EXPECT_EQ(Plain()->SelLength(), 4);
}

TEST_F(GridPlainEditor, TabWithARefusedValidationRestoresTheTextAndMovesOn) {
    // goTabs makes Tab move between cells.
    grid->SetOptions(grid->Options() + TGridOptions{goTabs});
    // Refuses but leaves the value alone, so the cell keeps its text "r1c1". Unlike Enter in the
    // button editor, Tab does not hold the cursor on the refused cell but goes on to column 2.
    grid->OnCellValidate = [](TObject*, int, int, String&, bool& Valid) { Valid = false; };
    Open(1, 1);
    Put("changed", 7, 0);
    Key(VK_TAB);
    EXPECT_EQ(grid->Cells(1, 1), "r1c1");
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(GridPlainEditor, UpOnTheFirstLineValidatesAndMovesTheCursorUp) {
    std::vector<String> validated;
    grid->OnCellValidate = [&](TObject*, int, int, String& Value, bool&) { validated.push_back(Value); };
    Open(1, 2);
    Put("new", 3, 0);
    Key(VK_UP);
    // Comparing the whole list also checks that one key press validates exactly once.
    EXPECT_EQ(validated, std::vector<String>{"new"});
    EXPECT_EQ(grid->Cells(1, 2), "new");
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(GridPlainEditor, EscapeRestoresTheCellText) {
    Open(1, 1);
    Put("thrown away", 11, 0);
    Key(VK_ESCAPE);
    EXPECT_FALSE(PlainShown());
    EXPECT_EQ(grid->Cells(1, 1), "r1c1");
}

using GridSpecialEditors = GridEditFixture;

TEST_F(GridSpecialEditors, TheNumberAndUnitEditorLeavesNumberAndUnitAsTheyWere) {
    Editing(true);
    editor = edUnitEditBtn;
    TGridUnitEditBtn* unit = Editors()->UnitEditBtn();
    // The three texts cover a unit after a space, a unit directly after a decimal number, and no
    // unit at all. Opening and closing with Return must give back the same text each time.
    for (const char* text : {"5 m2", "-1,5kg", "12"}) {
        grid->SetCells(1, 1, text);
        Open(1, 1);
        ASSERT_TRUE(unit->Visible());
        Key(VK_RETURN);
        EXPECT_FALSE(unit->Visible());
        EXPECT_EQ(grid->Cells(1, 1), text);
    }
    grid->SetCells(1, 1, "5 m2");
    Open(1, 1);
    EXPECT_EQ(unit->Text(), "5");
    // The space belongs to the unit and not to the number, which is how "5" and " m2" join again
    // to exactly "5 m2".
    EXPECT_EQ(unit->UnitID(), " m2");
}

TEST_F(GridPlainEditor, ARowGrownPastTheGridWhileTypingKeepsTheTextAndPutsTheCaretAtItsEnd) {
    grid->SetFixedRows(0);  // every row in view: a taller row pushes the last one out
    grid->SetWordWrap(true);
    String Long;
    for (int i = 0; i < 30; ++i) Long += "word ";
    grid->SetCells(1, 4, Long);
    Open(1, 4);
    ASSERT_TRUE(PlainShown());
    // Makes sure all rows fit before the row grows. Otherwise the later check that fewer are
    // visible would prove nothing.
    ASSERT_EQ(grid->VisibleRowCount(), grid->RowCount());
    // Switched on after the editor has opened, so it is the key below that makes the row grow.
    grid->SizeWhileTyping()->SetHeight(true);
    Key(VK_HOME);  // the caret goes to the start; the key's release sizes the row
    ASSERT_LT(grid->VisibleRowCount(), grid->RowCount());
    ASSERT_TRUE(PlainShown());
    EXPECT_EQ(Plain()->Text(), Long);
    // Home had put the caret at 0, so finding it at 150, the length of 30 times "word ", shows
    // that it was set to the end once the row had grown.
    EXPECT_EQ(Plain()->SelStart(), int(Long.size()));
    EXPECT_EQ(Plain()->SelLength(), 0);
}

TEST_F(GridSpecialEditors, ASpinEditorOpensOverItsCellInARightToLeftGrid) {
    Editing(true);
    editor = edSpinEdit;
    grid->SetBiDiMode(bdRightToLeft);
    app.RunUntilIdle();
    TGridSpin* spin = Editors()->Spin();
    grid->SetCells(1, 1, "5");
    Open(1, 1);
    ASSERT_TRUE(spin->Visible());
    const TRect Cell = grid->CellRect(1, 1);
    // Checks that the columns really are mirrored, since a left-to-right layout would let the
    // position checks below pass as well. These allow one pixel on either side for the cell's
    // border.
    EXPECT_GT(Cell.Left, grid->ClientWidth() / 2) << "the second column stands right of the middle";
    EXPECT_GE(spin->Left(), Cell.Left - 1);
    EXPECT_LE(spin->Left() + spin->Width(), Cell.Right + 1);
}

TEST_F(GridSpecialEditors, PageAndHomeKeysOfTheSpinEditor) {
    Editing(true);
    editor = edSpinEdit;
    TGridSpin* spin = Editors()->Spin();
    spin->SetMaxValue(100);
    spin->SetIncrement(10);
    std::vector<std::pair<int, bool>> clicks;
    grid->OnSpinClick = [&](TObject*, int, int, int Value, bool Up) { clicks.push_back({Value, Up}); };
    grid->SetCells(1, 1, "91");
    Open(1, 1);
    ASSERT_TRUE(spin->Visible());
    // 91 plus the increment of 10 would be 101, past the maximum of 100. The value stays at 91 and
    // is not cut to 100, yet OnSpinClick still fires with Up true.
    Key(VK_PRIOR);
    EXPECT_EQ(spin->Value(), 91);
    // Home goes to the maximum and counts as up, End goes to the lowest value and counts as down.
    Key(VK_HOME);
    EXPECT_EQ(spin->Value(), 100);
    Key(VK_END);
    EXPECT_EQ(spin->Value(), 0);
    EXPECT_EQ(clicks, (std::vector<std::pair<int, bool>>{{91, true}, {100, true}, {0, false}}));
}

TEST_F(GridSpecialEditors, TheWheelStepsTheListComboAndStopsAtItsEnds) {
    Editing(true);
    editor = edComboList;
    TGridCombo* combo = Editors()->Combo();
    for (const char* s : {"x", "y"}) combo->Items()->Add(s);
    std::vector<String> changes;
    grid->OnComboChange = [&](TObject*, int, int, int Index, String Text) { changes.push_back(IntToStr(Index) + Text); };
    grid->SetCells(1, 1, "x");
    Open(1, 1);
    ASSERT_TRUE(combo->Visible());
    // The delta travels as a signed 16-bit number in the high word of wParam. The cast keeps the
    // low 16 bits, so -120 becomes 0xFF88 and is read back as -120.
    auto wheel = [&](int Delta) {
        SendMessage(combo->Handle(), grid->WheelMessage(), MAKEWPARAM(0, static_cast<Word>(Delta)), 0);
    };
    wheel(-120);  // towards the user
    wheel(-120);  // past the last item
    wheel(120);
    wheel(120);   // before the first
    // Four notches but two changes: index 0 to 1, then a stop at the last item, then 1 to 0 and a
    // stop at the first. A notch that cannot move the selection must not fire OnComboChange.
    EXPECT_EQ(changes, (std::vector<String>{"1y", "0x"}));
    EXPECT_EQ(combo->ItemIndex(), 0);
}

TEST_F(GridSpecialEditors, RichTextCellsGoThroughTheRichEditor) {
    auto* rich = new TRichEdit(form);
    rich->SetParent(form);
    rich->Lines()->Add("first");
    grid->RichToCell(1, 1, rich);
    // rfind with position 0 tests whether the text starts with the RTF opening, so the cell holds
    // the formatted source and not the plain words.
    EXPECT_EQ(grid->Cells(1, 1).rfind("{\\rtf", 0), 0u) << grid->Cells(1, 1);
    // Emptied first, so that "first" can come from nowhere but the cell.
    rich->Lines()->Clear();
    grid->CellToRich(1, 1, rich);
    ASSERT_EQ(rich->Lines()->Count(), 1);
    EXPECT_EQ(rich->Lines()->Strings(0), "first");
    // The editor still holds "first" here. An empty cell must clear it, or the text of the
    // previous cell would remain.
    grid->SetCells(2, 1, "");
    grid->CellToRich(2, 1, rich);
    EXPECT_EQ(rich->Lines()->Count(), 0);
}

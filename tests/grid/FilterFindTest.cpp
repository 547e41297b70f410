// The row filter, finding cells, the incremental search, highlighting in cells, the fills
// and the cell checker: over the grid and the checker unit's own routines.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "grid/Ruzcheck.h"
#include "grid/VerAvur.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/Forms.h"
#include "tests/grid/EnglishNumbers.h"
#include "tests/support/HeadlessApp.h"

namespace {

// Counts the footer recalculations the grid asks for.
class CountingGrid : public TRedIzevozUvuv {
public:
    using TRedIzevozUvuv::TRedIzevozUvuv;
    // Counts before handing on to the inherited method, so the footer is still worked out and the
    // grid behaves as it would without the counter.
    int FooterCalcs = 0;
    void DoCalcFooter(int ACol) override {
        ++FooterCalcs;
        TRedIzevozUvuv::DoCalcFooter(ACol);
    }
};

// Three columns and four rows, one fixed row and column, on a shown form.
struct FilterFind : ::testing::Test {
    // Members are built in this order and destroyed in reverse: the application exists before the
    // form and grid that SetUp makes, and the number settings are put back before it goes.
    HeadlessApp app;
    EnglishNumbers numbers;
    TForm* form = nullptr;
    CountingGrid* grid = nullptr;

    void SetUp() override {
        form = app.CreateForm<TForm>();
        form->SetBounds(0, 0, 480, 300);
        grid = new CountingGrid(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 460, 260);
        grid->SetColCount(3);
        grid->SetRowCount(4);
        form->Show();
        app.RunUntilIdle();
    }
    // Rows 1.. of the normal columns, row by row.
    void Fill(const std::vector<std::vector<String>>& Rows) {
        // The extra row is the fixed one: Rows[r][c] lands in cell (c + 1, r + 1), so four rows of
        // data give a RowCount of 5. A short inner list leaves the remaining cells of its row as
        // they were.
        grid->SetRowCount(int(Rows.size()) + 1);
        for (size_t r = 0; r < Rows.size(); ++r)
            for (size_t c = 0; c < Rows[r].size(); ++c) grid->SetCells(int(c) + 1, int(r) + 1, Rows[r][c]);
    }
    // Only adds the item at the end of the filter; rows are hidden once a test switches the filter
    // on or asks MatchFilter itself.
    TFilterData* AddFilter(int ACol, const String& Condition, TFilterOperation Op) {
        TFilterData* F = grid->Filter()->Add();
        F->SetColumn(SmallInt(ACol));
        F->SetCondition(Condition);
        F->SetOperation(Op);
        return F;
    }
};

// Row b1 fails "a*", and foSHORT settles it there, although the OR item after it would accept its
// "x". Rows a1 and a2 pass, which with the fixed row makes 3. Progress moves by 25 for each of the
// four rows, then reports a closing 100.
TEST_F(FilterFind, AShortItemHidesARowWhateverTheItemsAfterItSay) {
    Fill({{"a1", "x"}, {"b1", "x"}, {"a2", "y"}, {"b2", "y"}});
    AddFilter(1, "a*", foSHORT);
    AddFilter(2, "x", foOR);
    std::vector<int> Progress;
    grid->OnFilterProgress = [&](TObject*, SmallInt P) { Progress.push_back(P); };
    grid->SetFilterActive(true);
    ASSERT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->Cells(1, 1), "a1");
    EXPECT_EQ(grid->Cells(1, 2), "a2");
    EXPECT_EQ(Progress, (std::vector<int>{25, 50, 75, 100, 100}));

    // Switched on again: only the footer is worked out once more.
    const int Calcs = grid->FooterCalcs;
    // Emptied so that any step reported by the second switching on would show up.
    Progress.clear();
    grid->SetFilterActive(true);
    EXPECT_TRUE(Progress.empty());
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_GT(grid->FooterCalcs, Calcs);

    grid->SetFilterActive(false);
    EXPECT_EQ(grid->RowCount(), 5);
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->Cells(1, 2), "b1");
}

TEST_F(FilterFind, FilterPrefixAndSuffixGoOnlyFromTheEnds) {
    // One prefix and one suffix at most are taken off before comparing with "5": "$5" and "5kg"
    // both become "5", while "5kgkg" still has "5kg" left. In "5$" and "a$5" the sign is not at
    // the front, so it stays.
    Fill({{"$5"}, {"5$"}, {"a$5"}, {"5kgkg"}, {"5kg"}});
    struct Case {
        int Row;
        bool Pass;
    } Cases[] = {{1, true}, {2, false}, {3, false}, {4, false}, {5, true}};
    TFilterData* F = AddFilter(1, "5", foSHORT);
    F->SetPrefix("$");
    F->SetSuffix("kg");
    for (const Case& C : Cases) EXPECT_EQ(grid->MatchFilter(C.Row), C.Pass) << C.Row;
}

TEST_F(FilterFind, FindWalksTheCellsAndKeepsItsPlace) {
    // The same few letters are spread so that each switch changes the answer. For instance,
    // ignoring case and going row by row, a full match meets "AB" at (2, 2) before "ab" at (1, 3).
    Fill({{"cab", "abc"}, {"xx", "AB"}, {"ab", ""}});
    const TPoint None{-1, -1};
    struct Case {
        TFindParameters Params;
        TPoint Found;
    } Cases[] = {
        {{fnMatchStart, fnMatchCase, fnDirectionLeftRight}, {2, 1}},  // abc, not cab
        {{fnMatchFull, fnMatchCase, fnDirectionLeftRight}, {1, 3}},   // only ab
        {{fnMatchFull, fnDirectionLeftRight}, {2, 2}},                // AB too
        {{fnMatchCase}, {1, 1}},                                      // column by column
        {{fnMatchCase, fnBackward}, {2, 1}},
        {{fnMatchCase, fnBackward, fnDirectionLeftRight}, {1, 3}},
        {{fnMatchFull, fnMatchCase, fnFindInCurrentRow, fnDirectionLeftRight}, None},
        {{fnMatchFull, fnMatchCase, fnIncludeFixed}, {0, 1}},  // the fixed column only when asked
    };
    // Column by column, this cell would come before all the others, so the cases without
    // fnIncludeFixed also prove that it is skipped.
    grid->SetCells(0, 1, "ab");
    // The current row now holds "xx" and "AB", so the case-sensitive search confined to it finds
    // nothing.
    grid->SetRow(2);
    for (const Case& C : Cases) {
        const TPoint P = grid->FindFirst("ab", C.Params);
        EXPECT_EQ(P.X, C.Found.X) << C.Params.bits();
        EXPECT_EQ(P.Y, C.Found.Y) << C.Params.bits();
    }

    // After the last find nothing, then from the start again.
    EXPECT_EQ(grid->FindFirst("ab", {fnMatchFull}).Y, 3);
    // FindNext takes its text and switches from the last FindFirst. Column by column, ignoring
    // case, the full matches are (1, 3) and then (2, 2).
    EXPECT_EQ(grid->FindNext().Y, 2);
    EXPECT_EQ(grid->FindNext().X, -1);
    const TPoint Again = grid->FindNext();
    EXPECT_EQ(Again.X, 1);
    EXPECT_EQ(Again.Y, 3);

    const TPoint Empty = grid->FindFirst("\"\"", {});
    EXPECT_EQ(Empty.X, 2);
    EXPECT_EQ(Empty.Y, 3);

    // Every normal cell now contains a colon, so a backward search must stop at the very last
    // cell, (2, 3); fnAutoGoto also moves the current cell there.
    grid->LinearFill(false);
    const TPoint Last = grid->FindFirst(":", {fnBackward, fnAutoGoto});
    EXPECT_EQ(Last.X, 2);
    EXPECT_EQ(Last.Y, 3);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), 2);
    const TPoint Wide = grid->FindWide(TPoint{-1, -1}, u"2:2", {fnMatchFull});
    EXPECT_EQ(Wide.X, 2);
    EXPECT_EQ(Wide.Y, 2);
}

TEST_F(FilterFind, SearchFillsAndHighlights) {
    Fill({{"Apple"}, {"<b>ban</b>ana"}});
    EXPECT_EQ(grid->Search("BAN"), 2);
    EXPECT_EQ(grid->Search("ban"), -1);
    grid->SortSettings()->SetShow(true);
    // With sorting shown, the search depends on the sort column: with -1 the text that found row 2
    // above is no longer found.
    grid->SortSettings()->SetColumn(-1);
    EXPECT_EQ(grid->Search("BAN"), -1);

    grid->LinearFill(false);
    EXPECT_EQ(grid->Cells(1, 1), "1:1");
    EXPECT_EQ(grid->Cells(0, 0), "");
    grid->TextFill(true, "t");
    EXPECT_EQ(grid->Cells(0, 0), "t");
    grid->RandomFill(false, 3);
    EXPECT_LT(StrToInt(grid->Cells(2, 2)), 3);

    grid->SetCells(1, 1, "banana");
    grid->HilightInCell(true, 1, 1, "an");
    // Each occurrence gets its own pair of tags, even when two touch: "banana" is split as b, an,
    // an, a.
    EXPECT_EQ(grid->Cells(1, 1), "b<hi>an</hi><hi>an</hi>a");
    grid->UnHilightInCell(1, 1);
    EXPECT_EQ(grid->Cells(1, 1), "banana");
    grid->SetCells(1, 2, "aa");
    // The capital "A" marks small letters here, and the cell keeps its own spelling between the
    // tags.
    grid->MarkInCol(false, false, 1, "A");
    EXPECT_EQ(grid->Cells(1, 2), "<e>a</e><e>a</e>");
    grid->UnMarkInGrid(false);
    EXPECT_EQ(grid->Cells(1, 2), "aa");
    grid->SetCells(0, 2, "aa");  // a fixed cell: left alone unless Fixed is asked for
    grid->HilightInRow(false, true, 2, "a");
    EXPECT_EQ(grid->Cells(0, 2), "aa");
    EXPECT_EQ(grid->Cells(1, 2), "<hi>a</hi><hi>a</hi>");
    grid->UnHilightInRow(false, 2);
    EXPECT_EQ(grid->Cells(1, 2), "aa");
}

TEST_F(FilterFind, TypingOutsideEditModeGoesToTheRowThatStartsSo) {
    Fill({{"apple"}, {"banana"}, {"bean"}, {"cherry"}});
    // With editing on, typed characters would go to the cell editor instead of the search.
    grid->SetOptions(grid->Options() - TGridOptions{goEditing});
    grid->Navigation()->SetAutoGotoWhenSorted(true);
    grid->Navigation()->SetAutoGotoIncremental(true);
    app.Focus(grid);
    // The letters must add up: "b" alone already fits "banana" in row 2, and only "be" singles out
    // "bean" in row 3.
    app.TypeText("be");
    app.RunUntilIdle();
    EXPECT_EQ(grid->Row(), 3);
    app.TypeText("x");  // no row starts so: the typed text starts afresh
    app.TypeText("c");
    app.RunUntilIdle();
    EXPECT_EQ(grid->Row(), 4);
}

TEST_F(FilterFind, ClearingTheGridOrAMousePressStartsTheTypedSearchAfresh) {
    const std::vector<std::vector<String>> Rows{{"apple"}, {"banana"}, {"bean"}, {"cherry"}};
    grid->SetOptions(grid->Options() - TGridOptions{goEditing});
    grid->Navigation()->SetAutoGotoWhenSorted(true);
    grid->Navigation()->SetAutoGotoIncremental(true);
    const std::pair<const char*, std::function<void()>> Resets[] = {
        {"Clear", [&] {
             grid->Clear();
             Fill(Rows);
         }},
        {"mouse press", [&] { app.Click(grid->Handle(), Centre(grid->CellRect(2, 4))); }},
    };
    // The first pass ends with "a" typed, so the second needs the miss on "x" to drop it. After
    // each reset a remembered "be" would turn "a" into "bea" and lead to row 3 instead of row 1.
    for (const auto& [Name, Reset] : Resets) {
        Fill(Rows);
        app.Focus(grid);
        app.TypeText("x");  // a miss: the search starts empty
        app.TypeText("be");
        app.RunUntilIdle();
        ASSERT_EQ(grid->Row(), 3) << Name;
        Reset();
        app.RunUntilIdle();
        app.TypeText("a");  // "a" alone, not "bea"
        app.RunUntilIdle();
        EXPECT_EQ(grid->Row(), 1) << Name;
    }
}

TEST(CellChecks, CapitalCheckAndTextHelpers) {
    // Built without an owner because it lives on the stack; an owner would try to delete it as
    // well.
    TCapitalCheck Check(nullptr);
    struct Case {
        String In, Out;
    } Cases[] = {
        {"first. second", "First. Second"},
        {"one.  two", "One.  two"},
        {"wow! yes? no", "Wow! Yes? No"},
        {"a.b", "A.b"},
        {"это. так", "это. так"},
        {"", ""},
    };
    for (const Case& C : Cases) EXPECT_EQ(Check.Correct(0, 0, C.In), C.Out) << C.In;
    SetOrdProp(&Check, "UseMarkError", 1);  // a stored form sets the switches by name
    EXPECT_TRUE(Check.UseMarkError());
    EXPECT_EQ(GetOrdProp(&Check, "AutoCorrect"), 0);
    EXPECT_EQ(Ruzcheck::ReplaceOnce("a-b-c", "-", "+"), "a+b-c");
    EXPECT_EQ(Ruzcheck::ReplaceOnce("abc", "x", "+"), "abc");
    EXPECT_EQ(Ruzcheck::HiLight("aa", "a", "e", true), "<e>a</e><e>a</e>");
    EXPECT_EQ(Ruzcheck::HiLight("Ab ab", "AB", "e", false), "<e>Ab</e> <e>ab</e>");
}

TEST_F(FilterFind, TheCheckerRunsOverCellsAndOnValidation) {
    TCapitalCheck* Check = new TCapitalCheck(form);
    Fill({{"fine", "ok. yes"}, {"Done", "Also"}});
    EXPECT_TRUE(grid->CheckGrid(false));  // no checker: nothing to do
    grid->SetCellChecker(Check);
    // True here does not mean the texts are in order: "fine" lacks its capital, but no switch asks
    // for a check.
    EXPECT_TRUE(grid->CheckGrid(false));  // nothing switched on
    Check->SetUseCorrect(true);
    Check->SetGotoCell(true);
    grid->SetCol(2);
    grid->SetRow(2);
    // The run corrects the cells in place and still returns false, because it met texts that
    // needed correcting. Checking row 1 again afterwards returns true.
    EXPECT_FALSE(grid->CheckGrid(false));
    EXPECT_EQ(grid->Cells(1, 1), "Fine");
    EXPECT_EQ(grid->Cells(2, 1), "Ok. Yes");
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_TRUE(grid->CheckRow(false, 1));

    // An edited text goes through the checker before the owner sees it.
    Check->SetAutoCorrect(true);
    String Seen;
    grid->OnCellValidate = [&](TObject*, int, int, String& Value, bool&) { Seen = Value; };
    grid->SetCol(1);
    grid->SetRow(2);
    // Puts the grid in the state of an edit waiting to be validated, so that ValidateCell can be
    // called without opening an editor.
    grid->InitValidate(1, 2);
    grid->SetValidationPending(true);
    grid->ValidateCell("new. text");
    EXPECT_EQ(Seen, "New. Text");
    EXPECT_EQ(grid->Cells(1, 2), "New. Text");

    delete Check;  // the grid forgets a checker that goes away
    EXPECT_EQ(grid->CellChecker(), nullptr);
    EXPECT_TRUE(grid->CheckGrid(false));
}

}  // namespace

// Sorting rows: the sort styles and how cells compare, blanks, ties, single-column and
// normal-cells sorts, the cursor, the indexed sort and the return to the unsorted order,
// a sort that a handler breaks off, and sorting by clicks on the header.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "grid/VerAvur.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Forms.h"
#include "tests/grid/EnglishNumbers.h"
#include "tests/grid/PaintFixture.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/Snapshots.h"

namespace {

// Four columns, one fixed row and column, on a shown form; rows as the test fills them.
struct Sorting : ::testing::Test {
    // Members are built in order and destroyed in reverse, so the app outlives the number settings
    // declared after it. The form and grid are plain pointers that the fixture never deletes.
    HeadlessApp app;
    EnglishNumbers numbers;
    TForm* form = nullptr;
    TRedIzevozUvuv* grid = nullptr;

    void SetUp() override {
        form = app.CreateForm<TForm>();
        form->SetBounds(0, 0, 480, 300);
        grid = new TRedIzevozUvuv(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 460, 260);
        grid->SetColCount(4);
        form->Show();
        app.RunUntilIdle();
    }
    // Column ACol of rows 1, 2, ...; the grid gets exactly these rows.
    void Fill(int ACol, const std::vector<String>& Texts) {
        // One row more than the texts, for the fixed row: three texts give a row count of 4. A
        // second Fill with another length resizes the whole grid, so columns filled earlier gain
        // or lose rows too.
        grid->SetRowCount(int(Texts.size()) + 1);
        for (size_t i = 0; i < Texts.size(); ++i) grid->SetCells(ACol, int(i) + 1, Texts[i]);
    }
    std::vector<String> Column(int ACol) {
        std::vector<String> Result;
        // Starts below the fixed row and goes by the current row count, so a sort that left an
        // extra row behind would show up as an extra text.
        for (int r = 1; r < grid->RowCount(); ++r) Result.push_back(grid->Cells(ACol, r));
        return Result;
    }
    void SortOn(int ACol, TSortDirection Direction = sdAscending) {
        // Only column and direction are set here. Full, SingleColumn, blank handling and the rest
        // stay as the test last set them, and an exception from a handler passes straight out of
        // QSort.
        grid->SortSettings()->SetColumn(ACol);
        grid->SortSettings()->SetDirection(Direction);
        grid->QSort();
    }
    void Style(int ACol, TSortStyle S, const String& Prefix = "") {
        // Replaces the whole handler, so just one column has a forced style at a time: Style(2,
        // ...) after Style(1, ...) puts column 1 back on its default. The captures are copies
        // because the handler outlives this call.
        grid->OnGetFormat = [=](TObject*, int C, TSortStyle& AStyle, String& APrefix, String&) {
            if (C != ACol) return;
            AStyle = S;
            APrefix = Prefix;
        };
    }
};

using Texts = std::vector<String>;

TEST_F(Sorting, AutomaticStyleIsDecidedByTheFirstRowOfEachComparison) {
    Fill(1, {"10", "9", "x"});
    // As texts "10" would come before "9" and give -1, so the 1 proves a numeric comparison.
    EXPECT_EQ(grid->Compare(1, 1, 2, sdAscending), 1);   // 10 against 9 as numbers
    EXPECT_EQ(grid->Compare(1, 2, 1, sdAscending), -1);
    EXPECT_EQ(grid->Compare(1, 3, 1, sdAscending), 1);   // x first: as text, "x" after "10"
    EXPECT_EQ(grid->Compare(1, 2, 3, sdAscending), 1);   // 9 first: x reads as 0
    SortOn(1);
    // Which row is passed first matters here: with x first it sorts as text after the numbers,
    // with a number first it counts as 0 and sorts before them. The expected order therefore also
    // pins how QSort passes its rows.
    EXPECT_EQ(Column(1), (Texts{"9", "10", "x"}));

    TFormatSettings F = GetFormatSettings();
    F.DateSeparator = '/';
    F.ShortDateFormat = "d/M/yyyy";
    SetFormatSettings(F);
    Fill(2, {"1/2", "30112/7", "x"});
    // As a date 1/2 lies after the 0 that x reads as; as texts "1/2" would come first.
    EXPECT_EQ(grid->Compare(2, 1, 3, sdAscending), 1);
    // Falls back to text, where "3" comes before "x".
    EXPECT_EQ(grid->Compare(2, 2, 3, sdAscending), -1);  // no date: the separator stands too far in
}

TEST_F(Sorting, NumbersTakeTheFormatsPrefixAndTheLocalesSeparators) {
    Fill(1, {"$40", "$5", "", "abc", "zz"});
    Style(1, ssNumeric, "$");
    EXPECT_EQ(grid->Compare(1, 2, 1, sdAscending), -1);  // $5 before $40
    EXPECT_EQ(grid->Compare(1, 3, 2, sdAscending), -1);  // empty counts 0
    EXPECT_EQ(grid->Compare(1, 4, 5, sdAscending), 0);   // neither converts: equal
    // With Full off, rows that tie on this column are not compared on the next ones.
    grid->SortSettings()->SetFull(false);
    SortOn(1);
    const Texts Sorted = Column(1);
    // Index 3 is grid row 4. The two amounts must come last, 5 before 40; the order of "", "abc"
    // and "zz" ahead of them is left open.
    EXPECT_EQ(Sorted[3], "$5");
    EXPECT_EQ(Sorted[4], "$40");

    // Two texts shrink the grid to two normal rows. Read as 1200.5 the first is larger than 999;
    // read as 1 it is smaller, so the two styles must give opposite signs.
    Fill(2, {"1,200.5", "999"});
    Style(2, ssFinancial);
    EXPECT_EQ(grid->Compare(2, 1, 2, sdAscending), 1);
    Style(2, ssNumeric);
    EXPECT_EQ(grid->Compare(2, 1, 2, sdAscending), -1);  // without the separators taken out: 1
}

TEST_F(Sorting, EachStyleComparesItsOwnWay) {
    // Pairs are picked so that a neighbouring style would answer differently. "B" precedes "a" by
    // character code but follows it when case is ignored. "02/01/2005" against "01/02/2005" is 1
    // February against 2 January in the US style, hence 1, while day first makes it 2 January
    // against 1 February, hence -1.
    struct Case {
        TSortStyle Style;
        String A, B;
        // Expected result of comparing A in row 1 with B in row 2, ascending.
        int Res;
    } Cases[] = {
        {ssAlphabetic, "B", "a", -1},       {ssAlphaCase, "ab", "a", 1},
        {ssAlphaNoCase, "B", "a", 1},       {ssAlphaNoCase, "abc", "ABC", 0},
        {ssAlphabetic, "\xE0", "z", 1},     {ssAnsiAlphaNoCase, "B", "a", 1},
        {ssHTML, "<b>b</b>", "a", 1},       {ssHTML, "<i>a</i>", "<b>a</b>", 0},
        {ssDate, "02.01.2005", "01.02.2005", -1},
        {ssShortDateUS, "02/01/2005", "01/02/2005", 1},
        {ssShortDateEU, "02/01/05", "01/02/2005", -1},
    };
    // Blank texts serve only to size the grid to two normal rows; the loop overwrites them.
    Fill(1, {"", ""});
    for (const Case& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Style << " " << C.A << " " << C.B);
        Style(1, C.Style);
        grid->SetCells(1, 1, C.A);
        grid->SetCells(1, 2, C.B);
        EXPECT_EQ(grid->Compare(1, 1, 2, sdAscending), C.Res);
    }
    // Check boxes: checked after unchecked; raw compares ask the owner with the rows.
    grid->AddCheckBox(2, 1, true, false);
    grid->AddCheckBox(2, 2, false, false);
    // The handler left over from the loop answers for column 1 only, so column 2 still has its
    // default style and the check box can decide.
    EXPECT_EQ(grid->Compare(2, 1, 2, sdAscending), 1);  // chosen by the first cell's check box
    Style(2, ssRaw);
    // Encodes the arguments in the result: column 2, rows 2 and 1 give 200 + 20 + 1 = 221. This
    // shows that the rows arrive in the order given and that the value comes back unreduced, not
    // as a mere sign.
    grid->OnRawCompare = [](TObject*, int ACol, int Row1, int Row2, int& Res) { Res = ACol * 100 + Row1 * 10 + Row2; };
    EXPECT_EQ(grid->Compare(2, 2, 1, sdAscending), 221);
}

TEST_F(Sorting, BlanksTiesAndWhatMovesWithTheRows) {
    grid->SortSettings()->SetIgnoreBlanks(true);
    grid->SortSettings()->SetBlankPos(blLast);
    Fill(1, {"b", "", "a", ""});
    SortOn(1);
    EXPECT_EQ(Column(1), (Texts{"a", "b", "", ""}));
    // Descending is not the mirror image of ascending: the texts turn round, but the blanks stay
    // last.
    SortOn(1, sdDescending);
    EXPECT_EQ(Column(1), (Texts{"b", "a", "", ""}));

    // Ties go by the next column while Full is on; rows move whole with their heights.
    grid->SetRowCount(4);
    Fill(1, {"y", "x", "x"});
    // The two "x" rows hold "2" and "1" here, so the tie is settled by swapping them.
    Fill(2, {"0", "2", "1"});
    // Row 1 is the "y" row, which sorts to row 3 and must take the height along.
    grid->SetRowHeights(1, 40);
    SortOn(1);
    EXPECT_EQ(Column(1), (Texts{"x", "x", "y"}));
    EXPECT_EQ(Column(2), (Texts{"1", "2", "0"}));
    EXPECT_EQ(grid->RowHeights(3), 40);

    // SingleColumn: only the sort column's cells move.
    grid->SortSettings()->SetSingleColumn(true);
    SortOn(1, sdDescending);
    EXPECT_EQ(Column(1), (Texts{"y", "x", "x"}));
    EXPECT_EQ(Column(2), (Texts{"1", "2", "0"}));
    // "y" has gone back to row 1, yet the height stays at row 3, since no whole row moved.
    EXPECT_EQ(grid->RowHeights(3), 40);
}

TEST_F(Sorting, NormalCellsOnlyKeepsTheFixedColumnAndMoveRowOnSortTheCursor) {
    Fill(0, {"r1", "r2", "r3"});
    Fill(1, {"c", "a", "b"});
    grid->SortSettings()->SetNormalCellsOnly(true);
    std::vector<std::pair<int, int>> Updates;
    grid->OnRowUpdate = [&](TObject*, int OldRow, int NewRow) { Updates.push_back({OldRow, NewRow}); };
    grid->SetRow(1);  // on "c"
    // Drops whatever SetRow reported, so that the list holds the sort's own calls.
    Updates.clear();
    SortOn(1);
    EXPECT_EQ(Column(0), (Texts{"r1", "r2", "r3"}));
    EXPECT_EQ(Column(1), (Texts{"a", "b", "c"}));
    EXPECT_EQ(grid->Row(), 1);  // the cursor stayed at its place
    // One call with old and new row equal: the cursor did not move, but the row under it now holds
    // "a" instead of "c".
    EXPECT_EQ(Updates, (std::vector<std::pair<int, int>>{{1, 1}}));

    grid->Navigation()->SetMoveRowOnSort(true);
    Updates.clear();
    SortOn(1, sdDescending);  // "a" goes from row 1 to row 3, and the cursor with it
    EXPECT_EQ(Column(1), (Texts{"c", "b", "a"}));
    EXPECT_EQ(grid->Row(), 3);
    // Here the cursor does move, from 1 to 3, without OnRowUpdate being called by the sort, and
    // the last reported row reads -1 rather than either of them.
    EXPECT_TRUE(Updates.empty());
    EXPECT_EQ(grid->LastReportedRow(), -1);
}

TEST_F(Sorting, IndexedSortNeedsKeysAndUnsortReturnsToTheCrossReference) {
    Fill(1, {"b", "a", "b", "a"});
    Fill(2, {"1", "2", "3", "4"});
    try {
        // No key has been added yet, so this must raise before any row moves; the check after the
        // handler confirms the order is untouched.
        grid->QSortIndexed();
        FAIL() << "no exception";
    } catch (const EVerAvurError& E) {
        EXPECT_EQ(String(E.Message()), "No indexes specified for indexed sort");
    }
    EXPECT_EQ(Column(2), (Texts{"1", "2", "3", "4"}));

    // Column 1 ascending, then column 2 descending: the "a" rows come first as 4, 2, then the "b"
    // rows as 3, 1.
    grid->SortIndexes()->AddIndex(1, true);
    grid->SortIndexes()->AddIndex(2, false);
    grid->QSortIndexed();
    EXPECT_EQ(Column(2), (Texts{"4", "2", "3", "1"}));

    // Takes the present order 4, 2, 3, 1 as the one to return to. QUnSort must undo both sorts
    // below and end there, not at the order in which the rows were filled.
    grid->InitSortXRef();
    SortOn(2);
    SortOn(1, sdDescending);
    grid->QUnSort();
    EXPECT_EQ(Column(2), (Texts{"4", "2", "3", "1"}));
}

TEST_F(Sorting, TwoRowsSortAndNoScratchRowIsLeft) {
    grid->SetRowCount(5);
    // Text and colour give this cell both a string and a grid object to preserve while the row
    // lies outside the count.
    grid->SetCells(1, 3, "kept");  // stays in the store beyond the count
    grid->SetColors(1, 3, clRed);
    grid->SetRowCount(2);
    grid->SetCells(1, 1, "only");
    // A check box in the sorted row would be copied along if a sort left a scratch row behind, and
    // the object check below would find it.
    grid->AddCheckBox(2, 1, true, false);
    SortOn(1);
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->Cells(1, 1), "only");
    grid->SetRowCount(5);  // the cells beyond the old count come back as they were
    for (int r = 2; r < 5; ++r)
        for (int c = 0; c < 4; ++c) {
            // Column 1 of row 3 is the one cell past the first normal row that was ever given
            // content.
            const bool Kept = c == 1 && r == 3;
            EXPECT_EQ(grid->Cells(c, r), Kept ? "kept" : "") << c << "," << r;
            EXPECT_EQ(grid->GetGridObject(c, r) != nullptr, Kept) << c << "," << r;
        }
}

TEST_F(Sorting, GroupSortKeepsNodeRowsAndContractedGroups) {
    Fill(1, {"n1", "c", "a", "b", "n2", "z", "y", "n3", "q"});
    grid->AddNode(1, 4);
    // The counts include the node row: rows 1 to 4, 5 to 7 and 8 to 9 form the three groups.
    grid->AddNode(5, 3);
    grid->AddNode(8, 2);
    grid->ContractNode(5);
    grid->SortSettings()->SetColumn(1);
    grid->QSortGroup();
    // Brings back the rows under "n2" so all nine can be read. They are still z, y, because the
    // group was contracted during the sort, while c, a, b became a, b, c.
    grid->ExpandAll();
    EXPECT_EQ(Column(1), (Texts{"n1", "a", "b", "c", "n2", "z", "y", "n3", "q"}));
}

TEST_F(Sorting, ImpossibleDatesCountAsZero) {
    Fill(1, {"01.02.2005", "31.04.2005", "15.03.99"});
    Style(1, ssShortDateEU);
    SortOn(1);
    // April has 30 days, so 31.04.2005 counts as 0 and leads. The year 99 must be read as earlier
    // than 2005 for 15.03.99 to come second.
    EXPECT_EQ(Column(1), (Texts{"31.04.2005", "15.03.99", "01.02.2005"}));
}

TEST_F(Sorting, AHandlerRaisingMidSortLeavesTheGridAsItWas) {
    grid->SetColCount(5);
    Fill(0, {"r1", "r2", "r3", "r4", "r5"});
    Fill(1, {"e", "d", "c", "b", "a"});
    Fill(3, {"h1", "h2", "h3", "h4", "h5"});
    grid->HideColumn(3);
    grid->SortSettings()->SetNormalCellsOnly(true);
    Style(1, ssCustom);
    int Calls = 0;
    grid->OnCustomCompare = [&](TObject*, String A, String B, int& Res) {
        // Three comparisons succeed first, so the failure hits a sort in progress. Ordering five
        // rows takes at least four comparisons, so the throw is certain to be reached.
        if (++Calls == 4) throw std::runtime_error("handler failed");
        Res = A < B ? -1 : (A > B ? 1 : 0);
    };
    const int Rows = grid->RowCount(), Cols = grid->ColCount(), Updates = grid->UpdateCount();
    EXPECT_THROW(SortOn(1), std::runtime_error);
    EXPECT_EQ(grid->RowCount(), Rows);
    EXPECT_EQ(grid->ColCount(), Cols);
    // An update begun by the sort has to be ended on the way out as well, or the count would stay
    // raised.
    EXPECT_EQ(grid->UpdateCount(), Updates);
    EXPECT_EQ(grid->NumHiddenColumns(), 1);
    EXPECT_TRUE(grid->IsHiddenColumn(3));
    EXPECT_EQ(Column(0), (Texts{"r1", "r2", "r3", "r4", "r5"}));
    // Looks past the last row for texts that an interrupted sort could have left in working rows.
    for (int r = Rows; r < Rows + 3; ++r)
        for (int c = 0; c < 5; ++c) EXPECT_EQ(grid->GetGridCell(c, r), "") << c << "," << r;

    // Without the failure the hidden column's cells travel with their rows.
    Calls = -1000;
    SortOn(1);
    EXPECT_EQ(Column(1), (Texts{"a", "b", "c", "d", "e"}));
    // "h5" belonged to the row with "a", which is now first.
    EXPECT_EQ(grid->Cells(3, 1), "h5");
    EXPECT_EQ(Column(0), (Texts{"r1", "r2", "r3", "r4", "r5"}));
}

TEST_F(Sorting, RowsTiedByAMergedCellMoveAsOne) {
    // Rows 2 and 3 share a yellow cell merged down column 2: they sort on row 2's key, and
    // a range that starts inside the block leaves the block's rows in it where they are.
    auto Ascending = [](TRedIzevozUvuv* G) {
        G->SortSettings()->SetColumn(1);
        G->SortSettings()->SetDirection(sdAscending);
    };
    // Each case starts from d, b, a, e, c with the block on b, a. Keyed on "b" the block goes
    // ahead of "c" as a pair, giving b, a, c, d, e although "a" alone would come first. The range
    // over rows 3 to 5 starts at the block's lower row, so only e and c change places.
    const struct {
        const char* name;
        std::function<void(TRedIzevozUvuv*)> sort;
        Texts column;
        // Row where the merged block must begin after the sort.
        int blockTop;
    } cases[] = {
        {"quick", [&](TRedIzevozUvuv* G) { Ascending(G), G->QSort(); }, {"b", "a", "c", "d", "e"}, 1},
        {"quick descending",
         [](TRedIzevozUvuv* G) {
             G->SortSettings()->SetColumn(1);
             G->SortSettings()->SetDirection(sdDescending);
             G->QSort();
         },
         {"e", "d", "c", "b", "a"},
         4},
        {"exchange", [&](TRedIzevozUvuv* G) { Ascending(G), G->SortByColumn(1); }, {"b", "a", "c", "d", "e"}, 1},
        {"indexed",
         [](TRedIzevozUvuv* G) {
             G->SortIndexes()->AddIndex(1, true);
             G->QSortIndexed();
         },
         {"b", "a", "c", "d", "e"},
         1},
        {"range from inside the block", [&](TRedIzevozUvuv* G) { Ascending(G), G->QuickSort(1, 3, 5); },
         {"d", "b", "a", "c", "e"},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one grid, and keys added by the indexed case would otherwise add up.
        grid->SortIndexes()->Clear();
        Fill(1, {"d", "b", "a", "e", "c"});
        // Column 2, row 2, one column wide and two rows high.
        grid->MergeCells(2, 2, 1, 2);
        grid->SetCells(2, 2, "m");
        grid->GetCellProperties(2, 2)->SetBrushColor(clYellow);
        c.sort(grid);
        EXPECT_EQ(Column(1), c.column);
        const int Top = c.blockTop;
        for (int r = 1; r < grid->RowCount(); ++r)
            EXPECT_EQ(grid->IsMergedCell(2, r), r == Top || r == Top + 1) << r;
        // The lower row must still point to its base after the move: it has its own span entry,
        // names Top as its base row and returns the base cell's text.
        EXPECT_EQ(grid->CellSpan(2, Top + 1).Y, 1);
        EXPECT_EQ(grid->BaseCell(2, Top + 1).Y, Top);
        EXPECT_EQ(grid->Cells(2, Top + 1), "m");

        // The block paints yellow over both its rows, and nowhere else.
        grid->Invalidate();
        app.RunUntilIdle();
        // The mask drops the top byte, so that only the three colour bytes are compared.
        const std::uint32_t Yellow = ColorRefToPixel(ColorToRGB(clYellow)) & 0xFFFFFF;
        for (int r = 1; r < grid->RowCount(); ++r) {
            const TRect R = grid->GetCellRect(2, r);
            int N = 0;
            // The two-pixel inset keeps grid lines and cell edges out of the count.
            for (int Y = R.Top + 2; Y < R.Bottom - 2; ++Y)
                for (int X = R.Left + 2; X < R.Right - 2; ++X)
                    N += (app.Pixel(grid->Handle(), X, Y) & 0xFFFFFF) == Yellow ? 1 : 0;
            // Same inset as the loops: a 64 by 22 cell gives 60 * 18 = 1080 pixels. More than half
            // must be yellow, which leaves room for the text drawn on top.
            const int Area = (R.Bottom - R.Top - 4) * (R.Right - R.Left - 4);
            if (r == Top || r == Top + 1)
                EXPECT_GT(N, Area / 2) << r;
            else
                EXPECT_EQ(N, 0) << r;
        }
        // Undoes the merge, colours and texts before the next case; a yellow cell left behind
        // would break its count of zero outside the block.
        grid->SplitCells(2, Top);
        grid->ClearPropRect(0, 0, 3, grid->RowCount() - 1);
        for (int r = 1; r < grid->RowCount(); ++r) grid->SetCells(2, r, "");
    }
}

// Header clicks through the headless driver, on the painting fixture's 4 x 4 grid.
TEST(SortingByClicks, HeaderClicksSortFlipAndRestore) {
    PaintGrid<> F([](TRedIzevozUvuv* G) {
        G->SortSettings()->SetShow(true);
        G->SortSettings()->SetUndoSort(true);
        // Starts with no sort column, which is also the state the third click must return to.
        G->SortSettings()->SetColumn(-1);
        const char* Texts[] = {"b", "c", "a"};
        for (int r = 1; r < 4; ++r) G->SetCells(2, r, Texts[r - 1]);
    });
    TRedIzevozUvuv* G = F.grid;
    auto ClickHeader = [&] {
        // Puts time between clicks, so that two on the same header do not run together as a double
        // click.
        F.app.Advance(1000);
        F.app.Click(G->Handle(), Centre(F.Cell(2, 0)));
        F.app.RunUntilIdle();
    };
    auto Column = [&] { return Texts{G->Cells(2, 1), G->Cells(2, 2), G->Cells(2, 3)}; };
    auto MarkPixels = [&] {
        const TRect H = F.Cell(2, 0);
        // Leaves out the header's edges, where the same white and grey could come from the border
        // instead of the sort mark.
        return F.Count(TRect{H.Left + 1, H.Top + 1, H.Right - 3, H.Bottom - 3},
                       [](std::uint32_t P) { return P == 0xFFFFFF || P == 0x808080; });
    };
    std::vector<int> Clicked;
    G->OnClickSort = [&](TObject*, int ACol) { Clicked.push_back(ACol); };

    ClickHeader();
    EXPECT_EQ(Column(), (Texts{"a", "b", "c"}));
    F.Repaint();
    EXPECT_GT(MarkPixels(), 0);
    ASSERT_TRUE(F.app.SaveToPNG(G, SnapshotPath("grid-sorted-by-header.png")));
    ClickHeader();
    EXPECT_EQ(Column(), (Texts{"c", "b", "a"}));
    // The first click sorts ascending, the second flips, and the third, with UndoSort on, restores
    // b, c, a and clears the sort column. The fourth starts the cycle again.
    ClickHeader();
    EXPECT_EQ(Column(), (Texts{"b", "c", "a"}));
    EXPECT_EQ(G->SortSettings()->Column(), -1);
    ClickHeader();
    EXPECT_EQ(Column(), (Texts{"a", "b", "c"}));
    // The restoring click is reported too, with -1 as its column.
    EXPECT_EQ(Clicked, (std::vector<int>{2, 2, -1, 2}));

    // A refusal sorts nothing.
    G->OnCanSort = [](TObject*, int, bool& DoSort) { DoSort = false; };
    // The last sort was ascending, so an accepted click would have turned the column to c, b, a.
    ClickHeader();
    EXPECT_EQ(Column(), (Texts{"a", "b", "c"}));
}

}  // namespace

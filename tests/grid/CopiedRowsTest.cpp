// Copied rows share their cell records: a change made through one row shows through the
// other, and the record goes once, when the last cell holding it lets go of it, whatever
// removes, clears, cuts off, hides, sorts or moves the rows before the grid goes. Rows and
// columns assigned, or given a cell's record through their strings or the grid's slots,
// share it the same way; another grid's records are copied.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "grid/VerAvur.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/StringList.h"
#include "tests/grid/BaseGridFixture.h"

namespace {

// A cell record that keeps the count of those alive.
class TLiveRecord : public TCellProperties {
public:
    TLiveRecord(TBaseGrid* Grid, int ACol, int ARow, int& Alive) : TCellProperties(Grid, ACol, ARow), FAlive(Alive) {
        ++FAlive;
    }
    ~TLiveRecord() override { --FAlive; }

private:
    int& FAlive;
};

constexpr TColor SourceColour = 0x0000FF, OtherColour = 0xFF8040, ChangedColour = 0x00FF00;

// Rows 1-7 of four columns, row r (as first laid out) r + 40 pixels high, which is how a
// row is known wherever it has moved; column 3 holds a key that sorts the rows backwards.
// Rows 2, 4 and 6 have records of their own in column 1, row 2's with the source colour
// and a check box, the others with another colour; row 2 shares the grid's record of a
// colour in column 2.
void LayOutRows(TRedIzevozUvuv& G, int& Alive) {
    G.SetColCount(4);
    for (int r = 1; r < G.RowCount(); ++r) {
        G.SetRowHeights(r, r + 40);
        G.SetCells(1, r, "cell " + IntToStr(r));
        G.SetCells(3, r, "key " + IntToStr(9 - r));
    }
    for (int r : {2, 4, 6}) {
        G.SetCellProperties(1, r, new TLiveRecord(&G, 1, r, Alive));
        G.SetColors(1, r, r == 2 ? SourceColour : OtherColour);
    }
    G.AddCheckBox(1, 2, true, false);
    G.SetColors(2, 2, OtherColour);
}

struct CopiedRowsGrid {
    GridOnForm<TRedIzevozUvuv> F;
    TRedIzevozUvuv& G = *F.grid;

    explicit CopiedRowsGrid(int& Alive) { LayOutRows(G, Alive); }

    // The rows shown holding row 2's record, by the rows they were first.
    std::set<int> RowsOfTheSource() {
        std::set<int> rows;
        for (int r = 1; r < G.RowCount(); ++r)
            if (G.Colors(1, r) == SourceColour && G.HasCheckBox(1, r)) rows.insert(G.RowHeights(r) - 40);
        return rows;
    }
    int ShownRow(int First) {
        for (int r = 1; r < G.RowCount(); ++r)
            if (G.RowHeights(r) - 40 == First) return r;
        return -1;
    }
};

struct TCopiedRowsCase {
    const char* Name;
    std::function<void(TRedIzevozUvuv& G, int& Alive)> Steps;
    int Alive;                    // the records alive after the steps (three at first)
    std::set<int> SourceShownIn;  // the rows shown holding row 2's record after them
};

class CopiedRows : public ::testing::TestWithParam<TCopiedRowsCase> {};

TEST_P(CopiedRows, ShareTheRecordAndFreeItOnceWithTheLastRowHoldingIt) {
    const TCopiedRowsCase& c = GetParam();
    int alive = 0;
    {
        CopiedRowsGrid grid(alive);
        ASSERT_EQ(alive, 3);
        c.Steps(grid.G, alive);
        EXPECT_EQ(alive, c.Alive) << "records alive after the steps";
        ASSERT_EQ(grid.RowsOfTheSource(), c.SourceShownIn);
        if (!c.SourceShownIn.empty()) {
            EXPECT_EQ(grid.G.GetCellEx(1, grid.ShownRow(*c.SourceShownIn.begin())), "cell 2");
            // One record: what one row changes, every row holding it shows.
            grid.G.SetColors(1, grid.ShownRow(*c.SourceShownIn.rbegin()), ChangedColour);
            for (int r : c.SourceShownIn) {
                EXPECT_EQ(grid.G.Colors(1, grid.ShownRow(r)), ChangedColour) << "row first " << r;
                EXPECT_TRUE(grid.G.HasCheckBox(1, grid.ShownRow(r))) << "row first " << r;
            }
            EXPECT_EQ(alive, c.Alive);
        }
    }
    EXPECT_EQ(alive, 0) << "records left when the grid went";
}

// Row numbers as the rows stand when each step is taken.
INSTANTIATE_TEST_SUITE_P(Arrangements, CopiedRows, ::testing::Values(
    TCopiedRowsCase{"OverARowsOwnRecord", [](TRedIzevozUvuv& G, int&) { G.CopyRows(4, 2); }, 2, {2, 4}},
    TCopiedRowsCase{"OntoItself", [](TRedIzevozUvuv& G, int&) { G.CopyRows(2, 2); }, 3, {2}},
    TCopiedRowsCase{"TwiceAndBack", [](TRedIzevozUvuv& G, int&) {
        G.CopyRows(4, 2);
        G.CopyRows(4, 2);
        G.CopyRows(2, 4);
    }, 2, {2, 4}},
    TCopiedRowsCase{"ThenRemoveTheSource", [](TRedIzevozUvuv& G, int&) {
        G.CopyRows(4, 2);
        G.RemoveRows(2, 1);
    }, 2, {4}},
    TCopiedRowsCase{"ThenRemoveTheDestination", [](TRedIzevozUvuv& G, int&) {
        G.CopyRows(4, 2);
        G.RemoveRows(4, 1);
    }, 2, {2}},
    TCopiedRowsCase{"ThenRemoveTheSourceInternally", [](TRedIzevozUvuv& G, int&) {
        G.CopyRows(4, 2);
        G.RemoveRowsInternal(2, 1);
    }, 2, {4}},
    TCopiedRowsCase{"ThenDeleteTheSourceFromTheStore", [](TRedIzevozUvuv& G, int&) {
        G.CopyRows(4, 2);
        G.DeleteRow(2);
    }, 2, {4}},
    TCopiedRowsCase{"ThenClearTheSourcesSettings", [](TRedIzevozUvuv& G, int&) {
        G.CopyRows(4, 2);
        G.ClearPropRow(2);
    }, 2, {4}},
    TCopiedRowsCase{"ThenClearTheDestinationsCells", [](TRedIzevozUvuv& G, int&) {
        G.CopyRows(4, 2);
        G.ClearRows(4, 1);
    }, 2, {2}},
    TCopiedRowsCase{"ThenGiveTheDestinationARecordOfItsOwn", [](TRedIzevozUvuv& G, int& Alive) {
        G.CopyRows(4, 2);
        G.SetCellProperties(1, 4, new TLiveRecord(&G, 1, 4, Alive));
    }, 3, {2}},
    TCopiedRowsCase{"ThenCutTheDestinationOffAndFreeIt", [](TRedIzevozUvuv& G, int&) {
        G.CopyRows(6, 2);
        G.SetRowCount(5);
        G.FreeCellsBeyondRowCount();
    }, 2, {2}},
    TCopiedRowsCase{"ThenCutTheDestinationOffAndGrowOverIt", [](TRedIzevozUvuv& G, int&) {
        G.CopyRows(6, 2);
        G.SetRowCount(6);
        G.InsertRows(1, 1);  // the row cut off is freed as the grid grows over it
        G.RemoveRows(1, 1);
    }, 2, {2}},
    TCopiedRowsCase{"ThenCutTheSourceOffAndFreeIt", [](TRedIzevozUvuv& G, int&) {
        G.CopyRows(1, 2);
        G.SetRowCount(2);
        G.FreeCellsBeyondRowCount();
    }, 1, {1}},
    TCopiedRowsCase{"ThenCutTheLastHolderOffAndTearDown", [](TRedIzevozUvuv& G, int&) {
        G.CopyRows(6, 2);
        G.CopyRows(2, 4);
        G.SetRowCount(5);  // row 2's record lies beyond the count, in row 6 alone
    }, 2, {}},
    TCopiedRowsCase{"InAChainThenRemoveTheFirstTwo", [](TRedIzevozUvuv& G, int&) {
        G.CopyRows(4, 2);
        G.CopyRows(6, 4);
        G.RemoveRows(4, 1);
        G.RemoveRows(2, 1);
    }, 1, {6}},
    TCopiedRowsCase{"InAChainThenTearDown", [](TRedIzevozUvuv& G, int&) {
        G.CopyRows(4, 2);
        G.CopyRows(6, 4);
    }, 1, {2, 4, 6}},
    TCopiedRowsCase{"ThenHideTheDestinationRemoveTheSourceAndShowIt", [](TRedIzevozUvuv& G, int&) {
        G.CopyRows(4, 2);
        G.HideRow(4);
        G.RemoveRows(2, 1);
        G.UnHideRowsAll();
    }, 2, {4}},
    TCopiedRowsCase{"ThenHideTheSourceAndTearDown", [](TRedIzevozUvuv& G, int&) {
        G.CopyRows(4, 2);
        G.HideRow(2);
    }, 2, {4}},
    TCopiedRowsCase{"ThenSortAndMoveTheRows", [](TRedIzevozUvuv& G, int&) {
        G.CopyRows(4, 2);
        G.SortSettings()->SetColumn(3);
        G.SortSettings()->SetDirection(sdAscending);
        G.QSort();
        G.MoveRow(1, 5);
    }, 2, {2, 4}},
    TCopiedRowsCase{"AsAColumnCopiedThenCleared", [](TRedIzevozUvuv& G, int&) {
        G.CopyCols(2, 1);  // column 2 holds column 1's records
        G.ClearCols(1, 1);
        G.CopyCols(1, 2);
        G.RemoveRows(4, 1);
    }, 2, {2}},
    // Rows and columns assigned as a caller of the grid assigns them, and cells given a
    // record through a line's strings or the platform's slots.
    TCopiedRowsCase{"AssignedOverARowsOwnRecord", [](TRedIzevozUvuv& G, int&) { G.SetRows(4, G.Rows(2)); }, 2, {2, 4}},
    TCopiedRowsCase{"AssignedOntoItself", [](TRedIzevozUvuv& G, int&) { G.SetRows(2, G.Rows(2)); }, 3, {2}},
    TCopiedRowsCase{"AssignedThenRemoveTheSource", [](TRedIzevozUvuv& G, int&) {
        G.SetRows(4, G.Rows(2));
        G.RemoveRows(2, 1);
    }, 2, {4}},
    TCopiedRowsCase{"AssignedThenRemoveTheDestination", [](TRedIzevozUvuv& G, int&) {
        G.SetRows(4, G.Rows(2));
        G.RemoveRows(4, 1);
    }, 2, {2}},
    TCopiedRowsCase{"AssignedThenDeleteTheSourceFromTheStore", [](TRedIzevozUvuv& G, int&) {
        G.SetRows(4, G.Rows(2));
        G.DeleteRow(2);
    }, 2, {4}},
    TCopiedRowsCase{"AssignedThenClearTheDestinationsCells", [](TRedIzevozUvuv& G, int&) {
        G.SetRows(4, G.Rows(2));
        G.ClearRows(4, 1);
    }, 2, {2}},
    TCopiedRowsCase{"AssignedThenCutTheDestinationOffAndFreeIt", [](TRedIzevozUvuv& G, int&) {
        G.SetRows(6, G.Rows(2));
        G.SetRowCount(5);
        G.FreeCellsBeyondRowCount();
    }, 2, {2}},
    TCopiedRowsCase{"AssignedThenCutTheSourceOffAndFreeIt", [](TRedIzevozUvuv& G, int&) {
        G.SetRows(1, G.Rows(2));
        G.SetRowCount(2);
        G.FreeCellsBeyondRowCount();
    }, 1, {1}},
    TCopiedRowsCase{"AssignedThenLowerTheColumnCountAndRemoveTheSource", [](TRedIzevozUvuv& G, int&) {
        G.SetRows(4, G.Rows(2));
        G.SetColCount(1);  // the records lie beyond the count while the source goes
        G.RemoveRows(2, 1);
        G.SetColCount(4);
    }, 2, {4}},
    TCopiedRowsCase{"AssignedInAChainThenRemoveTheFirstTwo", [](TRedIzevozUvuv& G, int&) {
        G.SetRows(4, G.Rows(2));
        G.SetRows(6, G.Rows(4));
        G.RemoveRows(4, 1);
        G.RemoveRows(2, 1);
    }, 1, {6}},
    TCopiedRowsCase{"AssignedThenHideTheDestinationRemoveTheSourceAndShowIt", [](TRedIzevozUvuv& G, int&) {
        G.SetRows(4, G.Rows(2));
        G.HideRow(4);
        G.RemoveRows(2, 1);
        G.UnHideRowsAll();
    }, 2, {4}},
    TCopiedRowsCase{"AssignedThenMovedInAColumnOverARecord", [](TRedIzevozUvuv& G, int&) {
        G.SetRows(4, G.Rows(2));
        G.Cols(1)->Move(4, 6);  // row 6 lets go of its record for row 4's
    }, 1, {2, 6}},
    TCopiedRowsCase{"ExchangedInAColumnThenRemoved", [](TRedIzevozUvuv& G, int&) {
        G.Cols(1)->Exchange(2, 6);
        G.RemoveRows(2, 1);
    }, 2, {6}},
    TCopiedRowsCase{"MovedInAColumnOverARecord", [](TRedIzevozUvuv& G, int&) { G.Cols(1)->Move(2, 4); }, 2, {4}},
    TCopiedRowsCase{"AssignedThenClearTheSourcesStrings", [](TRedIzevozUvuv& G, int&) {
        G.SetRows(4, G.Rows(2));
        G.Rows(2)->Clear();
    }, 2, {4}},
    TCopiedRowsCase{"ClearTheStringsOfARowWithARecord", [](TRedIzevozUvuv& G, int&) { G.Rows(4)->Clear(); }, 2, {2}},
    TCopiedRowsCase{"AssignedFromAListOfTheRowsOwnCellsInAnotherOrder", [](TRedIzevozUvuv& G, int&) {
        TStringList cells;
        cells.Assign(G.Rows(2));
        cells.Exchange(1, 3);  // the record goes to column 3, its column 1 takes none
        G.SetRows(2, &cells);
        G.SetRows(4, &cells);
        G.Cols(1)->Assign(G.Cols(3));  // row 6 lets go of its record
        G.RemoveRows(2, 1);
    }, 1, {4}},
    TCopiedRowsCase{"InsertedIntoARowThenRemoveTheSource", [](TRedIzevozUvuv& G, int&) {
        G.Rows(4)->InsertObject(1, G.Rows(2)->Strings(1), G.Rows(2)->Objects(1));
        G.RemoveRows(2, 1);
    }, 2, {4}},
    TCopiedRowsCase{"PutInThePlatformsSlotThenRemoveTheSource", [](TRedIzevozUvuv& G, int&) {
        TStringGrid& slots = G;
        slots.SetCells(1, 4, slots.Cells(1, 2));
        slots.SetObjects(1, 4, slots.Objects(1, 2));
        G.RemoveRows(2, 1);
    }, 2, {4}},
    TCopiedRowsCase{"AsAColumnAssignedThenCleared", [](TRedIzevozUvuv& G, int&) {
        G.SetCols(2, G.Cols(1));  // column 2 holds column 1's records
        G.ClearCols(1, 1);
        G.SetCols(1, G.Cols(2));
        G.RemoveRows(4, 1);
    }, 2, {2}},
    TCopiedRowsCase{"AsAColumnAssignedThenDeleted", [](TRedIzevozUvuv& G, int&) {
        G.SetCols(2, G.Cols(1));
        G.SetRowCount(5);  // row 6 holds its record beyond the count as the column goes
        G.DeleteColumn(2);
        G.SetRowCount(8);
    }, 3, {2}}),
    [](const ::testing::TestParamInfo<TCopiedRowsCase>& Info) { return std::string(Info.param.Name); });

// Another grid's records die with that grid (its shared ones are its own, and each record
// repaints through its grid): a row assigned from that grid's row holds copies of them.
TEST(CopiedRows, AssignedFromAnotherGridHoldCopiesThatOutliveIt) {
    int alive = 0;
    CopiedRowsGrid grid(alive);
    TRedIzevozUvuv& G = grid.G;
    auto* other = new TRedIzevozUvuv(grid.F.form);
    other->SetParent(grid.F.form);
    other->SetRowCount(G.RowCount());
    LayOutRows(*other, alive);
    other->SetColors(1, 2, ChangedColour);
    ASSERT_EQ(alive, 6);
    G.SetRows(4, other->Rows(2));
    G.SetCols(3, other->Cols(1));
    delete other;
    EXPECT_EQ(alive, 2) << "the grid's own records of rows 2 and 6";
    EXPECT_EQ(G.GetCellEx(1, 4), "cell 2");
    EXPECT_EQ(G.Colors(1, 4), ChangedColour);
    EXPECT_TRUE(G.HasCheckBox(1, 4));
    EXPECT_EQ(G.Colors(2, 4), OtherColour);
    EXPECT_EQ(G.Colors(3, 2), ChangedColour);
    EXPECT_TRUE(G.HasCheckBox(3, 2));
    EXPECT_EQ(G.Colors(3, 6), OtherColour);
    // Copies: what one cell changes, no other cell shows.
    G.SetColors(1, 4, SourceColour);
    EXPECT_EQ(G.Colors(3, 2), ChangedColour);
    G.RemoveRows(1, 3);
    EXPECT_EQ(G.Colors(3, 3), OtherColour);
}

}  // namespace

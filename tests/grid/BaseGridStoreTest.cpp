// The cell store: defaults, merged cells, the owner hooks of cell reads, and the
// ownership of cell records.
#include "tests/grid/BaseGridFixture.h"

TEST(BaseGridStore, StartsWithItsOwnLinesAndNoPlatformDrawing) {
    GridOnForm<> f;
    TBaseGrid* g = f.grid;
    EXPECT_FALSE(g->DefaultDrawing());
    EXPECT_FALSE(g->TStringGrid::DefaultDrawing());
    EXPECT_EQ(g->GridLineWidth(), 1);
    EXPECT_EQ(g->TStringGrid::GridLineWidth(), 0);  // cells touch; lines are drawn inside them
    EXPECT_EQ(g->GridLineColor(), 0xC0C0C0);
    EXPECT_EQ(g->DisplayRowLimit(), 0);
    EXPECT_FALSE(g->LastRowIsFooter());
    EXPECT_TRUE(g->Options().contains(goDrawFocusSelected));
    EXPECT_EQ(g->UndoRedo(), nullptr);
}

TEST(BaseGridStore, MergedBlockSharesItsBaseCellsTextAndRectangle) {
    GridOnForm<> f;
    TBaseGrid* g = f.grid;
    g->SetGridCell(3, 2, "own");
    g->MergeCells(1, 1, 3, 2);  // columns 1..3, rows 1..2

    for (int r = 1; r <= 2; ++r) {
        for (int c = 1; c <= 3; ++c) {
            SCOPED_TRACE(testing::Message() << "cell " << c << "," << r);
            EXPECT_EQ(g->CellSpan(c, r), (TPoint{2, 1}));
            EXPECT_TRUE(g->IsMergedCell(c, r));
            EXPECT_EQ(g->IsBaseCell(c, r), c == 1 && r == 1);
            EXPECT_EQ(g->BaseCell(c, r), (TPoint{1, 1}));
            EXPECT_EQ(g->CellRect(c, r), g->CellRect(1, 1));
            EXPECT_EQ(g->CellExt(c, r), (TPoint{3 - c, 2 - r}));
        }
    }
    TCellProperties* covered = g->GetCellProperties(2, 1);
    EXPECT_EQ(covered->CellSpanX(), 1);  // its distance from the base cell
    EXPECT_EQ(covered->CellSpanY(), 0);
    EXPECT_FALSE(covered->IsBaseCell());
    EXPECT_EQ(g->CellRect(1, 1).Width(), g->ColWidths(1) + g->ColWidths(2) + g->ColWidths(3));
    EXPECT_EQ(g->CellRect(1, 1).Height(), g->RowHeights(1) + g->RowHeights(2));
    TGridRect full = g->FullCell(3, 2);
    EXPECT_EQ((TRect{full.Left, full.Top, full.Right, full.Bottom}), (TRect{1, 1, 3, 2}));

    g->SetCellEx(3, 2, "x");
    EXPECT_EQ(g->GetCellEx(1, 1), "x");
    EXPECT_EQ(g->GetCellEx(2, 2), "x");
    EXPECT_EQ(g->GetGridCell(3, 2), "own");  // a covered cell's own text is kept, never shown

    g->SplitCells(3, 2);
    for (int r = 1; r <= 2; ++r) {
        for (int c = 1; c <= 3; ++c) {
            TCellProperties* p = g->GetCellProperties(c, r);
            EXPECT_EQ(p->CellSpanX(), -1);
            EXPECT_EQ(p->CellSpanY(), -1);
            EXPECT_TRUE(p->IsBaseCell());
            EXPECT_FALSE(g->IsMergedCell(c, r));
            EXPECT_EQ(g->BaseCell(c, r), (TPoint{c, r}));
        }
    }
    EXPECT_EQ(g->GetCellEx(3, 2), "own");
}

TEST(BaseGridStore, OneByOneMergeIsNoMerge) {
    GridOnForm<> f;
    f.grid->MergeCells(2, 3, 1, 1);
    EXPECT_EQ(f.grid->CellSpan(2, 3), (TPoint{0, 0}));
    EXPECT_FALSE(f.grid->IsMergedCell(2, 3));
    EXPECT_TRUE(f.grid->IsBaseCell(2, 3));
}

TEST(BaseGridStore, SpanQueriesOfRowsAndColumns) {
    GridOnForm<> f;
    TBaseGrid* g = f.grid;
    g->MergeCells(1, 1, 1, 3);  // rows 1..3 in column 1
    g->MergeCells(2, 1, 1, 2);  // rows 1..2 in column 2
    g->MergeCells(1, 6, 2, 1);  // columns 1..2 in row 6
    EXPECT_EQ(g->MinRowSpan(1), 1);
    EXPECT_EQ(g->MaxRowSpan(1), 2);
    EXPECT_EQ(g->MinRowSpan(5), g->RowCount());
    EXPECT_TRUE(g->RowSpanIdentical(1, 2));   // both rows belong to the same blocks
    EXPECT_FALSE(g->RowSpanIdentical(4, 5));  // no merged cells at all
    EXPECT_TRUE(g->ColSpanIdentical(1, 2));   // row 6 joins them, nothing else differs
    EXPECT_FALSE(g->ColSpanIdentical(2, 3));
    EXPECT_TRUE(g->IsYMergedCell(1, 3));
    EXPECT_FALSE(g->IsXMergedCell(1, 3));
}

TEST(BaseGridStore, DisplayHooksChangeReadsOnlyBelowTheLimit) {
    GridOnForm<> f;
    TBaseGrid* g = f.grid;
    for (int r = 0; r < 8; ++r) g->SetCellEx(2, r, "v");
    int asked = 0;
    TPoint lastCell;
    g->OnGetDisplText = [&](TObject* Sender, int ACol, int ARow, String& Value) {
        EXPECT_EQ(Sender, g);
        ++asked;
        lastCell = {ACol, ARow};
        Value += "!";
    };
    EXPECT_EQ(g->GetCellEx(2, 1), "v");
    EXPECT_EQ(asked, 0);  // no limit set: the hook is not asked at all

    g->SetDisplayRowLimit(3);
    EXPECT_EQ(g->GetCellEx(2, 2), "v!");
    EXPECT_EQ(g->GetCellEx(2, 3), "v");
    EXPECT_EQ(g->GetGridCell(2, 2), "v");  // the stored text is unchanged

    g->MergeCells(1, 1, 2, 1);  // (2, 1) is covered by (1, 1)
    g->SetCellEx(1, 1, "b");
    EXPECT_EQ(g->GetCellEx(2, 1), "b!");
    EXPECT_EQ(lastCell, (TPoint{1, 1}));  // asked about the base cell

    g->OnGetDisplWideText = [](TObject*, int, int, WideString& W) { W = u"\u0416A"; };
    EXPECT_EQ(g->GetCellEx(2, 2), String("|\\\x04\x16\x00\x41", 6));  // the wide-cell form
}

namespace {
struct Tracked : TObject {
    explicit Tracked(int* Alive) : FAlive(Alive) { ++*FAlive; }
    ~Tracked() override { --*FAlive; }
    int* FAlive;
};
}  // namespace

TEST(BaseGridStore, RecordsComeOnlyWithSettingsAndNeverFreeWhatTheyPointTo) {
    int alive = 0;
    Tracked obj(&alive);
    {
        GridOnForm<> f;
        TBaseGrid* g = f.grid;
        g->SetCellEx(1, 1, "text");
        g->MergeCells(4, 4, 1, 1);
        EXPECT_FALSE(g->HasCellProperties(1, 1));  // a text makes no record
        EXPECT_EQ(g->GetObjectEx(1, 1), nullptr);

        g->SetObjectEx(2, 3, &obj);
        EXPECT_TRUE(g->HasCellProperties(2, 3));
        EXPECT_EQ(g->GetCellEx(2, 3), "");  // the empty cell stays empty
        EXPECT_EQ(g->GetObjectEx(2, 3), &obj);
        EXPECT_EQ(g->Objects(2, 3), &obj);  // the application sees its object, not the record
        EXPECT_EQ(g->GetGridObject(2, 3), g->GetCellProperties(2, 3));

        g->GetCellProperties(1, 5)->SetReadOnly(true);
        g->ClearPropRow(5);
        EXPECT_FALSE(g->HasCellProperties(1, 5));
        g->GetCellProperties(4, 4)->SetWordWrap(true);
        g->DeleteRow(4);  // the row's record goes with it (a leak shows under the sanitizer)

        // Records in rows beyond a lowered count, and records two rows share while rows
        // are copied, are freed once with the grid.
        g->GetCellProperties(3, 7)->SetBrushColor(clRed);
        g->CopyRows(6, 3);
        g->SetRowCount(5);
    }
    EXPECT_EQ(alive, 1);  // the application's object outlives the grid
}

namespace {
// A cell record that counts its end.
class TCountedRecord : public TCellProperties {
public:
    TCountedRecord(TBaseGrid* Grid, int ACol, int ARow, int* Freed) : TCellProperties(Grid, ACol, ARow), FFreed(Freed) {}
    ~TCountedRecord() override { ++*FFreed; }
    int* FFreed;
};
}  // namespace

// A deleted row frees every record it holds, also in columns beyond a lowered count.
TEST(BaseGridStore, DeletedRowFreesItsRecordsBeyondTheColumnCount) {
    GridOnForm<> f;
    TBaseGrid* g = f.grid;
    int freed = 0;
    g->SetCellProperties(2, 3, new TCountedRecord(g, 2, 3, &freed));
    g->SetCellProperties(5, 3, new TCountedRecord(g, 5, 3, &freed));
    g->SetCellProperties(5, 4, new TCountedRecord(g, 5, 4, &freed));
    g->SetColCount(4);  // column 5 stays stored beyond the count
    g->DeleteRow(3);
    EXPECT_EQ(freed, 2);
    g->SetColCount(6);
    EXPECT_TRUE(g->HasCellProperties(5, 3));  // the next row's record moved up
}

// A line the platform does not delete keeps its records with its text: the last line
// stays, and one out of range is refused, also where a record is kept there beyond a
// lowered count.
TEST(BaseGridStore, ALineTheGridRefusesToDeleteKeepsItsRecords) {
    const struct {
        const char* name;
        bool column;
        int count, line;  // the count lowered to, the line to delete
        bool refused;     // with an error
    } cases[] = {
        {"the last row", false, 1, 0, false},
        {"a row beyond the count", false, 4, 6, true},
        {"the last column", true, 1, 0, false},
        {"a column beyond the count", true, 4, 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GridOnForm<> f;
        TBaseGrid* g = f.grid;
        int freed = 0;
        const int col = c.column ? c.line : 2, row = c.column ? 3 : c.line;
        g->SetCellEx(col, row, "kept");
        g->SetCellProperties(col, row, new TCountedRecord(g, col, row, &freed));
        g->GetCellProperties(col, row)->SetBrushColor(clRed);
        if (c.column) g->SetColCount(c.count);
        else g->SetRowCount(c.count);

        const auto remove = [&] { c.column ? g->DeleteColumn(c.line) : g->DeleteRow(c.line); };
        if (c.refused) EXPECT_THROW(remove(), EInvalidGridOperation);
        else remove();

        EXPECT_EQ(freed, 0);
        g->SetColCount(6);
        g->SetRowCount(8);
        ASSERT_TRUE(g->HasCellProperties(col, row));
        EXPECT_EQ(g->CellSettings(col, row)->BrushColor(), clRed);
        EXPECT_EQ(g->GetCellEx(col, row), "kept");
    }
}

TEST(BaseGridStore, NilCellLetsGoOfTheRecordWithoutFreeingIt) {
    GridOnForm<> f;
    TBaseGrid* g = f.grid;
    TCellProperties* p = g->GetCellProperties(2, 2);
    g->SetCellEx(2, 2, "x");
    g->NilCell(2, 2);
    EXPECT_FALSE(g->HasCellProperties(2, 2));
    EXPECT_EQ(g->GetGridCell(2, 2), "");
    g->SetCellProperties(3, 3, p);  // the caller hands it on; the grid owns it again
    EXPECT_EQ(g->GetCellProperties(3, 3), p);
}

TEST(BaseGridStore, AssignCopiesTheSettingsACellPassesOn) {
    TCellProperties src(nullptr, 1, 2), dst(nullptr, 5, 6);
    TObject obj;
    src.SetBrushColor(clRed);
    src.SetBrushColorTo(clBlue);
    src.SetFontStyle({fsBold});
    src.SetFontName("Arial");
    src.SetWordWrap(true);
    src.SetEditor(edCheckBox);
    src.SetCellObject(&obj);
    src.SetCellSpanX(2);
    src.SetNodeLevel(3);
    dst.Assign(&src);
    EXPECT_EQ(dst.BrushColor(), clRed);
    EXPECT_EQ(dst.FontStyle(), TFontStyles{fsBold});
    EXPECT_EQ(dst.FontName(), "Arial");
    EXPECT_TRUE(dst.WordWrap());
    EXPECT_EQ(dst.Editor(), edCheckBox);
    EXPECT_EQ(dst.CellSpanX(), 2);
    EXPECT_EQ(dst.NodeLevel(), 3);
    EXPECT_EQ(dst.OwnerCol(), 1);
    EXPECT_EQ(dst.OwnerRow(), 2);
    EXPECT_EQ(dst.BrushColorTo(), clNone);  // not passed on
    EXPECT_EQ(dst.CellObject(), nullptr);
}

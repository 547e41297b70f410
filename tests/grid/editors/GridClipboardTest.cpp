// The grid's clipboard: the text a copy puts, what a paste takes and how the grid grows,
// the fill over a selection, and the binary cell block in streams and on the clipboard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "grid/VerAvur.h"
#include "grid/VerAvurUnit.h"
#include "grid/editors/VerAvurBinary.h"
#include "grid/editors/VerAvurClipboard.h"
#include "platform/gfx/Bitmap.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Forms.h"
#include "platform/win/Clipboard.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/VirtualKeys.h"
#include "tests/support/HeadlessApp.h"

namespace {

// Runs the grid's copy, cut, paste and fill on a headless form, as tabbed text, as rich text and
// as the binary cell block in streams, files and on the clipboard. A typical test fills cells,
// selects, copies, moves the selection, pastes and reads the cells back. Make builds the grids,
// while Fill, Select and Column work on the grid member, so a test that needs them for another
// grid assigns it there first. SetUp registers the exchange before any grid is made, and TearDown
// sets empty hooks.
struct GridClipboardTest : ::testing::Test {
    // Declared first, so it is constructed before the constructor body replaces the format
    // settings and destroyed after app and the other members.
    TSavedFormatSettings saved;
    HeadlessApp app;
    TForm* form = nullptr;
    TRedIzevozUvuv* grid = nullptr;

    // The date series below depend on these settings: texts such as "15.11.2024" must be read, and
    // written back, as day.month.year.
    GridClipboardTest() { SetFormatSettings(RussianFormatSettings()); }

    void SetUp() override {
        RegisterGridExchange();
        form = app.CreateForm<TForm>();
        form->SetBounds(0, 0, 480, 300);
        grid = Make(3, 3);
        form->Show();
        app.RunUntilIdle();
    }
    // The hooks are set through a free function and are no part of the fixture, so they would
    // otherwise carry over into the next test.
    void TearDown() override { SetGridExchangeHooks({}); }

    // An editable grid without fixed cells.
    TRedIzevozUvuv* Make(int Cols, int Rows) {
        // The form is the owner, so the tests create further grids without deleting them.
        auto* g = new TRedIzevozUvuv(form);
        g->SetParent(form);
        g->SetBounds(0, 0, 460, 260);
        g->SetFixedRows(0);
        g->SetFixedCols(0);
        g->SetColCount(Cols);
        g->SetRowCount(Rows);
        g->SetOptions(g->Options() + TGridOptions{goEditing, goRangeSelect});
        return g;
    }
    // Writes just the cells listed and never resizes the grid: one row given to a 3 x 3 grid
    // leaves rows 1 and 2 as they were.
    void Fill(const std::vector<std::vector<String>>& Rows) {
        for (size_t r = 0; r < Rows.size(); ++r)
            for (size_t c = 0; c < Rows[r].size(); ++c) grid->SetCells(int(c), int(r), Rows[r][c]);
    }
    void Select(int L, int T, int R, int B) { grid->SetSelection(TGridRect{L, T, R, B}); }
    std::vector<String> Column(int ACol, int From, int To) {
        std::vector<String> v;
        for (int r = From; r <= To; ++r) v.push_back(grid->Cells(ACol, r));
        return v;
    }
};

TEST_F(GridClipboardTest, CopyPutsTabbedRowsEndedByLineBreaksOnlyForSeveralRows) {
    Fill({{"a", "b", ""}, {"c", "d", ""}, {"x\r\ny", "", ""}});
    // The rectangle is left, top, right, bottom, so {0, 0, 1, 0} is one row and gets no line
    // break, while {0, 0, 1, 1} ends both its rows with one. A break inside a cell becomes a lone
    // line feed within quotes, which keeps it apart from the end of a row.
    struct Case {
        TGridRect Sel;
        String Text;
    } cases[] = {
        {{0, 0, 1, 1}, "a\tb\r\nc\td\r\n"},
        {{0, 0, 1, 0}, "a\tb"},
        {{1, 1, 1, 1}, "d"},
        {{0, 2, 0, 2}, "\"x\ny\""},
    };
    for (const Case& c : cases) {
        grid->SetSelection(c.Sel);
        CopySelectionToClipboard(*grid);
        EXPECT_EQ(Clipboard()->AsText(), c.Text);
    }
    // The origin is the top left cell of the latest copy, column first, here that of the last
    // case.
    EXPECT_EQ(grid->ClipCopyOrigin(), (TPoint{0, 2}));
}

TEST_F(GridClipboardTest, PasteFillsFromTheCellAndGrowsTheGridAsAllowed) {
    EXPECT_EQ(PasteText(*grid, 1, 1, "1\t2\r\n3\t4"), 4);
    EXPECT_EQ(Column(1, 1, 2), (std::vector<String>{"1", "3"}));
    EXPECT_EQ(Column(2, 1, 2), (std::vector<String>{"2", "4"}));
    EXPECT_EQ(grid->ColCount(), 3);
    EXPECT_EQ(grid->RowCount(), 3);

    // Starting at column 2, row 2, the second field needs column 3 and the second line needs row
    // 3, so both counts go from 3 to 4.
    PasteText(*grid, 2, 2, "1\t2\r\n3\t4");
    EXPECT_EQ(grid->ColCount(), 4) << "a column for the field beyond the last one";
    EXPECT_EQ(grid->RowCount(), 4) << "a row for the line below the last one";
    EXPECT_EQ(grid->Cells(3, 2), "2");
    EXPECT_EQ(grid->Cells(2, 3), "3");
    EXPECT_EQ(grid->Cells(3, 3), "4");

    TRedIzevozUvuv* fixed = Make(3, 3);
    fixed->Navigation()->SetAllowClipboardColGrow(false);
    fixed->Navigation()->SetAllowClipboardRowGrow(false);
    PasteText(*fixed, 2, 2, "1\t2\r\n3\t4");
    EXPECT_EQ(fixed->ColCount(), 3);
    EXPECT_EQ(fixed->RowCount(), 3);
    // With growth off, the three fields that fall outside are dropped and the one that fits is
    // still pasted.
    EXPECT_EQ(fixed->Cells(2, 2), "1");
}

TEST_F(GridClipboardTest, AGridThatTakesNoEditsTakesNoPaste) {
    grid->SetOptions(grid->Options() - TGridOptions{goEditing});
    Fill({{"k", "k", "k"}});
    EXPECT_EQ(PasteText(*grid, 0, 0, "1\t2"), 0);
    EXPECT_EQ(grid->Cells(0, 0), "k");
    EXPECT_EQ(PasteText(*grid, -1, 0, "1"), 0);

    // This setting overrides the missing goEditing, which stays off, and the result again counts
    // the cells filled.
    grid->Navigation()->SetAllowClipboardAlways(true);
    EXPECT_EQ(PasteText(*grid, 0, 0, "1\t2"), 2);
    EXPECT_EQ(grid->Cells(1, 0), "2");
}

TEST_F(GridClipboardTest, TheOwnerMayKeepAPastedCellAsItIs) {
    // Value is passed by reference and its changed text is what the cell gets. A refused cell
    // keeps its old text although Value was changed for it too, and the next field still goes to
    // its own column.
    grid->OnClipboardBeforePasteCell = [](TObject*, int ACol, int, String& Value, bool& Allow) {
        Allow = ACol != 1;
        Value += "!";
    };
    PasteText(*grid, 0, 0, "a\tb\tc");
    EXPECT_EQ(grid->Cells(0, 0), "a!");
    EXPECT_EQ(grid->Cells(1, 0), "");
    EXPECT_EQ(grid->Cells(2, 0), "c!");
}

TEST_F(GridClipboardTest, PasteSizeCountsFieldsAndLineEnds) {
    // X is the number of fields in the widest line. Y counts line ends, not lines, so a text
    // without a line break has Y = 0, although it still holds one line.
    EXPECT_EQ(PasteSize("a\tb\tc\r\nd\r\n"), (TPoint{3, 2}));
    EXPECT_EQ(PasteSize("one"), (TPoint{1, 0}));
}

TEST_F(GridClipboardTest, SmartPasteFillsTheSelectionOrContinuesTheSeries) {
    // The new grid is also assigned to the member, because Select and Column read that one.
    TRedIzevozUvuv* g = grid = Make(2, 8);
    g->Navigation()->SetAllowSmartClipboard(true);
    g->SetCells(0, 0, "5");
    Select(0, 0, 0, 0);
    CopySelectionToClipboard(*g);
    Select(1, 0, 1, 3);
    PasteSelectionFromClipboard(*g);
    EXPECT_EQ(Column(1, 0, 3), (std::vector<String>(4, "5")));

    g->SetCells(0, 0, "1");
    g->SetCells(0, 1, "3");
    Select(0, 0, 0, 1);
    CopySelectionToClipboard(*g);
    Select(1, 0, 1, 5);
    PasteSelectionFromClipboard(*g);
    // The two copied values give the step, 3 - 1 = 2, and the six selected rows are filled with
    // it: the copied pair first, then 5, 7, 9 and 11.
    EXPECT_EQ(Column(1, 0, 5), (std::vector<String>{"1", "3", "5", "7", "9", "11"}));

    g->SetCells(0, 0, "15.11.2024");
    g->SetCells(0, 1, "15.12.2024");
    Select(0, 0, 0, 1);
    CopySelectionToClipboard(*g);
    Select(1, 0, 1, 4);
    PasteSelectionFromClipboard(*g);
    // The step between dates is a calendar month, not a number of days: November to December is 30
    // days and December to January 31, yet the day stays the 15th.
    EXPECT_EQ(Column(1, 0, 4),
              (std::vector<String>{"15.11.2024", "15.12.2024", "15.01.2025", "15.02.2025", "15.03.2025"}));
}

// A step to a day the month lacks makes no date: that cell gets the date 0, as text that
// is no date gives it.
TEST_F(GridClipboardTest, ADateSeriesOverAnImpossibleDayRaisesNothing) {
    TRedIzevozUvuv* g = grid = Make(1, 5);
    g->Navigation()->SetAllowSmartClipboard(true);
    g->SetCells(0, 0, "31.01.2023");
    g->SetCells(0, 1, "31.03.2023");
    Select(0, 0, 0, 1);
    CopySelectionToClipboard(*g);
    // The selection includes the two source cells. The step is two months, so after 31.07 comes
    // 31.09, a day September lacks.
    Select(0, 0, 0, 4);
    EXPECT_NO_THROW(PasteSelectionFromClipboard(*g));
    EXPECT_EQ(Column(0, 0, 4), (std::vector<String>{"31.01.2023", "31.03.2023", "31.05.2023", "31.07.2023",
                                                     "30.12.1899"}));  // the date 0
    // Here the first source text is itself no date, and the test asks only that the paste does not
    // throw.
    g->SetCells(0, 0, "30.02.2023");
    g->SetCells(0, 1, "31.03.2023");
    Select(0, 0, 0, 1);
    CopySelectionToClipboard(*g);
    Select(0, 0, 0, 4);
    EXPECT_NO_THROW(PasteSelectionFromClipboard(*g));
}

TEST_F(GridClipboardTest, TheClipboardKeysCopyCutAndPasteTheSelection) {
    grid->Navigation()->SetAllowClipboardShortCuts(true);
    Fill({{"a", "b", ""}});
    Select(0, 0, 1, 0);
    app.Focus(grid);
    app.KeyDown(VK_CONTROL);
    app.KeyPress('X');
    app.KeyUp(VK_CONTROL);
    app.RunUntilIdle();
    EXPECT_EQ(Clipboard()->AsText(), "a\tb");
    EXPECT_EQ(grid->Cells(0, 0), "");
    grid->SetCol(1);
    grid->SetRow(2);
    // One cell is selected, but the clipboard holds two fields, so the paste runs on into column
    // 2.
    Select(1, 2, 1, 2);
    app.KeyDown(VK_CONTROL);
    app.KeyPress('V');
    app.KeyUp(VK_CONTROL);
    app.RunUntilIdle();
    EXPECT_EQ(grid->Cells(1, 2), "a");
    EXPECT_EQ(grid->Cells(2, 2), "b");
}

// ---- the binary block ----

TEST_F(GridClipboardTest, ABitmapTheCellMadeRoundTripsOneHandedInDoesNot) {
    grid->SetCells(0, 0, "made");
    TBitmap* made = grid->CreateBitmap(0, 0, false, haLeft, vaTop);
    made->SetWidth(3);
    made->SetHeight(2);
    made->Canvas()->SetPixels(1, 1, clRed);
    TBitmap own;
    own.SetWidth(4);
    own.SetHeight(4);
    grid->SetCells(1, 0, "owner's");
    grid->SetColors(1, 0, clYellow);
    // The grid is handed the address of a bitmap that the test holds, unlike the one CreateBitmap
    // made for cell (0, 0). The block treats the two differently.
    grid->AddBitmap(1, 0, &own, false, haLeft, vaTop);

    TMemoryStream block;
    SaveRectToBinStream(*grid, TGridRect{0, 0, 1, 0}, &block);
    // Saving leaves the stream at its end, so it is rewound before the block is read.
    block.SetPosition(0);
    TRedIzevozUvuv* other = Make(3, 3);
    LoadAtPointFromBinStream(*other, TPoint{1, 1}, &block);

    EXPECT_EQ(other->Cells(1, 1), "made");
    TCellGraphic* g = other->GetCellGraphic(1, 1);
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->Bitmap(), nullptr);
    EXPECT_NE(g->Bitmap(), made) << "a bitmap of its own";
    EXPECT_TRUE(g->CellCreated());
    EXPECT_EQ(g->Bitmap()->Width(), 3);
    EXPECT_EQ(g->Bitmap()->Canvas()->Pixels(1, 1), clRed);

    EXPECT_EQ(other->Cells(2, 1), "owner's");
    EXPECT_EQ(other->Colors(2, 1), clYellow);
    EXPECT_EQ(other->GetCellGraphic(2, 1), nullptr) << "the owner's bitmap stays the owner's";
}

TEST_F(GridClipboardTest, ABlockLandsWithItsFirstCellAtThePointAndStaysInsideTheGrid) {
    TRedIzevozUvuv* big = Make(6, 8);
    big->SetCells(3, 5, "first");
    big->SetCells(4, 6, "second");
    big->SetCells(5, 7, "third");
    TMemoryStream block;
    // The block starts at (3, 5), so loading it at (0, 0) moves each cell by -3 and -5: (4, 6)
    // lands on (1, 1) and (5, 7) on (2, 2).
    SaveRectToBinStream(*big, TGridRect{3, 5, 5, 7}, &block);

    block.SetPosition(0);
    LoadAtPointFromBinStream(*grid, TPoint{0, 0}, &block);
    EXPECT_EQ(grid->Cells(0, 0), "first");
    EXPECT_EQ(grid->Cells(1, 1), "second");
    EXPECT_EQ(grid->Cells(2, 2), "third");

    block.SetPosition(0);
    LoadAtPointFromBinStream(*grid, TPoint{2, 2}, &block);
    EXPECT_EQ(grid->Cells(2, 2), "first");
    // Loaded at (2, 2), only the first cell is inside the 3 x 3 grid. The block does not make the
    // grid grow, as pasted text may.
    EXPECT_EQ(grid->ColCount(), 3) << "cells beyond the grid are left out";
    EXPECT_EQ(grid->RowCount(), 3);
}

TEST_F(GridClipboardTest, AWholeGridBlockReplacesSizeAndWidthsAndABadOneChangesNothing) {
    TRedIzevozUvuv* src = Make(2, 2);
    src->SetColWidths(0, 40);
    src->SetColWidths(1, 90);
    src->SetCells(1, 1, "z");
    TMemoryStream block;
    SaveToBinStream(*src, &block);
    block.SetPosition(0);
    Fill({{"old", "old", "old"}});
    LoadFromBinStream(*grid, &block);
    EXPECT_EQ(grid->ColCount(), 2);
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->ColWidths(1), 90);
    // The old text is gone even where the block's cell is empty, since the whole content is
    // replaced and not merged.
    EXPECT_EQ(grid->Cells(0, 0), "");
    EXPECT_EQ(grid->Cells(1, 1), "z");

    // A header whose width list is short of its column count.
    TRedIzevozUvuv* target = Make(3, 3);
    target->SetCells(0, 0, "kept");
    struct Case {
        String Widths;
    } cases[] = {{"40"}, {"40,x"}, {"40,,"}};
    for (const Case& c : cases) {
        TMemoryStream bad;
        SaveToBinStream(*src, &bad);
        String bytes(static_cast<const char*>(bad.Memory()), size_t(bad.Size()));
        const String good = "40,90";
        const size_t at = bytes.find(good);
        ASSERT_NE(at, String::npos);
        // The byte before the list holds its length, so it is replaced together with the text:
        // "40" is written as the byte 2 and two characters. The list therefore stays readable and
        // the load fails on its content.
        bytes.replace(at - 1, good.size() + 1, String(1, char(c.Widths.size())) + c.Widths);
        TStringStream in(bytes);
        EXPECT_ANY_THROW(LoadFromBinStream(*target, &in)) << c.Widths;
        EXPECT_EQ(target->ColCount(), 3) << c.Widths;
        EXPECT_EQ(target->Cells(0, 0), "kept") << c.Widths;
    }
}

TEST_F(GridClipboardTest, TheBinaryBlockTravelsOnTheClipboard) {
    grid->Navigation()->SetAllowFmtClipboard(true);
    Fill({{"a", "b", ""}});
    grid->SetColors(1, 0, clAqua);
    Select(0, 0, 1, 0);
    CopySelectionToClipboard(*grid);
    EXPECT_TRUE(IsClipboardFormatAvailable(GridClipboardFormat()));
    EXPECT_EQ(Clipboard()->AsText(), "a\tb") << "plain text beside it";

    TRedIzevozUvuv* other = Make(3, 3);
    other->Navigation()->SetAllowFmtClipboard(true);
    std::vector<TGridRect> notified;
    other->SetSelection(TGridRect{1, 2, 1, 2});
    PasteSelectionFromClipboard(*other);
    EXPECT_EQ(other->Cells(1, 2), "a");
    EXPECT_EQ(other->Cells(2, 2), "b");
    // Plain text carries no colour, so this shows that the paste took the binary block.
    EXPECT_EQ(other->Colors(2, 2), clAqua);

    // A cut of the selection with the binary format takes the colours too.
    CutSelectionToClipboard(*grid);
    EXPECT_EQ(grid->Cells(1, 0), "");
    EXPECT_NE(grid->Colors(1, 0), clAqua);
}

}  // namespace

namespace {

TEST_F(GridClipboardTest, RadioItemsAndNodesComeBackFromABinaryFile) {
    TRedIzevozUvuv* src = Make(3, 4);
    src->SetFixedRows(1);
    TStringList* items = src->CreateRadio(1, 1, 0, 1);
    items->Add("one");
    items->Add("two");
    src->AddNode(2, 2);
    const String file = String(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/cells.bin";
    SaveToBinFile(*src, file);

    TRedIzevozUvuv* dst = Make(2, 2);
    dst->SetFixedRows(1);
    LoadFromBinFile(*dst, file);
    ASSERT_EQ(dst->RowCount(), 4);
    ASSERT_NE(dst->GetRadioStrings(1, 1), nullptr);
    // The loaded grid builds a list of its own from the saved strings, so the two grids share no
    // items.
    EXPECT_NE(dst->GetRadioStrings(1, 1), items);
    EXPECT_EQ(dst->GetRadioStrings(1, 1)->Count(), 2);
    EXPECT_EQ(dst->GetRadioStrings(1, 1)->Strings(1), "two");
    EXPECT_EQ(dst->NodeCount(), 1);
    EXPECT_EQ(dst->GetCellType(0, 2), ctNode);
}

}  // namespace

namespace {

TEST_F(GridClipboardTest, CuttingTheSaveRangeEmptiesEditableCellsAndKeepsTheirLooks) {
    Fill({{"a", "b", "c"}});
    grid->SetColors(0, 0, clLime);
    // This event passes the row before the column, the reverse of OnClipboardBeforePasteCell.
    grid->OnCanEditCell = [](TObject*, int, int ACol, bool& CanEdit) { CanEdit = ACol != 2; };
    CutToClipboard(*grid);
    // Without a selection the whole 3 x 3 grid is copied: empty cells still give their tabs, each
    // row ends with a line break, and "c" is copied although it cannot be cut.
    EXPECT_EQ(Clipboard()->AsText(), "a\tb\tc\r\n\t\t\r\n\t\t\r\n");
    EXPECT_EQ(grid->Cells(0, 0), "");
    EXPECT_EQ(grid->Cells(2, 0), "c") << "not editable";
    EXPECT_EQ(grid->Colors(0, 0), clLime);

    PasteFromClipboard(*grid);
    EXPECT_EQ(grid->Cells(0, 0), "a");
    EXPECT_EQ(grid->Cells(1, 0), "b");
}

TEST_F(GridClipboardTest, RichTextGoesAsItsOwnFormatAndComesBackIntoOneCell) {
    grid->Navigation()->SetAllowRTFClipboard(true);
    const String rtf = "{\\rtf1\\ansi plain words}";
    grid->SetCells(0, 0, rtf);
    Select(0, 0, 0, 0);
    CopySelectionToClipboard(*grid);
    // Registering a name that is already registered returns the same format number, so this finds
    // the format the copy used.
    EXPECT_TRUE(IsClipboardFormatAvailable(RegisterClipboardFormat("Rich Text Format")));
    EXPECT_EQ(Clipboard()->AsText(), "plain words") << "the plain text beside it";
    Select(2, 2, 2, 2);
    // The result is 0 although the cell is filled, so here 0 does not mean that nothing was
    // pasted.
    EXPECT_EQ(PasteFunc(*grid, 2, 2), 0);
    EXPECT_EQ(grid->Cells(2, 2), rtf);
}

}  // namespace

namespace {

TEST_F(GridClipboardTest, DraggingTheFillHandleContinuesTheSeries) {
    // The handle grows the selection in a grid that is not being edited.
    TRedIzevozUvuv* g = grid = Make(3, 6);
    g->SetOptions(g->Options() - TGridOptions{goEditing});
    // With goEditing off a paste is refused by default, and this setting lets the fill write its
    // cells.
    g->Navigation()->SetAllowClipboardAlways(true);
    g->Navigation()->SetAllowSmartClipboard(true);
    g->SetSelectionResizer(true);
    g->SetSelectionRectangle(true);
    g->SetCells(1, 0, "1");
    g->SetCells(1, 1, "2");
    g->SetCol(1);
    g->SetRow(0);
    Select(1, 0, 1, 1);
    app.RunUntilIdle();
    const TRect last = g->CellRect(1, 1);
    // The point lies 2 pixels inside the bottom right corner of the last selected cell, (1, 1).
    const TPoint handle{last.Right - 2, last.Bottom - 2};
    app.MouseMove(g->Handle(), handle);
    // Checked before the drag, so missing the handle fails here and not later as wrong cell texts.
    ASSERT_EQ(g->CursorState(), 5) << "the pointer is on the fill handle";
    // Dropping on row 4 stretches the selection from rows 0-1 to rows 0-4, and the step 2 - 1 = 1
    // gives 3, 4 and 5 for the new rows.
    app.Drag(g->Handle(), handle, Centre(g->CellRect(1, 4)), 6);
    app.RunUntilIdle();
    EXPECT_EQ(Column(1, 0, 4), (std::vector<String>{"1", "2", "3", "4", "5"}));
}

}  // namespace

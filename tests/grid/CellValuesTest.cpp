// Typed views of cell texts and the per-cell settings: which texts are integers and
// numbers, what a failed read leaves, and what the row colour setters keep.
#include <gtest/gtest.h>

#include "grid/VerAvur.h"
#include "grid/VerAvurHint.h"
#include "grid/VerObjControlList.h"
#include "grid/VerObjGridItem.h"
#include "grid/VerObjIntList.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Hints.h"
#include "platform/ui/controls/Panels.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/controls/StdEdit.h"
#include "tests/grid/BaseGridFixture.h"

namespace {

using CellValuesGrid = GridOnForm<TRedIzevozUvuv>;

// Thousands separated by a blank, decimals by a comma; restored afterwards.
struct CommaDecimalLocale {
    // Members are built before the constructor body runs, so this takes the settings as they stood
    // before the changes below.
    TSavedFormatSettings Saved;
    CommaDecimalLocale() {
        TFormatSettings F = GetFormatSettings();
        F.DecimalSeparator = ',';
        F.ThousandSeparator = ' ';
        F.CurrencyString = "р.";
        SetFormatSettings(F);
    }
};

}  // namespace

TEST(CellValues, IntsReadWholeIntegersAndRefuseTheRest) {
    CellValuesGrid F;
    TRedIzevozUvuv* G = F.grid;
    struct Case {
        const char* Text;
        Integer Value;
    };
    // Blank text and a lone minus read as 0, and leading blanks are skipped. The hexadecimal
    // prefixes $, 0x and x are equivalent here: 1F is 1 * 16 + 15 = 31. The lowest value is
    // written as -2147483647 - 1 because 2147483648 by itself does not fit a 32-bit int.
    for (Case C : {Case{"", 0}, Case{"-", 0}, Case{"  42", 42}, Case{"$1F", 31}, Case{"0x10", 16}, Case{"x1F", 31}, Case{"+7", 7},
                   Case{"-2147483648", -2147483647 - 1}}) {
        G->SetCells(1, 1, C.Text);
        EXPECT_EQ(G->Ints(1, 1), C.Value) << C.Text;
    }
    // A minus and a hexadecimal prefix are each accepted above, but not together. 2147483648 is
    // one more than the largest 32-bit integer, so it has to be refused rather than wrapped round
    // to a negative number.
    for (const char* Bad : {"4 2", "42abc", "-$10", "-0x10", "2147483648", "1,5"}) {
        G->SetCells(1, 1, Bad);
        // Catching by hand lets the message be compared as well as the type. ADD_FAILURE records a
        // text that was wrongly accepted and lets the loop go on to the next one.
        try {
            G->Ints(1, 1);
            ADD_FAILURE() << Bad << " read as an integer";
        } catch (const EVerAvurError& E) {
            EXPECT_EQ(E.Message(), "Cell does not contain integer value");
        }
        EXPECT_EQ(G->Cells(1, 1), Bad);
    }
    G->SetInts(2, 2, -17);
    EXPECT_EQ(G->Cells(2, 2), "-17");
}

TEST(CellValues, FloatsReadOnlyTextsThatAreOneNumber) {
    // Declared before the grid, so it is destroyed after it: the comma settings hold for the
    // grid's whole life.
    CommaDecimalLocale Locale;
    CellValuesGrid F;
    TRedIzevozUvuv* G = F.grid;
    struct Case {
        const char* Text;
        double Value;
    };
    // Brackets make the number negative, the currency string in front is dropped, and the
    // thousands blank is skipped. An exponent may follow a decimal comma: 1,5E3 is 1.5 * 1000 =
    // 1500.
    for (Case C : {Case{"", 0}, Case{"-", 0}, Case{"1 234,5", 1234.5}, Case{"(12,5)", -12.5}, Case{" -3 ", -3},
                   Case{"р.7,25", 7.25}, Case{"1,5E3", 1500}}) {
        G->SetCells(1, 1, C.Text);
        EXPECT_DOUBLE_EQ(G->Floats(1, 1), C.Value) << C.Text;
    }
    for (const char* Bad : {"abc", "12abc", "1.2.3", "1,2,3", "(", "--5", "e5"}) {
        G->SetCells(1, 1, Bad);
        try {
            G->Floats(1, 1);
            ADD_FAILURE() << Bad << " read as a number";
        } catch (const EVerAvurError& E) {
            EXPECT_EQ(E.Message(), "Cell does not contain a float value");
        }
        EXPECT_EQ(G->Cells(1, 1), Bad);
    }
    // The number is stored as text with two decimals, so what reads back is 0.33 and the rest of
    // the third is lost.
    G->SetFloats(2, 2, 1.0 / 3.0);
    EXPECT_EQ(G->Cells(2, 2), "0,33");
    EXPECT_DOUBLE_EQ(G->Floats(2, 2), 0.33);
}

TEST(CellValues, CellSettingsReadDefaultsWithoutMakingRecords) {
    CellValuesGrid F;
    TRedIzevozUvuv* G = F.grid;
    EXPECT_EQ(G->Colors(2, 2), TColor(0x1FFFFFFF));
    EXPECT_EQ(G->FontSizes(2, 2), 0);
    EXPECT_EQ(G->Alignments(2, 2), taLeftJustify);
    EXPECT_FALSE(G->HasCellProperties(2, 2));
    // Unlike the getters above, this read makes the cell's record, as the checks on either side of
    // it show. It has to come after the check that no record exists.
    EXPECT_FALSE(G->ReadOnly(2, 2));
    EXPECT_TRUE(G->HasCellProperties(2, 2));
    EXPECT_EQ(G->Colors(2, 2), clNone);

    // The setter accepts the text but changes nothing: the version reads the same afterwards.
    G->SetVersion("9.9.9.9");
    EXPECT_EQ(G->Version(), "1.4.2.0");
}

TEST(CellValues, ClearingARowColourKeepsEveryOtherCellSetting) {
    CellValuesGrid F;
    TRedIzevozUvuv* G = F.grid;
    // Arguments run column first, then row. Two cells of row 3 get a setting besides the colour,
    // so their records must outlive the clearing, while column 4 holds the colour alone.
    G->AddCheckBox(2, 3, true, false);
    G->SetFontSizes(3, 3, 14);
    G->SetRowColor(3, clRed);
    for (int C = 1; C < G->ColCount(); ++C) EXPECT_EQ(G->Colors(C, 3), clRed) << C;
    EXPECT_EQ(G->Colors(0, 3), clNone);  // the fixed column stays

    G->SetRowColor(3, clNone);
    for (int C = 0; C < G->ColCount(); ++C) EXPECT_EQ(G->Colors(C, 3), clNone) << C;
    // Starts as false, so a true afterwards can only have come from the call.
    bool State = false;
    EXPECT_TRUE(G->GetCheckBoxState(2, 3, State));
    EXPECT_TRUE(State);
    EXPECT_EQ(G->FontSizes(3, 3), 14);
    EXPECT_FALSE(G->HasCellProperties(4, 3));  // a record with nothing left goes
}

TEST(CellValues, CtrlValWritesOnlyWhenTheControlExists) {
    CellValuesGrid F;
    TRedIzevozUvuv* G = F.grid;
    const String Text = "<CONTROL TYPE=\"EDIT\" ID=\"n\" WIDTH=\"30\" VALUE=\"1\">";
    G->SetCells(1, 1, Text);
    G->SetCtrlVal(1, 1, "other", "2");
    EXPECT_EQ(G->Cells(1, 1), Text);
    EXPECT_EQ(G->CtrlVal(1, 1, "other"), "");
    // The ampersand is special in markup, so this checks that a value holding one comes back as it
    // was given.
    G->SetCtrlVal(1, 1, "n", "a&b");
    EXPECT_EQ(G->CtrlVal(1, 1, "n"), "a&b");
    // The cell's text is a single control tag, so nothing is left once the markup is taken out.
    EXPECT_EQ(G->StrippedCell(1, 1), "");
}

TEST(CellValues, CellControlsSitOnTheirCellAndLeaveIt) {
    CellValuesGrid F;
    TRedIzevozUvuv* G = F.grid;
    auto* Edit = new TEdit(F.form);
    G->SetCellControls(2, 2, Edit);
    EXPECT_EQ(G->CellControls(2, 2), Edit);
    EXPECT_EQ(Edit->Parent(), G);
    const TRect R = G->CellRect(2, 2);
    // The control stops one pixel short of the cell's right and bottom edges.
    EXPECT_EQ(Edit->BoundsRect(), (TRect{R.Left, R.Top, R.Right - 1, R.Bottom - 1}));
    EXPECT_EQ(G->ControlList()->Count(), 1);
    G->SetCellControls(2, 2, Edit);  // again: still one entry
    EXPECT_EQ(G->ControlList()->Count(), 1);
    G->SetCellControls(2, 2, nullptr);
    EXPECT_EQ(G->CellControls(2, 2), nullptr);
    EXPECT_EQ(G->ControlList()->Count(), 0);
    // Asking for a control where there is none gives null and makes no record for the cell.
    EXPECT_EQ(G->CellControls(3, 3), nullptr);
    EXPECT_FALSE(G->HasCellProperties(3, 3));
}

TEST(CellValues, CurrentCellReadsTheStoredTextOfTheCursorCell) {
    CellValuesGrid F;
    TRedIzevozUvuv* G = F.grid;
    G->SetRow(2);
    G->SetCol(3);
    G->SetCurrentCell("here");
    EXPECT_EQ(G->GetGridCell(3, 2), "here");
    // The owner's display hook changes what the cell shows, not what is stored.
    G->OnGetDisplText = [](TObject*, int, int, String& Value) { Value = "shown"; };
    EXPECT_EQ(G->Cells(3, 2), "shown");
    EXPECT_EQ(G->CurrentCell(), "here");
}

// Until rows are hidden through the grid, a record put in the hidden-row store by hand
// stands for a hidden row.
TEST(CellValues, RealRowAccessReachesHiddenRowRecords) {
    CommaDecimalLocale Locale;
    CellValuesGrid F;
    TRedIzevozUvuv* G = F.grid;
    G->SetCells(1, 2, "shown");
    // Fills the grid's own row 5, so that the later checks can tell it from the stored record with
    // the same index.
    G->SetCells(1, 5, "in the store");
    EXPECT_EQ(G->GetCellsEx(1, 2), "shown");
    G->SetCellsEx(2, 2, "2,5");
    EXPECT_EQ(G->Cells(2, 2), "2,5");
    EXPECT_DOUBLE_EQ(G->AllFloats(2, 2), 2.5);
    EXPECT_FALSE(G->IsHiddenRow(5));

    // The index set on the record is what ties it to real row 5. Until it is there, IsHiddenRow(5)
    // is false.
    auto* Record = static_cast<TGridItem*>(G->HiddenRowStore()->Add());
    Record->SetIdx(5);
    TObject Plain;
    Record->Items()->Add("a");
    Record->Items()->AddObject("1 234,5", &Plain);
    ASSERT_TRUE(G->IsHiddenRow(5));
    EXPECT_EQ(G->HiddenRow(5), Record->Items());
    EXPECT_EQ(G->HiddenRow(4), nullptr);
    EXPECT_EQ(G->GetCellsEx(0, 5), "a");
    EXPECT_EQ(G->GetCellsEx(4, 5), "");  // past the record's texts
    EXPECT_DOUBLE_EQ(G->AllFloats(1, 5), 1234.5);
    EXPECT_EQ(G->GetObjectsEx(1, 5), &Plain);  // an entry that is no cell record, as it is

    // The record has entries for columns 0 and 1 only. Writing column 3 extends it to four, with
    // column 2 filled in between.
    G->SetAllFloats(3, 5, 0.5);
    EXPECT_EQ(Record->Items()->Count(), 4);
    EXPECT_EQ(G->GetCellsEx(3, 5), "0,50");
    EXPECT_EQ(G->Cells(1, 5), "in the store");  // the store's row 5 is another row
    G->SetCellsEx(0, 5, "abc");
    EXPECT_THROW(G->AllFloats(0, 5), EVerAvurError);
    EXPECT_EQ(G->GetCellsEx(0, 5), "abc");

    TObject Mine;
    // Column 0 has no cell record yet, so the setter makes one in the entry and puts the object
    // inside it. GetObjectsEx then looks through the record and returns the object itself.
    G->SetObjectsEx(0, 5, &Mine);
    EXPECT_EQ(G->GetObjectsEx(0, 5), &Mine);
    auto* Made = dynamic_cast<TCellProperties*>(Record->Items()->Objects(0));
    ASSERT_NE(Made, nullptr);
    EXPECT_EQ(Made->CellObject(), &Mine);
    EXPECT_FALSE(G->HasCellProperties(0, 5));
    delete Made;  // the record's cell records are the hiding code's to free
}

TEST(CellValues, UnsortedRowsFollowTheSortIndexList) {
    CellValuesGrid F;
    TRedIzevozUvuv* G = F.grid;
    // Each cell holds its own row number, so a text read back names the row it came from.
    for (int r = 0; r < G->RowCount(); ++r) G->SetCells(1, r, IntToStr(r));
    // An empty list changes no row.
    EXPECT_EQ(G->SortedRowIndex(3), 3);
    EXPECT_EQ(G->UnSortedRowIndex(3), 3);
    EXPECT_EQ(G->UnSortedCell(1, 3), "3");

    TSortIndexList* List = G->SortIndexes();
    // SortedRowIndex reads the entry at a position, and UnSortedRowIndex finds the position of an
    // entry: 2 stands at position 1, so UnSortedCell(1, 2) reads row 1.
    for (Integer Entry : {4, 2, 6}) List->Add(Entry);
    EXPECT_EQ(G->SortedRowIndex(0), 4);
    EXPECT_EQ(G->SortedRowIndex(2), 6);
    EXPECT_EQ(G->SortedRowIndex(5), 5);
    EXPECT_EQ(G->UnSortedRowIndex(2), 1);
    EXPECT_EQ(G->UnSortedRowIndex(7), 3);  // absent: the list's length
    EXPECT_EQ(G->UnSortedCell(1, 2), "1");
    EXPECT_EQ(G->UnSortedCell(1, 3), "3");
    EXPECT_EQ(G->UnSortedCell(1, 5), "5");  // the list is shorter than 5
    G->SetUnSortedCell(1, 2, "x");
    EXPECT_EQ(G->Cells(1, 1), "x");
    // Row 6 is in the list, at position 2, but the length test comes first: 6 is not below 3, so
    // the write goes to row 6 and not to row 2.
    G->SetUnSortedCell(1, 6, "y");  // past the list's length: the row itself
    EXPECT_EQ(G->Cells(1, 6), "y");
}

TEST(CellValues, MarkupHintsServeTheWholeApplication) {
    CellValuesGrid F;
    auto* Panel = new TPanel(F.form);
    Panel->SetParent(F.form);
    Panel->SetBounds(0, 230, 100, 40);
    F.form->SetClientHeight(280);
    Panel->SetHint("tip");
    Panel->SetShowHint(true);
    // Rests the pointer on the form until the earlier hint has gone, then moves it onto the panel
    // and waits just past the hint pause. Without the first half, a window left from the previous
    // call could be taken for the new one.
    auto Shown = [&](int X) {
        F.app.MouseMove(F.form->Handle(), {300, 100});
        F.app.Advance(HintTimes().HidePause);
        F.app.MouseMove(Panel->Handle(), {X, 5});
        F.app.Advance(HintTimes().Pause + 10);
        return ShownHintWindow();
    };
    // The switch is set on the grid, yet the hint belongs to a panel beside it, which shows that
    // the hint window's class changes for other controls too.
    F.grid->SetUseHTMLHints(true);
    ASSERT_NE(Shown(5), nullptr);
    EXPECT_NE(dynamic_cast<THTMLHintWindow*>(ShownHintWindow()), nullptr);
    F.grid->SetUseHTMLHints(false);
    ASSERT_NE(Shown(6), nullptr);
    EXPECT_EQ(dynamic_cast<THTMLHintWindow*>(ShownHintWindow()), nullptr);

    // A missing lookup list leaves the grid's as it was.
    TStringList Items;
    Items.Add("one");
    F.grid->SetLookupItems(&Items);
    EXPECT_NO_THROW(F.grid->SetLookupItems(nullptr));
    EXPECT_EQ(F.grid->LookupItems()->Count(), 1);
}

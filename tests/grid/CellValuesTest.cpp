// Typed views of cell texts and the per-cell settings: which texts are integers and
// numbers, what a failed read leaves, and what the row colour setters keep.
#include <gtest/gtest.h>

#include "grid/VerAvur.h"
#include "grid/VerObjControlList.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/controls/StdEdit.h"
#include "tests/grid/BaseGridFixture.h"

namespace {

using CellValuesGrid = GridOnForm<TRedIzevozUvuv>;

// Thousands separated by a blank, decimals by a comma; restored afterwards.
struct CommaDecimalLocale {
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
    for (Case C : {Case{"", 0}, Case{"-", 0}, Case{"  42", 42}, Case{"$1F", 31}, Case{"0x10", 16}, Case{"x1F", 31}, Case{"+7", 7},
                   Case{"-2147483648", -2147483647 - 1}}) {
        G->SetCells(1, 1, C.Text);
        EXPECT_EQ(G->Ints(1, 1), C.Value) << C.Text;
    }
    for (const char* Bad : {"4 2", "42abc", "-$10", "-0x10", "2147483648", "1,5"}) {
        G->SetCells(1, 1, Bad);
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
    CommaDecimalLocale Locale;
    CellValuesGrid F;
    TRedIzevozUvuv* G = F.grid;
    struct Case {
        const char* Text;
        double Value;
    };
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
    EXPECT_FALSE(G->ReadOnly(2, 2));
    EXPECT_TRUE(G->HasCellProperties(2, 2));
    EXPECT_EQ(G->Colors(2, 2), clNone);

    G->SetVersion("9.9.9.9");
    EXPECT_EQ(G->Version(), "1.4.2.0");
}

TEST(CellValues, ClearingARowColourKeepsEveryOtherCellSetting) {
    CellValuesGrid F;
    TRedIzevozUvuv* G = F.grid;
    G->AddCheckBox(2, 3, true, false);
    G->SetFontSizes(3, 3, 14);
    G->SetRowColor(3, clRed);
    for (int C = 1; C < G->ColCount(); ++C) EXPECT_EQ(G->Colors(C, 3), clRed) << C;
    EXPECT_EQ(G->Colors(0, 3), clNone);  // the fixed column stays

    G->SetRowColor(3, clNone);
    for (int C = 0; C < G->ColCount(); ++C) EXPECT_EQ(G->Colors(C, 3), clNone) << C;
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
    G->SetCtrlVal(1, 1, "n", "a&b");
    EXPECT_EQ(G->CtrlVal(1, 1, "n"), "a&b");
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
    EXPECT_EQ(Edit->BoundsRect(), (TRect{R.Left, R.Top, R.Right - 1, R.Bottom - 1}));
    EXPECT_EQ(G->ControlList()->Count(), 1);
    G->SetCellControls(2, 2, Edit);  // again: still one entry
    EXPECT_EQ(G->ControlList()->Count(), 1);
    G->SetCellControls(2, 2, nullptr);
    EXPECT_EQ(G->CellControls(2, 2), nullptr);
    EXPECT_EQ(G->ControlList()->Count(), 0);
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

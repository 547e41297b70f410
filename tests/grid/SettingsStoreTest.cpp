// Column widths, column order and print settings kept between runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "grid/VerAvur.h"
#include "grid/VerObjColumnSize.h"
#include "grid/VerObjIntList.h"
#include "grid/VerObjPrintSettings.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/Forms.h"
#include "tests/support/HeadlessApp.h"

namespace {

// Needs PROGRAM_DIR in the environment, since a std::string cannot be built from the null pointer
// getenv returns for a missing variable.
String StorePath(const std::string& Name) { return std::string(std::getenv("PROGRAM_DIR")) + "/" + Name; }

struct SettingsStoreTest : ::testing::Test {
    HeadlessApp app;
    // Must stay declared after app, which creates it: members are initialised in the order of
    // their declaration.
    TForm* form = app.CreateForm<TForm>();

    // Gives a grid with four columns that has no parent yet, so a test decides when its window is
    // made. The tests delete the grid themselves.
    TRedIzevozUvuv* MakeGrid(TColumnSizeLocation Where, const String& Key) {
        auto* grid = new TRedIzevozUvuv(form);
        grid->ColumnSize()->SetKey(Key);
        grid->ColumnSize()->SetSection("Columns");
        grid->ColumnSize()->SetLocation(Where);
        grid->ColumnSize()->SetSave(true);
        grid->SetColCount(4);
        return grid;
    }
};

TEST_F(SettingsStoreTest, WidthsAreSavedWhenTheGridGoesAndRestoredWhenItsWindowIsMade) {
    for (TColumnSizeLocation where : {clIniFile, clRegistry}) {
        SCOPED_TRACE(int(where));
        String key = where == clIniFile ? StorePath("widths.ini") : String("Software\\Test\\GridWidths");
        TRedIzevozUvuv* grid = MakeGrid(where, key);
        for (int c = 0; c < 4; ++c) grid->SetColWidths(c, 20 + 10 * c);
        // No save is called: the deletion itself writes the widths 20, 30, 40 and 50, so Col3 must
        // read 50.
        delete grid;
        if (where == clIniFile) {
            TIniFile ini(key);
            EXPECT_EQ(ini.ReadInteger("Columns", "Col3", 0), 50);
        }
        // The second grid is given no widths by hand, so matching ones can come only from the
        // store, once the form is shown.
        grid = MakeGrid(where, key);
        grid->SetParent(form);
        form->Show();
        app.RunUntilIdle();
        for (int c = 0; c < 4; ++c) EXPECT_EQ(grid->ColWidths(c), 20 + 10 * c);
        // Keeps this deletion from writing the widths again.
        grid->ColumnSize()->SetSave(false);
        delete grid;
    }
}

TEST_F(SettingsStoreTest, AStoredColumnOrderIsShownAndADamagedOneIgnored) {
    String key = StorePath("order.ini");
    struct Case {
        const char* stored;  // Pos0, Pos1, Pos2; empty: none stored
        const char* shown;
        const char* list;
    } cases[] = {
        {"2,0,1", "Gamma,Alpha,Beta", "2,0,1"},
        {"", "Alpha,Beta,Gamma", ""},
        {"2,2,1", "Alpha,Beta,Gamma", ""},
        {"0,1", "Alpha,Beta,Gamma", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        {
            TIniFile ini(key);
            // Clears the keys of the case before; otherwise the empty case would still find 2,0,1.
            ini.EraseSection("Columns");
            TIntList values(0, 0);
            values.SetStrValue(c.stored);
            for (int i = 0; i < values.Count(); ++i) ini.WriteInteger("Columns", "Pos" + IntToStr(i), values[i]);
            ini.UpdateFile();
        }
        auto* grid = MakeGrid(clIniFile, key);
        grid->ColumnSize()->SetSave(false);
        grid->SetFixedCols(0);
        grid->SetColCount(3);
        grid->SetCells(0, 0, "Alpha");
        grid->SetCells(1, 0, "Beta");
        grid->SetCells(2, 0, "Gamma");
        // Called directly, as this grid never gets a window.
        grid->LoadColPositions();
        EXPECT_EQ(grid->Cells(0, 0) + "," + grid->Cells(1, 0) + "," + grid->Cells(2, 0), c.shown);
        EXPECT_EQ(grid->ColumnOrder()->GetStrValue(), c.list);
        delete grid;
    }
}

TEST_F(SettingsStoreTest, PrintSettingsRoundTripAndDamagedValuesFallBack) {
    String key = StorePath("print.ini");
    auto* grid = new TRedIzevozUvuv(form);
    TPrintSettings* p = grid->PrintSettings();
    p->SetCentered(false);
    p->SetBorders(TPrintBorders(3));
    p->TitleLines()->SetText("Report\r\nPage");
    p->Font()->SetStyle(TFontStyles{}.include(fsItalic));
    grid->SavePrintSettings(key, "Print");
    TIniFile(key).ReadString("Print", "TitleLines", "");
    // An ini value takes up one line, so the line break is stored as a backslash and an n, and
    // turned back into two lines on loading.
    EXPECT_EQ(TIniFile(key).ReadString("Print", "TitleLines", ""), "Report\\nPage");

    // Both values are changed in memory, so the checks after loading show what the file brought
    // back.
    p->SetCentered(true);
    p->TitleLines()->Clear();
    grid->LoadPrintSettings(key, "Print");
    EXPECT_FALSE(p->Centered());
    EXPECT_EQ(int(p->Borders()), 3);
    ASSERT_EQ(p->TitleLines()->Count(), 2);
    EXPECT_EQ((*p->TitleLines())[0], "Report");
    EXPECT_EQ((*p->TitleLines())[1], "Page");

    {
        TIniFile ini(key);
        // With its key gone, Centered must come back true although it is false at this point: a
        // missing value does not leave the current one.
        ini.DeleteKey("Print", "Centered");
        ini.WriteInteger("Print", "Borders", 9);
        ini.WriteInteger("Print", "Date", 9);
        // Read as bits: 3 is 1 + 2, bold and italic.
        ini.WriteInteger("Print", "FontStyle", 3);
        ini.UpdateFile();
    }
    // Underline must be gone after loading, which shows that the stored styles replace the current
    // set and are not added to it.
    p->Font()->SetStyle(TFontStyles{}.include(fsUnderline));
    grid->LoadPrintSettings(key, "Print");
    EXPECT_TRUE(p->Centered());
    EXPECT_EQ(int(p->Borders()), 3);
    EXPECT_EQ(p->Date(), ppNone);
    EXPECT_EQ(p->Font()->Style(), TFontStyles{}.include(fsBold).include(fsItalic));
    delete grid;
}

}  // namespace

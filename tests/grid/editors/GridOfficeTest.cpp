// The grid's cells in workbooks and documents, read back by the grid and by independent
// readers of the formats.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "grid/VerAvur.h"
#include "grid/editors/VerAvurOffice.h"
#include "platform/ole/ComObj.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Forms.h"
#include "tests/platform/ole/OfficeTestSupport.h"
#include "tests/support/HeadlessApp.h"

namespace {

TEST(GridOffice, ColumnLettersReachTheLastColumnOfAWorksheet) {
    const std::pair<int, const char*> cases[] = {{1, "A"},     {26, "Z"},     {27, "AA"},    {52, "AZ"},   {53, "BA"},
                                                 {702, "ZZ"},  {703, "AAA"},  {2953, "DIO"}, {16384, "XFD"}};
    for (auto [n, letters] : cases) EXPECT_EQ(XLSColumnLetters(n), letters) << n;
}

struct GridOfficeTest : ::testing::Test {
    HeadlessApp app;
    TForm* form = app.CreateForm<TForm>();
    TRedIzevozUvuv* grid = new TRedIzevozUvuv(form);
    String folder = OfficeFolder();
};

TEST_F(GridOfficeTest, TheNormalCellsGoToAWorkbookTheClientFindsAndComeBack) {
    grid->SetExportFixedCells(false);
    grid->SetColCount(3);
    grid->SetRowCount(4);
    grid->SetCells(0, 1, "fixed");
    grid->SetCells(1, 1, "a\r\nb");
    grid->SetCells(2, 3, "Ярен");
    int loaded = 0;
    SaveToXLS(*grid, folder + "/table", true);
    String found = FileExists(folder + "/table.XLS") ? folder + "/table.XLS" : folder + "/table.XLSX";
    ASSERT_TRUE(FileExists(found));
    EXPECT_EQ(std::system(("unzip -tq " + Quoted(found) + " >/dev/null").c_str()), 0);
    const std::string script = Utf8(u8R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
print(ws.calculate_dimension(), repr(ws['A1'].value), repr(ws['B3'].value))
)");
    EXPECT_EQ(RunPython(folder, script, Quoted(found)), Utf8(u8"A1:B3 'a\\nb' 'Ярен'\n"));

    std::unique_ptr<TRedIzevozUvuv> other(new TRedIzevozUvuv(form));
    other->SetExportFixedCells(false);
    LoadFromXLS(*other, found);
    EXPECT_EQ(other->ColCount(), 3);
    EXPECT_EQ(other->RowCount(), 4);
    EXPECT_EQ(other->Cells(1, 1), "a\nb");
    EXPECT_EQ(other->Cells(2, 3), "Ярен");

    other->OnCellsChanged = [&](TObject*, TRect) { ++loaded; };
    try {
        LoadFromXLSSheet(*other, found, "Data");
        ADD_FAILURE() << "no error";
    } catch (const EVerAvurError& e) {
        EXPECT_EQ(e.Message(), "Excel worksheet Data not found");
    }
    EXPECT_EQ(loaded, 1);
    std::unique_ptr<TStringList> sheets(GetXLSSheets(found));
    EXPECT_EQ(sheets->Count(), 1);
}

// The client's table for 246 transmitters: a time column and twelve columns a device.
// Every column is written, its numbers as numbers, and the workbook reads back the same.
TEST_F(GridOfficeTest, TheClientsTableOf246DevicesIsWrittenToTheLastColumn) {
    TSavedFormatSettings saved;
    SetFormatSettings(RussianFormatSettings());
    const int cols = 1 + 246 * 12, rows = 1 + 20;
    grid->SetExportFixedCells(true);
    grid->SetColCount(cols);
    grid->SetRowCount(rows);
    for (int c = 1; c < cols; ++c) grid->SetCells(c, 0, "Прибор " + IntToStr((c - 1) / 12 + 2) + " к" + IntToStr((c - 1) % 12));
    for (int r = 1; r < rows; ++r) {
        grid->SetCells(0, r, "13.12.2026 3:" + IntToStr(10 + r) + ":00");
        for (int c = 1; c < cols; ++c) grid->SetCells(c, r, IntToStr(c) + "," + IntToStr(r % 9 + 1));
    }
    grid->SetCells(cols - 1, rows - 1, "нет связи");
    const String file = folder + "/client.xlsx";
    SaveToXLS(*grid, file, true);
    std::unique_ptr<TRedIzevozUvuv> other(new TRedIzevozUvuv(form));
    other->SetExportFixedCells(true);
    LoadFromXLS(*other, file);
    ASSERT_EQ(other->ColCount(), cols);
    ASSERT_EQ(other->RowCount(), rows);
    int differing = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) differing += other->Cells(c, r) != grid->Cells(c, r);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(other->Cells(cols - 1, 1), "2952,2");
    EXPECT_EQ(other->Cells(0, 1), "13.12.2026 3:11:00");

    // An independent reader finds every row with its 2,953 columns, the numbers of the
    // last column as numbers and its texts as texts.
    if (const std::string missing = PythonModuleMissing("openpyxl"); !missing.empty())
        GTEST_SKIP() << "The workbook is not checked by an independent reader: " << missing;
    const std::string script = Utf8(u8R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1], read_only=True).worksheets[0]
rows = list(ws.iter_rows(values_only=True))
last = [r[-1] for r in rows]
print(len(rows), len(rows[0]), rows[1][0], last[0], last[1:3], last[-1])
print(all(abs(r[2952] - (2952 + (i % 9 + 1) / 10)) < 1e-9 for i, r in enumerate(rows[1:-1], 1)))
)");
    EXPECT_EQ(RunPython(folder, script, Quoted(file)),
              Utf8(u8"21 2953 2026-12-13 03:11:00 Прибор 247 к11 [2952.2, 2952.3] нет связи\nTrue\n"));
}

// A table larger than a worksheet is refused with the limit named, and an earlier file of
// that name is left as it was.
TEST_F(GridOfficeTest, ATableLargerThanAWorksheetIsRefusedBeforeAnythingIsWritten) {
    const String file = folder + "/big.xlsx";
    WriteBytesForTest(file, "earlier");
    grid->SetExportFixedCells(true);
    grid->SetColCount(16385);
    grid->SetRowCount(2);
    grid->SetCells(16384, 1, "x");
    try {
        SaveToXLS(*grid, file, true);
        ADD_FAILURE() << "no error";
    } catch (const EVerAvurError& e) {
        EXPECT_EQ(e.Message(), "The table has 16385 columns; a worksheet holds at most 16384");
    }
    grid->SetColCount(1);
    grid->SetRowCount(1048577);
    try {
        SaveToXLS(*grid, file, true);
        ADD_FAILURE() << "no error";
    } catch (const EVerAvurError& e) {
        EXPECT_EQ(e.Message(), "The table has 1048577 rows; a worksheet holds at most 1048576");
    }
    std::ifstream in(NativeFileName(file));
    std::string text;
    in >> text;
    EXPECT_EQ(text, "earlier");
}

TEST_F(GridOfficeTest, AWorkbookThatCannotBeWrittenIsReported) {
    grid->SetColCount(2);
    grid->SetRowCount(2);
    EXPECT_THROW(SaveToXLS(*grid, folder + "/no-such-dir/table", true), EVerAvurError);
}

TEST_F(GridOfficeTest, TheDocumentHoldsEveryCellInATableWithItsAlignment) {
    grid->SetColCount(2);
    grid->SetRowCount(3);
    grid->SetCells(0, 0, "Адрес");
    grid->SetCells(1, 0, "Имя");
    grid->SetCells(0, 1, "40001");
    grid->SetCells(1, 2, "x");
    grid->SetColWidths(0, 50);
    grid->SetColWidths(1, 150);
    grid->OnGetAlignment = [](TObject*, int ARow, int ACol, TAlignment& HA, TVAlignment&) {
        if (ACol == 0 && ARow > 0) HA = taRightJustify;
    };
    String file = folder + "/ModbusServerMap.doc";
    SaveToDOC(*grid, file, true);
    ASSERT_TRUE(FileExists(file));
    EXPECT_EQ(std::system(("unzip -tq " + Quoted(file) + " >/dev/null").c_str()), 0);
    const std::string script = Utf8(u8R"(
import sys, docx
t = docx.Document(sys.argv[1]).tables[0]
print(len(t.rows), len(t.columns), [[c.text for c in r.cells] for r in t.rows], t.cell(1, 0).paragraphs[0].alignment)
print([c.width // 635 for c in t.columns], [c.width // 635 for c in t.rows[2].cells])
)");
    // The columns share the text's width (9,355 twips) as the grid's share the grid's: 1 to 3.
    EXPECT_EQ(RunPython(folder, script, Quoted(file)),
              Utf8(u8"3 2 [['Адрес', 'Имя'], ['40001', ''], ['', 'x']] RIGHT (2)\n[2338, 7016] [2338, 7016]\n"));
}

// A table of a real Access database: the field names in the last fixed row, a record a
// row, the fixed column left as it was.
TEST_F(GridOfficeTest, ADatabaseTableLoadsWithItsFieldNamesAsTheHeader) {
    const String database = DATABASE_TEST_DATA "/fruit.mdb";
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    grid->SetCells(0, 5, "kept");
    LoadFromMDBTable(*grid, database, "Fruit");
    EXPECT_EQ(grid->ColCount(), 12);
    EXPECT_EQ(grid->RowCount(), 38);
    EXPECT_EQ(grid->Cells(1, 0), "Fruit");
    EXPECT_EQ(grid->Cells(6, 0), "Vit A");
    EXPECT_EQ(grid->Cells(1, 1), "Apple");
    EXPECT_EQ(grid->Cells(6, 2), "420");
    EXPECT_EQ(grid->Cells(1, 37), "Tomato");
    EXPECT_EQ(grid->Cells(0, 5), "kept");

    std::unique_ptr<TRedIzevozUvuv> other(new TRedIzevozUvuv(form));
    other->SetFixedRows(0);
    other->SetFixedCols(0);
    LoadFromMDBSQL(*other, database, "SELECT fruit FROM [Muffin/Bread]");
    EXPECT_EQ(other->ColCount(), 1);
    EXPECT_EQ(other->RowCount(), 13);
    EXPECT_EQ(other->Cells(0, 0), "Banana");

    // A database error reaches the caller as the platform's OLE error.
    EXPECT_THROW(LoadFromMDBSQL(*other, folder + "/missing.mdb", "SELECT * FROM Fruit"), EOleException);
}

}  // namespace

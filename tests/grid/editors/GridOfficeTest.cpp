// The grid's cells in workbooks and documents, read back by the grid and by independent
// readers of the formats.
#include <gtest/gtest.h>

#include <memory>

#include "grid/VerAvur.h"
#include "grid/editors/VerAvurOffice.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Forms.h"
#include "tests/platform/ole/OfficeTestSupport.h"
#include "tests/support/HeadlessApp.h"

namespace {

TEST(GridOffice, ColumnLettersReachTwoLetters) {
    const std::pair<int, const char*> cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}};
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
)");
    EXPECT_EQ(RunPython(folder, script, Quoted(file)),
              Utf8(u8"3 2 [['Адрес', 'Имя'], ['40001', ''], ['', 'x']] RIGHT (2)\n"));
}

}  // namespace

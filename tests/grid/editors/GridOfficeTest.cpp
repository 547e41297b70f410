// The grid's cells in workbooks and documents, read back by the grid and by independent
// readers of the formats.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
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
#include "tests/support/RequireTool.h"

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
    REQUIRE_PRESENT(PythonModuleMissing("openpyxl"));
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

// What a workbook holds for each kind of cell text, byte for byte as the sheet's XML
// carries it: numbers and moments with the formats that show them as the grid does,
// texts as texts (markup stripped, CR LF as a line feed, check boxes as their texts), in
// a table long enough to go to the sheet in several blocks of rows.
TEST_F(GridOfficeTest, EveryKindOfCellReachesTheSheetAsItWasWritten) {
    TSavedFormatSettings saved;
    SetFormatSettings(RussianFormatSettings());
    const char* kinds[][4] = {
        {"Время", "Прибор 2 к0", "<b>жирный</b>", "a_x0041_b"},
        {"13.12.2026 3:45:00", "46,3", "-0,25", "007"},
        {"13.12.2026", "12", "46,30", "1 234,5"},
        {"3:45:00", "3:45", "1,5E3", ""},
        {"13.12.2026 3:45", "<i>5,5</i>", "строка\r\nвторая", "нет связи"},
        {"123456789012345", "1234567890123456", "0,000001", "\x01z"},
    };
    const int rows = 40000;
    grid->SetExportFixedCells(true);
    grid->SetColCount(4);
    grid->SetRowCount(rows);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c) grid->SetCells(c, r, kinds[r][c]);
    grid->AddCheckBox(3, 3, true, false);
    for (int r = 6; r < rows; ++r) {
        grid->SetCells(0, r, IntToStr(r));
        grid->SetCells(1, r, IntToStr(r % 1000) + (r % 7 == 0 ? String() : "," + IntToStr(r % 7)));
        grid->SetCells(3, r, "x" + IntToStr(r));
    }
    const String file = folder + "/kinds.xlsx";
    SaveToXLS(*grid, file, true);
    auto part = [&](const char* Name) {
        std::string out;
        if (FILE* p = popen(("unzip -p " + Quoted(file) + " " + Name).c_str(), "r")) {
            char buf[65536];
            for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
            pclose(p);
        }
        return out;
    };
    const std::string sheet = part("xl/worksheets/sheet1.xml"), styles = part("xl/styles.xml");
    const size_t first = sheet.find("<row r=\"1\""), seventh = sheet.find("<row r=\"7\"");
    ASSERT_NE(seventh, std::string::npos);
    EXPECT_EQ(sheet.substr(first, seventh - first), Utf8(u8R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Время</t></is></c><c r="B1" t="inlineStr"><is><t>Прибор 2 к0</t></is></c><c r="C1" t="inlineStr"><is><t>&lt;b&gt;жирный&lt;/b&gt;</t></is></c><c r="D1" t="inlineStr"><is><t>a_x005F_x0041_b</t></is></c></row>)"
                                  u8R"(<row r="2"><c r="A2" s="1"><v>46369.15625</v></c><c r="B2" s="2"><v>46.3</v></c><c r="C2" s="3"><v>-0.25</v></c><c r="D2" t="inlineStr"><is><t>007</t></is></c></row>)"
                                  u8R"(<row r="3"><c r="A3" s="4"><v>46369</v></c><c r="B3" s="5"><v>12</v></c><c r="C3" s="3"><v>46.3</v></c><c r="D3" t="inlineStr"><is><t>1 234,5</t></is></c></row>)"
                                  u8R"(<row r="4"><c r="A4" s="6"><v>0.15625</v></c><c r="B4" s="7"><v>0.15625</v></c><c r="C4" t="inlineStr"><is><t>1,5E3</t></is></c><c r="D4" t="inlineStr"><is><t>Y</t></is></c></row>)"
                                  u8R"(<row r="5"><c r="A5" s="8"><v>46369.15625</v></c><c r="B5" t="inlineStr"><is><t>&lt;i&gt;5,5&lt;/i&gt;</t></is></c><c r="C5" s="9" t="inlineStr"><is><t>строка
вторая</t></is></c><c r="D5" t="inlineStr"><is><t>нет связи</t></is></c></row>)"
                                  u8R"(<row r="6"><c r="A6" s="5"><v>123456789012345</v></c><c r="B6" t="inlineStr"><is><t>1234567890123456</t></is></c><c r="C6" s="10"><v>1E-06</v></c><c r="D6" t="inlineStr"><is><t>_x0001_z</t></is></c></row>)"));
    const size_t formats = styles.find("<numFmts"), formatsEnd = styles.find("</numFmts>") + 10;
    ASSERT_NE(formats, std::string::npos);
    EXPECT_EQ(styles.substr(formats, formatsEnd - formats), R"(<numFmts count="9"><numFmt numFmtId="164" formatCode="dd\.mm\.yyyy h:mm:ss"/><numFmt numFmtId="165" formatCode="0.0"/>)"
              R"(<numFmt numFmtId="166" formatCode="0.00"/><numFmt numFmtId="167" formatCode="dd\.mm\.yyyy"/><numFmt numFmtId="168" formatCode="0"/>)"
              R"(<numFmt numFmtId="169" formatCode="h:mm:ss"/><numFmt numFmtId="170" formatCode="h:mm"/><numFmt numFmtId="171" formatCode="dd\.mm\.yyyy h:mm"/>)"
              R"(<numFmt numFmtId="172" formatCode="0.000000"/></numFmts>)");
    // The styles of the cells: their number formats, and wrapping for the text with a line break.
    EXPECT_NE(styles.find(R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0" applyAlignment="1"><alignment wrapText="1"/></xf>)"),
              std::string::npos);
    // Every row below, in order: its number, a number with one decimal or none, and a text.
    int differing = 0;
    size_t at = seventh;
    for (int r = 6; r < rows; ++r) {
        // The number as the workbook writes it: the double nearest the text, 16 digits.
        const std::string n = IntToStr(r + 1), text = IntToStr(r % 1000) + (r % 7 == 0 ? "" : "." + IntToStr(r % 7));
        double value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        char shown[32];
        std::snprintf(shown, sizeof shown, "%.16G", value);
        const std::string row = "<row r=\"" + n + "\"><c r=\"A" + n + "\" s=\"5\"><v>" + IntToStr(r) + "</v></c><c r=\"B" +
                                n + "\" s=\"" + (r % 7 == 0 ? "5" : "2") + "\"><v>" + shown +
                                "</v></c><c r=\"D" + n + "\" t=\"inlineStr\"><is><t>x" + IntToStr(r) + "</t></is></c></row>";
        if (sheet.compare(at, row.size(), row) == 0) at += row.size();
        else if (++differing == 1) ADD_FAILURE() << "row " << n << ": " << sheet.substr(at, row.size());
    }
    EXPECT_EQ(differing, 0);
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

// Blocks of rows a worksheet takes top to bottom are kept as compact rows (in a temporary
// file when large) instead of the cell map: whatever is written, read or saved after them
// sees the same cells the map would have held.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>

#include "platform/ole/CellAddress.h"
#include "platform/ole/ComObj.h"
#include "platform/ole/WorkbookFile.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/platform/ole/OfficeTestSupport.h"

namespace {

std::string FileBytes(const String& FileName) {
    std::ifstream in(NativeFileName(FileName), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every cell of a workbook file's first sheet as "row,column type text" lines.
std::string SheetCells(const String& FileName) {
    const TWorkbookData book = ReadWorkbook(FileBytes(FileName));
    std::string out;
    for (const auto& [key, value] : book.Sheets.at(0)->Cells)
        out += IntToStr(key.first) + "," + IntToStr(key.second) + " " + IntToStr(value.VarType()) + " " +
               (value.IsError() ? IntToStr(value.ErrorCode()) : value.AsString()) + "\n";
    return out;
}

// The open temporary files that hold rows.
int RowFiles() {
    int n = 0;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code e;
        n += std::filesystem::read_symlink(fd.path(), e).string().find("sheet-rows-") != std::string::npos;
    }
    return n;
}

Variant Block(const std::vector<Variant>& Values, int Rows) {
    const int cols = static_cast<int>(Values.size()) / Rows;
    Variant block = VarArrayCreate({0, Rows - 1, 0, cols - 1});
    for (int i = 0; i < static_cast<int>(Values.size()); ++i) block.SetElement({i / cols, i % cols}, Values[size_t(i)]);
    return block;
}

TEST(SheetRows, EveryKindOfValueReadsAndSavesAsTheCellMapKeepsIt) {
    TSavedFormatSettings saved;
    SetFormatSettings(RussianFormatSettings());
    const String folder = OfficeFolder();
    const std::vector<Variant> values = {
        String("46,3"), String("Ярен-М"), String("a\nb"), String("_x0041_"), String("007"), String(""),
        WideString(u"ω \U0001D11E"), Variant(7), Variant(Int64(1) << 40 | 1), 2.5, Variant::Date(46000.25), true,
        false, Variant::Error(xlErrDiv0), Variant(), Variant::Null(), String("13.12.2026 3:45:00"), String("\x01z"),
        String(255, 'd'), WideString(300, u'ж'), String(254, 'e'),
    };
    const int rows = 3;
    Variant block = Block(values, rows);
    const String area = "A2:" + ColumnLetters(int(values.size()) / rows) + "4";

    // The same cells twice: in the first book the rows are written top to bottom; in the
    // second a cell above them, written last, moves them into the map.
    Variant excel = CreateOleObject("excel.application");
    Variant rowsBook = excel.Call("WorkBooks").Call("Add"), mapBook = excel.Call("WorkBooks").Call("Add");
    Variant rowsSheet = rowsBook.Call("Sheets", 1), mapSheet = mapBook.Call("Sheets", 1);
    rowsSheet.Call("Range", "B1").Set("Value", "top");
    rowsSheet.Call("Range", area).Set("Value", block);
    mapSheet.Call("Range", area).Set("Value", block);
    mapSheet.Call("Range", "B1").Set("Value", "top");
    EXPECT_EQ(rowsSheet.Call("UsedRange").Call("Address").AsString(), mapSheet.Call("UsedRange").Call("Address").AsString());
    rowsBook.Call("SaveAs", folder + "/rows.xlsx");
    mapBook.Call("SaveAs", folder + "/map.xlsx");
    const std::string cells = SheetCells(folder + "/map.xlsx");
    EXPECT_EQ(SheetCells(folder + "/rows.xlsx"), cells);
    EXPECT_NE(cells.find("2,1 5 46,3\n"), std::string::npos) << cells;

    Variant a = rowsSheet.Call("Range", "A1:" + area.substr(3)).Call("Value");
    Variant b = mapSheet.Call("Range", "A1:" + area.substr(3)).Call("Value");
    for (int r = 1; r <= a.HighBound(1); ++r)
        for (int c = 1; c <= a.HighBound(2); ++c) {
            const Variant &x = a.Element({r, c}), &y = b.Element({r, c});
            ASSERT_EQ(x.VarType(), y.VarType()) << r << "," << c;
            if (x.IsError()) EXPECT_EQ(x.ErrorCode(), y.ErrorCode());
            else EXPECT_EQ(x.AsWideString(), y.AsWideString()) << r << "," << c;
        }
    EXPECT_EQ(a.Element({2, 1}).VarType(), varOleStr);   // a text kept as the map keeps texts
    excel.Call("Quit");
}

// Writes above, among and below the rows written through, clearing some of them: the
// sheet and its file hold what was written last, every row in place.
TEST(SheetRows, WritesAmongAndAboveTheRowsKeepEveryCell) {
    const String folder = OfficeFolder();
    Variant excel = CreateOleObject("excel.application");
    Variant book = excel.Call("WorkBooks").Call("Add");
    Variant sheet = book.Call("Sheets", 1);
    auto put = [&](const char* Area, const std::vector<Variant>& Values, int Rows) {
        sheet.Call("Range", Area).Set("Value", Block(Values, Rows));
    };
    put("B5:C6", {"a", "b", "c", "d"}, 2);
    put("A8:C8", {"e", "f", "g"}, 1);          // below: written through as well
    EXPECT_EQ(sheet.Call("UsedRange").Call("Address").AsString(), "$A$5:$C$8");
    put("D2:D2", {"above"}, 1);                // above the rows
    put("A10:B10", {"h", "i"}, 1);             // below, with cells in the map above it
    put("C5:C6", {Variant(), "changed"}, 2);   // among them, one cleared
    book.Call("SaveAs", folder + "/mixed.xlsx");
    const char* expected = "2,4 8 above\n5,2 8 a\n6,2 8 c\n6,3 8 changed\n8,1 8 e\n8,2 8 f\n8,3 8 g\n10,1 8 h\n10,2 8 i\n";
    EXPECT_EQ(SheetCells(folder + "/mixed.xlsx"), expected);
    EXPECT_EQ(sheet.Call("UsedRange").Call("Address").AsString(), "$A$2:$D$10");
    EXPECT_EQ(sheet.Call("Range", "C6").Call("Value").AsString(), "changed");

    // A value no cell can hold refuses the whole block, before or among the rows.
    Variant bad = Block({"x", VarArrayCreate({0, 0})}, 1);
    EXPECT_THROW(sheet.Call("Range", "A12:B12").Set("Value", bad), EOleError);
    EXPECT_THROW(sheet.Call("Range", "A5:B5").Set("Value", bad), EOleError);
    book.Call("SaveAs", folder + "/after.xlsx");
    EXPECT_EQ(SheetCells(folder + "/after.xlsx"), expected);
    excel.Call("Quit");
}

// A large table goes to a temporary file a piece at a time, which closes with its book;
// where no temporary file can be made, the rows stay in memory. Either way every cell
// is saved.
TEST(SheetRows, ALargeTableIsKeptInATemporaryFileOrElseInMemory) {
    const String folder = OfficeFolder();
    const int rows = 60, cols = 1000;
    Variant block = VarArrayCreate({0, rows - 1, 0, cols - 1});
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) block.SetElement({r, c}, String("ячейка " + IntToStr(r) + " " + IntToStr(c) + String(80, '.')));
    const String tmp = std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "";
    for (bool fileMade : {true, false}) {
        SCOPED_TRACE(fileMade ? "file" : "memory");
        const int before = RowFiles();
        Variant excel = CreateOleObject("excel.application");
        Variant book = excel.Call("WorkBooks").Call("Add");
        if (!fileMade) setenv("TMPDIR", NativeFileName(folder + "/missing").c_str(), 1);
        book.Call("Sheets", 1).Call("Range", "A1:" + ColumnLetters(cols) + IntToStr(rows)).Set("Value", block);
        setenv("TMPDIR", tmp.c_str(), 1);
        EXPECT_EQ(RowFiles(), before + (fileMade ? 1 : 0));
        const String file = folder + (fileMade ? "/file.xlsx" : "/memory.xlsx");
        book.Call("SaveAs", file);
        excel.Call("Quit");
        EXPECT_EQ(RowFiles(), before);

        const TWorkbookData back = ReadWorkbook(FileBytes(file));
        const auto& cells = back.Sheets.at(0)->Cells;
        ASSERT_EQ(cells.size(), size_t(rows) * cols);
        int differing = 0;
        for (const auto& [key, value] : cells)
            differing += value.AsString() != "ячейка " + IntToStr(key.first - 1) + " " + IntToStr(key.second - 1) + String(80, '.');
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace

// The spreadsheet server driven by late-bound calls, as the grid drives it, with the
// workbooks it writes read by an independent reader and the ones that reader writes
// read back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <filesystem>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/ole/ComObj.h"
#include "platform/ole/WorkbookFile.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/WorkBeside.h"
#include "tests/platform/ole/OfficeTestSupport.h"

namespace {

// Runs Call and answers the OLE error's code, or 0 when nothing was raised.
template <typename F>
HRESULT OleErrorOf(F Call) {
    // Another exception class leaves this helper and fails the test by itself, so 0 means that
    // Call returned normally. The failure codes compared with the result are all nonzero.
    try {
        Call();
    } catch (const EOleSysError& e) {
        EXPECT_FALSE(e.Message().empty());
        return e.ErrorCode;
    }
    return 0;
}

// A known class with no running server gives MK_E_UNAVAILABLE, while an unknown class gives
// CO_E_CLASSSTRING whether it is looked up or created. The names are spelled in mixed case on
// purpose: matching must ignore case.
TEST(OfficeServers, NoServerRunsAndUnknownClassesAreRefused) {
    EXPECT_EQ(OleErrorOf([] { GetActiveOleObject("excel.application"); }), MK_E_UNAVAILABLE);
    EXPECT_EQ(OleErrorOf([] { GetActiveOleObject("word.application"); }), MK_E_UNAVAILABLE);
    EXPECT_EQ(OleErrorOf([] { GetActiveOleObject("ADODB.Connection"); }), MK_E_UNAVAILABLE);
    EXPECT_EQ(OleErrorOf([] { CreateOleObject("Outlook.Application"); }), CO_E_CLASSSTRING);
    EXPECT_EQ(OleErrorOf([] { GetActiveOleObject("Outlook.Application"); }), CO_E_CLASSSTRING);
    // That the call raises is checked above; this block adds the text the user would see.
    try {
        CreateOleObject("Outlook.Application");
    } catch (const EOleSysError& e) {
        EXPECT_EQ(e.Message(), "Недопустимая строка с указанием класса.");
    }
    EXPECT_TRUE(CreateOleObject("Excel.Application").IsObject());
    EXPECT_TRUE(CreateOleObject("WORD.APPLICATION").IsObject());
    EXPECT_TRUE(CreateOleObject("adodb.connection").IsObject());
    EXPECT_TRUE(CreateOleObject("ADODB.Recordset").IsObject());
}

TEST(SpreadsheetServer, ABlockSavedUnderANameWithoutExtensionIsReadByAnIndependentReader) {
    const String folder = OfficeFolder();
    Variant excel = CreateOleObject("excel.application");
    EXPECT_EQ(excel.Call("WorkBooks").Call("Count").AsInteger(), 0);
    Variant book = excel.Call("WorkBooks").Call("Add");
    Variant sheet = book.Call("Sheets", 1);

    // Three rows of two columns, as texts; one of them spans two lines, and the numbers
    // among them become number cells.
    Variant values = VarArrayCreate({0, 2, 0, 1});
    // "45,5" has to arrive as 45.5, so the comma must be the decimal separator in the format
    // settings in force. This test does not set them itself. The line break inside the second
    // heading must survive as part of one cell.
    const char* texts[3][2] = {{"Номер", "Влажность\nпоказания"}, {"1", "45,5"}, {"2", "Ярен-М"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) values.SetElement({r, c}, String(texts[r][c]));
    sheet.Call("Range", "A1:B3").Set("Value", values);
    // The name has no extension, so saving adds one in capitals: "base" becomes "base.XLSX". On a
    // file system that tells case apart, the checks below need exactly this spelling.
    book.Call("SaveAs", folder + "/base");
    excel.Call("Quit");
    EXPECT_TRUE(FileExists(folder + "/base.XLSX"));

    // The script prints "same" or the rows it really found, so a failure shows the data. The
    // dimensions A1:B3 prove that no cell was written outside the block.
    const std::string script = Utf8(u8R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
rows = [[c.value for c in row] for row in ws.iter_rows(min_row=1, max_row=ws.max_row, max_col=ws.max_column)]
expected = [["Номер", "Влажность\nпоказания"], [1, 45.5], [2, "Ярен-М"]]
print("same" if rows == expected else repr(rows))
print(ws.title, ws.dimensions)
)");
    EXPECT_EQ(RunPython(folder, script, Quoted(folder + "/base.XLSX")),
              Utf8(u8"same\nЛист1 A1:B3\n"));
}

// Texts as the program shows numbers, dates and times (here in the Russian profile)
// become number and date cells that show the same; every other text stays a text.
TEST(SpreadsheetServer, TextsThatAreNumbersOrMomentsAsTheProgramShowsThemBecomeNumberAndDateCells) {
    TSavedFormatSettings saved;
    SetFormatSettings(RussianFormatSettings());
    const String folder = OfficeFolder();
    // The order matters: the expected lines below follow it one by one, and the reading back picks
    // elements by position. Each text that stays a text differs in some detail from how the
    // program would write that value, such as a leading zero, a plus sign, a point for the comma
    // or a missing digit beside the comma.
    const char* texts[] = {"46,3", "-0,25", "12", "0", "46,30", "007", "1,5E3", "46.3", "1 234,5", "+5", ",5", "5,",
                           "123456789012345678", "13.12.2026", "13.12.2026 3:45:00", "3:45:00", "31.02.2026",
                           "13.12.26", "Ярен", "1-2"};
    const int count = static_cast<int>(std::size(texts));
    Variant excel = CreateOleObject("excel.application");
    Variant book = excel.Call("WorkBooks").Call("Add");
    // The bounds go in pairs, low then high, for each dimension. With 20 texts this is rows 0 to
    // 19 of the single column 0, put into A1:A20.
    Variant values = VarArrayCreate({0, count - 1, 0, 0});
    for (int i = 0; i < count; ++i) values.SetElement({i, 0}, String(texts[i]));
    book.Call("Sheets", 1).Call("Range", "A1:A" + IntToStr(count)).Set("Value", values);
    book.Call("SaveAs", folder + "/kinds.xlsx");

    // Printing with repr keeps the kinds apart: a number shows as 46.3 and a text as '46.3' in
    // quotes.
    const std::string script = Utf8(u8R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
for row in ws.iter_rows(min_col=1, max_col=1):
    c = row[0]
    print(repr(c.value), c.number_format, c.is_date)
)");
    // The digits after the comma choose the number format: "46,3" gives 0.0 and "46,30" gives
    // 0.00, though both hold 46.3. The 18-digit text stays a text, as a double cannot hold every
    // number of that length exactly. "31.02.2026" looks like a date but names no day of the
    // calendar.
    EXPECT_EQ(RunPython(folder, script, Quoted(folder + "/kinds.xlsx")), Utf8(u8R"(46.3 0.0 False
-0.25 0.00 False
12 0 False
0 0 False
46.3 0.00 False
'007' General False
'1,5E3' General False
'46.3' General False
'1 234,5' General False
'+5' General False
',5' General False
'5,' General False
'123456789012345678' General False
datetime.datetime(2026, 12, 13, 0, 0) dd\.mm\.yyyy True
datetime.datetime(2026, 12, 13, 3, 45) dd\.mm\.yyyy h:mm:ss True
datetime.time(3, 45) h:mm:ss True
'31.02.2026' General False
'13.12.26' General False
'Ярен' General False
'1-2' General False
)"));

    // Read back, the numbers are numbers and the moments dates.
    Variant back = excel.Call("WorkBooks").Call("Open", folder + "/kinds.xlsx").Call("Sheets", 1);
    // Arrays read from a range count from 1, unlike the zero-based one written above, so element i
    // here is texts[i - 1].
    Variant got = back.Call("Range", "A1:A" + IntToStr(count)).Call("Value");
    EXPECT_EQ(got.Element({1, 1}).VarType(), varDouble);
    EXPECT_EQ(got.Element({1, 1}).AsString(), "46,3");
    // Written as "46,30": the value comes back without its cell format, so the closing zero is
    // gone.
    EXPECT_EQ(got.Element({5, 1}).AsString(), "46,3");
    EXPECT_EQ(got.Element({6, 1}).AsString(), "007");
    // These are the date, the date with a time and the time alone. Each must turn back into the
    // very text it was made from, which holds while the Russian settings are in force.
    for (int i : {14, 15, 16}) {
        EXPECT_EQ(got.Element({i, 1}).VarType(), varDate) << i;
        EXPECT_EQ(got.Element({i, 1}).AsString(), texts[i - 1]) << i;
    }
    excel.Call("Quit");
}

TEST(SpreadsheetServer, AWorkbookWrittenByAnIndependentWriterReadsBackWithItsSheetsAndUsedRange) {
    const String folder = OfficeFolder();
    // The data starts at B2 and leaves gaps, so that the used range cannot be mistaken for one
    // counted from A1. The third sheet is left without cells.
    const std::string script = Utf8(u8R"(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Данные"
ws["B2"] = "Температура"
ws["C2"] = 21.5
ws["D2"] = True
ws["B5"] = "Конец\nстроки"
ws["D5"] = 3
wb.create_sheet("Итоги")["A1"] = "x"
wb.create_sheet("Третий")
wb.save(sys.argv[1])
print("saved")
)");
    ASSERT_EQ(RunPython(folder, script, Quoted(folder + "/foreign.xlsx")), "saved\n");

    Variant excel = CreateOleObject("excel.application");
    Variant book = excel.Call("WorkBooks").Call("Open", folder + "/foreign.xlsx");
    Variant sheets = book.Call("Sheets");
    ASSERT_EQ(sheets.Call("Count").AsInteger(), 3);
    EXPECT_EQ(book.Call("Sheets", 1).Call("Name").AsString(), "Данные");
    EXPECT_EQ(book.Call("Sheets", 2).Call("Name").AsString(), "Итоги");
    EXPECT_EQ(book.Call("WorkSheets").Call("Item", 3).Call("Name").AsString(), "Третий");

    // Nothing was activated after opening, so this must be the sheet that was active in the file,
    // the first one.
    Variant sheet = excel.Call("ActiveSheet");
    EXPECT_EQ(sheet.Call("UsedRange").Call("Address").AsString(), "$B$2:$D$5");
    // Indexes are relative to the range, not to the sheet: B2 is {1, 1} and D5 is {4, 3}, in 4
    // rows by 3 columns.
    Variant values = sheet.Call("Range", "B2:D5").Call("Value");
    ASSERT_EQ(values.DimCount(), 2);
    EXPECT_EQ(values.LowBound(1), 1);
    EXPECT_EQ(values.HighBound(1), 4);
    EXPECT_EQ(values.HighBound(2), 3);
    EXPECT_EQ(values.Element({1, 1}).AsString(), "Температура");
    EXPECT_EQ(values.Element({1, 2}).VarType(), varDouble);
    EXPECT_DOUBLE_EQ(values.Element({1, 2}).AsDouble(), 21.5);
    EXPECT_EQ(values.Element({1, 3}).VarType(), varBoolean);
    EXPECT_TRUE(values.Element({1, 3}).AsBoolean());
    // This is B3, which the writer never filled: a gap inside the range reads as empty, not as an
    // empty text or zero.
    EXPECT_TRUE(values.Element({2, 1}).IsEmpty());
    EXPECT_EQ(values.Element({4, 1}).AsString(), "Конец\nстроки");
    EXPECT_EQ(values.Element({4, 3}).AsInteger(), 3);
    // A sheet without cells still answers an address, that of A1 alone.
    EXPECT_EQ(book.Call("Sheets", 3).Call("UsedRange").Call("Address").AsString(), "$A$1");
    EXPECT_EQ(book.Call("Sheets", 2).Call("Range", "A1").Call("Value").AsString(), "x");

    book.Call("Close", NamedArg("SaveChanges", false));
    EXPECT_EQ(excel.Call("WorkBooks").Call("Count").AsInteger(), 0);
    excel.Call("Quit");
}

TEST(SpreadsheetServer, ANamedSheetIsAddedToAnOpenedWorkbookAndSavedInPlace) {
    const String folder = OfficeFolder();
    const String file = folder + "/book.xlsx";
    {
        // The first server lives only in this block, so what the second one opens must come from
        // the file.
        Variant excel = CreateOleObject("excel.application");
        Variant book = excel.Call("WorkBooks").Call("Add");
        book.Call("Sheets", 1).Call("Range", "A1").Set("Value", 7);
        book.Call("SaveAs", file);
        excel.Call("Quit");
    }
    Variant excel = CreateOleObject("excel.application");
    Variant book = excel.Call("WorkBooks").Call("Open", file);
    // The new sheet goes before the existing one and becomes the active sheet, which is why the
    // reader below finds 'Опрос' ahead of 'Лист1'.
    Variant sheet = book.Call("WorkSheets").Call("Add");
    sheet.Set("Name", "Опрос");
    EXPECT_EQ(excel.Call("ActiveSheet").Call("Name").AsString(), "Опрос");
    EXPECT_EQ(excel.Call("ActiveCell").Call("Row").AsInteger(), 1);
    // The active cell's row tells where appended data starts.
    Variant rows = VarArrayCreate({0, 1, 0, 0});
    rows.SetElement({0, 0}, "a");
    rows.SetElement({1, 0}, "b");
    sheet.Call("Range", "A1:A2").Set("Value", rows);
    // Save takes no name: it writes to the file the book was opened from. The old sheet must come
    // through as well, so the script also prints its 7.
    book.Call("Save");
    excel.Call("Quit");

    const std::string script = Utf8(u8R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print(wb.sheetnames, wb["Опрос"]["A2"].value, wb.worksheets[1]["A1"].value)
)");
    EXPECT_EQ(RunPython(folder, script, Quoted(file)), Utf8(u8"['Опрос', 'Лист1'] b 7\n"));
}

// A workbook being saved tells how far it has come on the saving thread: its rows as
// they go into the file, then, while the library packs the file beside that thread, the
// data it has gone through of all it goes through, up to the whole (where the system does
// not tell what a thread has read, the file's size). The first telling of the packing
// waits until the file has grown, which it does only when the packing runs elsewhere
// meanwhile.
TEST(SpreadsheetServer, ASavedWorkbookTellsItsRowsThenItsPackingWhichRunsBesideTheSavingThread) {
    const String folder = OfficeFolder();
    Variant excel = CreateOleObject("excel.application");
    Variant book = excel.Call("WorkBooks").Call("Add");
    constexpr int rows = 300;
    Variant values = VarArrayCreate({0, rows - 1, 0, 1});
    for (int r = 0; r < rows; ++r) {
        values.SetElement({r, 0}, String("Ярен-М ") + IntToStr(r));
        values.SetElement({r, 1}, r);
    }
    book.Call("Sheets", 1).Call("Range", "A1:B" + IntToStr(rows)).Set("Value", values);

    // SaveAs is called from this thread, so each telling is compared with this id.
    const std::thread::id saving = std::this_thread::get_id();
    std::vector<Int64> done, bytes, totals;
    bool elsewhere = false, grewMeanwhile = false;
    // Adds up the regular files directly in the folder, whatever their names, so the wait below
    // need not know under which name the file is being written.
    const auto folderBytes = [&] {
        std::uintmax_t size = 0;
        for (const auto& f : std::filesystem::directory_iterator(NativeFileName(folder)))
            if (f.is_regular_file()) size += f.file_size();
        return size;
    };
    // The rows are told from 0 to 300 inclusive, one telling for each step, which makes 301
    // entries.
    const auto rowsTold = [&](Int64 Done, Int64 Total) {
        EXPECT_EQ(Total, rows);
        done.push_back(Done);
    };
    // The first telling holds the saving thread here until some file in the folder has bytes. If
    // the packing ran on this same thread, nothing could grow during the wait. The bound of 60
    // seconds then ends it, and grewMeanwhile stays false instead of the test hanging.
    const auto packingTold = [&](Int64 Bytes, Int64 Total) {
        if (bytes.empty()) {
            const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (folderBytes() == 0 && std::chrono::steady_clock::now() < bound)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            grewMeanwhile = folderBytes() > 0;
        }
        bytes.push_back(Bytes);
        totals.push_back(Total);
    };
    {
        // The callback holds references to the locals above, so the job is confined to this block.
        // The workbook opened further down is then not told to it.
        TLongJobScope job([&](TLongWork Work, Int64 Done, Int64 Total) {
            // Once a telling has come from another thread the flag stays set, so later tellings
            // cannot hide it.
            elsewhere = elsewhere || std::this_thread::get_id() != saving;
            switch (Work) {
            case TLongWork::SheetRows: rowsTold(Done, Total); break;
            case TLongWork::WorkbookPacked: packingTold(Done, Total); break;
            // This kind of telling is recorded with a whole of 0, so that both kinds fill the same
            // vectors and the checks below can tell them apart by the total.
            case TLongWork::WorkbookGrown: packingTold(Done, 0); break;
            default: break;
            }
        });
        book.Call("SaveAs", folder + "/told");
    }

    ASSERT_EQ(done.size(), std::size_t(rows) + 1);
    for (int i = 0; i <= rows; ++i) EXPECT_EQ(done[std::size_t(i)], i);
    ASSERT_FALSE(bytes.empty());
    // Equal neighbours are allowed: the progress may stand still but must not go back.
    EXPECT_TRUE(std::is_sorted(bytes.begin(), bytes.end()));
    // Each total must equal the first one, so the whole is fixed before the first telling and does
    // not move while packing. The vector is known to hold something, since it grows together with
    // bytes.
    EXPECT_EQ(std::count(totals.begin(), totals.end(), totals.front()), std::ptrdiff_t(totals.size())) << "one whole";
    // A negative answer means that the system does not tell a thread's reads. The tellings then
    // carry no whole, and the totals are the zeros recorded above.
    if (ThreadBytesRead(ThisThreadNumber()) >= 0) {
        EXPECT_GT(totals.back(), 0);
        EXPECT_EQ(bytes.back(), totals.back()) << "the packing went through all of it";
    } else {
        EXPECT_EQ(totals.back(), 0);
    }
    EXPECT_TRUE(grewMeanwhile);
    EXPECT_FALSE(elsewhere) << "told on the saving thread";
    // The file is whole.
    Variant back = excel.Call("WorkBooks").Call("Open", folder + "/told.XLSX").Call("Sheets", 1);
    EXPECT_EQ(back.Call("Range", "A" + IntToStr(rows)).Call("Value").AsString(), "Ярен-М " + IntToStr(rows - 1));
    EXPECT_EQ(back.Call("Range", "B" + IntToStr(rows)).Call("Value").AsInteger(), rows - 1);
    excel.Call("Quit");
}

// The packing's whole is the data of the workbook's own rows: a file that another part of
// the process holds open, removed, in the folder of the library's temporaries counts for
// nothing.
TEST(SpreadsheetServer, ThePackingCountsTheWorkbooksOwnRowsOnly) {
    if (ThreadBytesRead(ThisThreadNumber()) < 0) GTEST_SKIP() << "the system does not tell a thread's reads";
    const String folder = OfficeFolder();
    Variant excel = CreateOleObject("excel.application");
    Variant book = excel.Call("WorkBooks").Call("Add");
    Variant sheet = book.Call("Sheets", 1);
    constexpr int rows = 200;
    Variant values = VarArrayCreate({0, rows - 1, 0, 0});
    for (int r = 0; r < rows; ++r) values.SetElement({r, 0}, r);
    sheet.Call("Range", "A1:A" + IntToStr(rows)).Set("Value", values);
    // Saves the same book under the given name and answers the last whole it was told. If no
    // packing was told the answer stays -1, which the check on the first save catches.
    const auto packingTotal = [&](const String& Name) {
        Int64 total = -1;
        TLongJobScope job([&](TLongWork Work, Int64, Int64 Total) {
            if (Work == TLongWork::WorkbookPacked) total = Total;
        });
        book.Call("SaveAs", folder + "/" + Name);
        return total;
    };
    // Measured before the other file exists, as the figure the second save has to repeat.
    const Int64 alone = packingTotal("alone");
    ASSERT_GT(alone, 0);
    // Another file of the process, held open and removed where the library keeps its own.
    const char* t = std::getenv("TMPDIR");
    const std::string temporaries = t != nullptr && *t != 0 ? std::string(t) : NativeFileName(folder);
    // mkstemp writes the name it chose over the X's, so it needs a changeable buffer. After the
    // unlink below, the file lives on only through fd, which has to stay open until the second
    // save is done.
    std::string other = temporaries + "/other-XXXXXX";
    const int fd = mkstemp(other.data());
    ASSERT_GE(fd, 0);
    ::unlink(other.c_str());
    // 1 << 20 is 1048576 bytes, so the total would visibly change if this file were counted along
    // with the 200 rows.
    const std::string megabyte(1 << 20, 'o');
    ASSERT_EQ(::write(fd, megabyte.data(), megabyte.size()), Int64(megabyte.size()));
    const Int64 beside = packingTotal("beside");
    ::close(fd);
    EXPECT_EQ(beside, alone);
    excel.Call("Quit");
}

TEST(SpreadsheetServer, ValuesFillTheRangeAsTheyFitIt) {
    Variant excel = CreateOleObject("excel.application");
    Variant sheet = excel.Call("WorkBooks").Call("Add").Call("Sheets", 1);

    // One row of two values goes into two rows of three columns: A1 and B1 get 1 and 2, while C1
    // and the whole second row get the error value. The row is not repeated downwards.
    Variant two = VarArrayCreate({0, 0, 0, 1});
    two.SetElement({0, 0}, 1);
    two.SetElement({0, 1}, 2);
    sheet.Call("Range", "A1:C2").Set("Value", two);   // larger than the array: #N/A beyond it
    Variant got = sheet.Call("Range", "A1:C2").Call("Value");
    EXPECT_EQ(got.Element({1, 2}).AsInteger(), 2);
    EXPECT_TRUE(got.Element({1, 3}).IsError());
    EXPECT_TRUE(got.Element({2, 1}).IsError());

    sheet.Call("Range", "B1:B2").Set("Value", "x");   // one value fills every cell
    EXPECT_EQ(sheet.Call("Range", "B2").Call("Value").AsString(), "x");
    sheet.Call("Range", "A1:C2").Set("Value", Variant());   // empty clears
    // Cleared cells no longer count as used, so the sheet answers the same address as one that was
    // never filled.
    EXPECT_EQ(sheet.Call("UsedRange").Call("Address").AsString(), "$A$1");
    EXPECT_TRUE(sheet.Call("Range", "A1").Call("Value").IsEmpty());
    excel.Call("Quit");
}

// A workbook damaged on its way is refused whole with a message that names the file;
// no book is left half-read in the server.
TEST(SpreadsheetServer, ADamagedWorkbookIsRefusedWithAClearErrorAndNothingOpens) {
    const String folder = OfficeFolder();
    Variant excel = CreateOleObject("excel.application");
    Variant book = excel.Call("WorkBooks").Call("Add");
    // The cells are numbered row by row from 0, so D50, the last one, is 49 * 4 + 3 = 199, the
    // text looked for at the end.
    Variant values = VarArrayCreate({0, 49, 0, 3});
    for (int r = 0; r < 50; ++r)
        for (int c = 0; c < 4; ++c) values.SetElement({r, c}, String("ячейка " + IntToStr(r * 4 + c)));
    book.Call("Sheets", 1).Call("Range", "A1:D50").Set("Value", values);
    book.Call("SaveAs", folder + "/good.xlsx");
    // Closed here so that the count of open books is 0 before the damaged files are tried.
    book.Call("Close");
    std::ifstream in(NativeFileName(folder + "/good.xlsx"), std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(good.size(), 1000u);

    // A byte inside the worksheet's packed data: the part no longer matches its CRC.
    const std::string part = "xl/worksheets/sheet1.xml";
    // The first place where the name occurs is taken as the one in the part's local header. A zip
    // file repeats its names in the central directory, but that comes at the end.
    const std::size_t name = good.find(part);
    ASSERT_NE(name, std::string::npos);
    // A zip local header has 30 fixed bytes and then the name. Its bytes 28 and 29 give the length
    // of the extra field, low byte first, and the packed data follows that field. With a
    // 24-character name and no extra field, the data starts at name + 24. The casts keep bytes
    // above 127 from turning negative.
    const std::size_t header = name - 30;
    const std::size_t data = name + part.size() + (static_cast<unsigned char>(good[header + 28]) |
                                                    static_cast<unsigned char>(good[header + 29]) << 8);
    std::string changed = good;
    // An exclusive or with a nonzero value is sure to change the byte, and the file keeps its
    // length, so only the contents can give the damage away.
    changed[data + 20] = static_cast<char>(changed[data + 20] ^ 0x5A);

    // Four kinds of damage: the end with the central directory is lost, one packed byte differs,
    // the file is no zip at all, and there are no bytes.
    const struct {
        const char* Name;
        std::string Bytes;
    } damaged[] = {
        {"cut", good.substr(0, good.size() / 2)},
        {"changed", changed},
        {"text", "not a workbook at all"},
        {"empty", ""},
    };
    for (const auto& d : damaged) {
        const String file = folder + "/" + d.Name + ".xlsx";
        WriteBytesForTest(file, d.Bytes);
        try {
            excel.Call("WorkBooks").Call("Open", file);
            ADD_FAILURE() << d.Name << " opened";
        } catch (const EOleException& e) {
            EXPECT_NE(e.Message().find("'" + file + "'"), String::npos) << e.Message();
            EXPECT_NE(e.Message().find("поврежден"), String::npos) << e.Message();
        }
        // Checked after each file, so a book left behind is blamed on the damage that caused it.
        EXPECT_EQ(excel.Call("WorkBooks").Call("Count").AsInteger(), 0) << d.Name;
    }
    // The same server must still open a good file after the four refusals.
    excel.Call("WorkBooks").Call("Open", folder + "/good.xlsx");
    EXPECT_EQ(excel.Call("ActiveSheet").Call("Range", "D50").Call("Value").AsString(), "ячейка 199");
    excel.Call("Quit");
}

// A workbook that the office suite saved, from one this server wrote: what it keeps of
// the texts, numbers and sheets reads back the same.
TEST(SpreadsheetServer, AWorkbookThatTheOfficeSuiteSavedReadsBack) {
    // The office suite is the one tool make test does not install (it is large): this
    // check runs where a developer has it.
    if (!FileExists("/usr/bin/soffice")) GTEST_SKIP() << "LibreOffice (soffice) is not installed here";
    const String folder = OfficeFolder();
    Variant excel = CreateOleObject("excel.application");
    Variant book = excel.Call("WorkBooks").Call("Add");
    Variant values = VarArrayCreate({0, 1, 0, 2});
    // The block is put at B2 and not at A1, so the check also covers its position on the sheet
    // after the round trip.
    const char* texts[2][3] = {{"Параметр", "Значение", "Ед."}, {"Температура", "21,5", "°C"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) values.SetElement({r, c}, String(texts[r][c]));
    book.Call("Sheets", 1).Call("Range", "B2:D3").Set("Value", values);
    // The added sheet goes first, so the suite's file is expected to have 'Итоги' as sheet 1 and
    // 'Лист1' with the data as sheet 2.
    book.Call("Sheets").Call("Add").Set("Name", "Итоги");
    book.Call("SaveAs", folder + "/ours.xlsx");
    excel.Call("Quit");

    // HOME and the profile both point into the test's folder, so a developer's own settings are
    // neither used nor changed. The result keeps the name ours.xlsx and therefore needs a folder
    // of its own, and the timeout ends a conversion that hangs.
    const std::string command = "cd " + Quoted(folder) + " && HOME=" + Quoted(folder) +
                                " timeout 300 /usr/bin/soffice --headless -env:UserInstallation=file://" + NativeFileName(folder) +
                                "/profile --convert-to xlsx --outdir suite ours.xlsx >suite.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_TRUE(FileExists(folder + "/suite/ours.xlsx"));

    // Quit has ended the earlier server, so a new one is made before anything else is called.
    excel = CreateOleObject("excel.application");
    book = excel.Call("WorkBooks").Call("Open", folder + "/suite/ours.xlsx");
    ASSERT_EQ(book.Call("Sheets").Call("Count").AsInteger(), 2);
    EXPECT_EQ(book.Call("Sheets", 1).Call("Name").AsString(), "Итоги");
    Variant sheet = book.Call("Sheets", 2);
    EXPECT_EQ(sheet.Call("Name").AsString(), "Лист1");
    EXPECT_EQ(sheet.Call("UsedRange").Call("Address").AsString(), "$B$2:$D$3");
    Variant back = sheet.Call("Range", "B2:D3").Call("Value");
    EXPECT_EQ(back.Element({1, 1}).AsString(), "Параметр");
    EXPECT_EQ(back.Element({2, 1}).AsString(), "Температура");
    EXPECT_EQ(back.Element({2, 2}).VarType(), varDouble);
    EXPECT_DOUBLE_EQ(back.Element({2, 2}).AsDouble(), 21.5);
    EXPECT_EQ(back.Element({2, 3}).AsString(), "°C");
    excel.Call("Quit");
}

TEST(SpreadsheetServer, CallsThatDoNotFitRaiseTheOleErrors) {
    const String folder = OfficeFolder();
    Variant excel = CreateOleObject("excel.application");
    Variant book = excel.Call("WorkBooks").Call("Add");
    Variant sheet = book.Call("Sheets", 1);

    EXPECT_THROW(excel.Call("WorkBooks").Call("Open", folder + "/missing.xlsx"), EOleException);
    WriteBytesForTest(folder + "/text.xlsx", "not a workbook");
    EXPECT_THROW(excel.Call("WorkBooks").Call("Open", folder + "/text.xlsx"), EOleException);
    // Rows count from 1, so A0 is no address. Likewise, a new book has a single sheet, which makes
    // number 2 below out of range.
    EXPECT_THROW(sheet.Call("Range", "A0"), EOleException);
    EXPECT_THROW(book.Call("Sheets", 2), EOleException);
    EXPECT_THROW(book.Call("Save"), EOleException);   // a new book has no file yet
    EXPECT_THROW(book.Call("SaveAs", folder + "/missing/book"), EOleException);
    EXPECT_THROW(sheet.Set("Name", "a/b"), EOleException);
    EXPECT_THROW(sheet.Call("NoSuchMember"), EOleError);
    // The refused Close must leave the book open: the sheet is used again just below and has to
    // complain about the address, not about a lost server.
    EXPECT_EQ(OleErrorOf([&] { book.Call("Close", NamedArg("NoSuchArgument", 1)); }), DISP_E_PARAMNOTFOUND);
    EXPECT_THROW(Variant(5).Call("Value"), EOleError);

    try {
        sheet.Call("Range", "A0");
    } catch (const EOleException& e) {
        EXPECT_EQ(e.Message(), "Недопустимый адрес диапазона 'A0'");
        EXPECT_EQ(e.ErrorCode, DISP_E_EXCEPTION);
    }
    excel.Call("Quit");
    // The variants still hold their objects after Quit, but each call through them is answered as
    // disconnected, for the application and for a sheet taken from it alike.
    EXPECT_EQ(OleErrorOf([&] { sheet.Call("Name"); }), RPC_E_DISCONNECTED);
    EXPECT_EQ(OleErrorOf([&] { excel.Call("WorkBooks"); }), RPC_E_DISCONNECTED);
}

} // namespace

// The text cell file, its stream form and the fixed-width exports, read back byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "grid/VerAvur.h"
#include "grid/BaseGridUndoRedo.h"
#include "grid/VerObjIntList.h"
#include "grid/editors/VerAvurBinary.h"
#include "grid/editors/VerAvurCSV.h"
#include "grid/editors/VerAvurHTML.h"
#include "grid/editors/VerAvurTextFiles.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Forms.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/FileText.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/Snapshots.h"

namespace {

// PROGRAM_DIR must be set before these tests run: getenv gives null for an unset variable, and a
// std::string can't be built from null.
std::string TestPath(const std::string& Name) { return std::string(std::getenv("PROGRAM_DIR")) + "/" + Name; }

// Binary mode keeps the bytes exactly as given, so "\r\n" stays two bytes on platforms that
// translate line ends, and trunc drops what an earlier case left under the same name. The stream
// closes on return, so the file is complete before a loader opens it.
void WriteBytes(const std::string& Path, const std::string& Bytes) {
    std::ofstream out(Path, std::ios::binary | std::ios::trunc);
    out << Bytes;
}

// Members are built in declaration order, and that order matters: the app creates the form, and
// the form is the owner passed to the grid. gtest builds a fresh fixture for each test, so
// settings left on the grid don't leak from one test to the next, though they do carry over
// between the cases of a loop inside one test.
struct TextFilesTest : ::testing::Test {
    HeadlessApp app;
    TForm* form = app.CreateForm<TForm>();
    TRedIzevozUvuv* grid = new TRedIzevozUvuv(form);

    // Makes G a plain table of Cols x Rows cells with no fixed ones.
    static TRedIzevozUvuv* PlainTable(TRedIzevozUvuv* G, int Cols, int Rows) {
        G->SetFixedRows(0);
        G->SetFixedCols(0);
        G->SetColCount(Cols);
        G->SetRowCount(Rows);
        return G;
    }
    // A new grid holding what G saves to its binary stream; G is deleted.
    TRedIzevozUvuv* Reloaded(TRedIzevozUvuv* G) {
        TMemoryStream stream;
        SaveToBinStream(*G, &stream);
        // Saving leaves the position behind the last byte written. Without the rewind the load
        // would start at the end and find nothing.
        stream.SetPosition(0);
        auto* other = new TRedIzevozUvuv(form);
        LoadFromBinStream(*other, &stream);
        // The source goes only after the load, and callers read the returned grid afterwards, so
        // whatever that grid shows must be its own. The pointer passed in is dead from here on;
        // callers have to continue with the result.
        delete G;
        return other;
    }

    // The 3 x 2 example: one fixed row and column, Name/Value over a/1.
    void Example() {
        // The fixed row and column are the grid's defaults, not set here. Cells (0, 0) and (0, 1)
        // stay empty, which is why the cell file made from this table has four cell lines and not
        // six.
        grid->SetColCount(3);
        grid->SetRowCount(2);
        grid->SetCells(1, 0, "Name");
        grid->SetCells(2, 0, "Value");
        grid->SetCells(1, 1, "a");
        grid->SetCells(2, 1, "1");
    }
    // The message must match in full, not just in part. An exception of another type isn't caught
    // here; it leaves the test body and gtest reports it as a failure.
    void ExpectRaises(const std::function<void()>& Call, const std::string& Message) {
        try {
            Call();
            ADD_FAILURE() << "nothing raised, expected " << Message;
        } catch (const EVerAvurError& E) {
            EXPECT_EQ(E.Message(), Message);
        }
    }
};

TEST_F(TextFilesTest, TheExampleWritesEightLinesAndOnlyTwoCommasSeparate) {
    Example();
    std::string path = TestPath("example.txt");
    SaveToFile(*grid, path);
    // The size line gives columns before rows, then comes one "cw index,width" line per column,
    // then "column,row,text" for the cells that hold text, row by row. That makes 1 + 3 + 4 = 8
    // lines, since the two empty cells get none.
    EXPECT_EQ(FileText(path), "3,2\r\ncw 0,64\r\ncw 1,64\r\ncw 2,64\r\n1,0,Name\r\n2,0,Value\r\n1,1,a\r\n2,1,1\r\n");

    grid->SetCells(1, 1, "a,b");
    SaveToFile(*grid, path);
    EXPECT_NE(FileText(path).find("\r\n1,1,a,b\r\n"), std::string::npos);
    // Emptying the cell first makes sure the text checked below comes from the file and isn't just
    // what the grid still held. Reading takes everything behind the second comma as text, so the
    // comma in "a,b" needs no quoting.
    grid->SetCells(1, 1, "");
    LoadFromFile(*grid, path);
    EXPECT_EQ(grid->Cells(1, 1), "a,b");
    EXPECT_EQ(grid->Cells(2, 0), "Value");
}

TEST_F(TextFilesTest, EveryCellTextComesBack) {
    struct Case {
        const char* text;
        const char* written;  // the cell line's text, null: not checked
        bool multi;
        // The text expected after the load. It differs from the original in the second case: with
        // multi off the break is still written as \x09\x08, but just the first line, "x", comes
        // back.
        const char* read;
    } cases[] = {
        {"x\r\ny", "x\x09\x08y", true, "x\r\ny"},
        {"x\r\ny", "x\x09\x08y", false, "x"},
        {"a\nb", nullptr, true, "a\nb"},
        {"a\tb\r\nc", nullptr, true, "a\tb\r\nc"},
        {"\x08z\x08", nullptr, true, "\x08z\x08"},
        {"tab\there", "tab\there", true, "tab\there"},
        {"\xD0\xE5\xE6\xE8\xEC", "\xD0\xE5\xE6\xE8\xEC", true, "\xD0\xE5\xE6\xE8\xEC"},
    };
    std::string path = TestPath("lines.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        grid->SetColCount(2);
        grid->SetRowCount(2);
        grid->SetCells(1, 1, c.text);
        grid->SetMultilinecells(c.multi);
        SaveToFile(*grid, path);
        std::string bytes = FileText(path);
        if (c.written) {
            // The line breaks on both sides pin the whole line, so extra bytes before or after the
            // encoded text would be noticed.
            EXPECT_NE(bytes.find("\r\n1,1," + std::string(c.written) + "\r\n"), std::string::npos) << bytes;
        }
        // A line feed written raw from inside a cell's text would raise this count, so four also
        // shows that the breaks in the text were encoded.
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 4);  // size, two widths, one cell
        grid->SetCells(1, 1, "");
        LoadFromFile(*grid, path);
        EXPECT_EQ(grid->Cells(1, 1), c.read);
    }
}

TEST_F(TextFilesTest, EveryShortTextOfTheTroublesomeBytesRoundTrips) {
    // Besides the control bytes and the separator, the letters r, n and b are included, so that an
    // encoding which marks the control bytes by such letters would be caught mixing them up with
    // real text.
    const char alphabet[] = {'\r', '\n', '\t', '\x08', 'r', 'n', 'b', ','};
    std::vector<String> texts{String()};
    // Each round appends every alphabet byte to the texts of the previous round, which lie in
    // [from, to). Five rounds give the texts of length 0 to 5: 1 + 8 + 64 + 512 + 4096 + 32768 =
    // 37449. The loop works by index because push_back can move the vector's storage, and it stops
    // at the saved "to" because the vector grows meanwhile.
    for (size_t from = 0, length = 0; length < 5; ++length) {
        size_t to = texts.size();
        for (size_t i = from; i < to; ++i)
            for (char c : alphabet) texts.push_back(texts[i] + c);
        from = to;
    }
    for (const String& text : texts) {
        const String written = CellTextToFile(text);
        // A return or line feed in the written form would split the cell's line in the file.
        // ASSERT is used so that the first failing text ends the test instead of flooding the
        // output with thousands of failures.
        ASSERT_EQ(written.find_first_of("\r\n"), String::npos) << text;
        ASSERT_EQ(CellTextFromFile(written, true), text);
    }
}

TEST_F(TextFilesTest, WithoutFixedCellsTheFileCoversTheNormalCellsAndKeepsStoreCoordinates) {
    grid->SetExportFixedCells(false);
    grid->SetColCount(5);
    grid->SetRowCount(4);
    std::string path = TestPath("normal.txt");
    SaveToFile(*grid, path);
    // The size line counts normal cells, 5 - 1 = 4 columns and 4 - 1 = 3 rows, while the width
    // lines keep the grid's own column numbers and so start at 1.
    EXPECT_EQ(FileText(path), "4,3\r\ncw 1,64\r\ncw 2,64\r\ncw 3,64\r\ncw 4,64\r\n");

    // Column 0 is fixed, so this text must not show up in the file, while the last normal cell
    // keeps its grid coordinates "4,3".
    grid->SetCells(0, 1, "fixed");
    grid->SetCells(4, 3, "last");
    grid->SetColWidths(2, 30);
    SaveToFile(*grid, path);
    EXPECT_EQ(FileText(path), "4,3\r\ncw 1,64\r\ncw 2,30\r\ncw 3,64\r\ncw 4,64\r\n4,3,last\r\n");

    // The grid is shrunk so that the load has to grow it again: the file's "4,3" plus the one
    // fixed column and row gives 5 x 4.
    grid->SetColCount(2);
    grid->SetRowCount(2);
    LoadFromFile(*grid, path);
    EXPECT_EQ(grid->ColCount(), 5);
    EXPECT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->Cells(4, 3), "last");
    EXPECT_EQ(grid->ColWidths(2), 30);

    // Lines outside the grid are skipped, whatever order they come in.
    WriteBytes(path, "2,1\r\n1,1,in\r\n5,1,right\r\n1,2,below\r\ncw 3,10\r\ncw 1,20\r\n-1,0,neg\r\n");
    LoadFromFile(*grid, path);
    EXPECT_EQ(grid->ColCount(), 3);
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->Cells(1, 1), "in");
    EXPECT_EQ(grid->ColWidths(1), 20);
}

TEST_F(TextFilesTest, MissingFilesAndDamagedSizeLinesRaiseAndLeaveTheGrid) {
    Example();
    ExpectRaises([&] { SaveToFile(*grid, TestPath("no-such-dir/x.txt")); }, "Cannot Create " + TestPath("no-such-dir/x.txt"));
    ExpectRaises([&] { LoadFromFile(*grid, TestPath("missing.txt")); }, "Cannot open file " + TestPath("missing.txt"));
    std::string path = TestPath("bad.txt");
    // The sizes cover zero in either or both places, a product far beyond 32 bits, a negative
    // count and text that is no number. The checks after the call expect the example unchanged, so
    // a size must be refused before the grid is resized or a cell is stored; the "lost" line would
    // show up in (0, 0) otherwise.
    for (const char* size : {"0,3", "3,0", "0,0", "99999999,99999999", "-4,2", "x,y"}) {
        SCOPED_TRACE(size);
        WriteBytes(path, std::string(size) + "\r\n0,0,lost\r\n");
        ExpectRaises([&] { LoadFromFile(*grid, path); }, "File contains no data or corrupt file " + path);
        EXPECT_EQ(grid->ColCount(), 3);
        EXPECT_EQ(grid->RowCount(), 2);
        EXPECT_EQ(grid->Cells(0, 0), "");
        EXPECT_EQ(grid->Cells(2, 0), "Value");
    }
    // Without fixed cells the offsets count: "0,0" is the fixed row and column alone.
    grid->SetExportFixedCells(false);
    WriteBytes(path, "0,0\r\n");
    LoadFromFile(*grid, path);
    EXPECT_EQ(grid->ColCount(), 1);
    EXPECT_EQ(grid->RowCount(), 1);
}

// A table saved over an old file on a disk that fails the save: the save is refused and
// the old file stays as it was, with no temporary beside it.
TEST_F(TextFilesTest, ASaveTheDiskRefusesKeepsTheOldFile) {
    Example();
    const std::string dir = TestPath("refused");
    // Files left by an earlier run would spoil the exact directory listing compared below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const struct {
        const char* File;
        std::function<void(const String&)> Save;
    } savers[] = {
        {"cells.txt", [&](const String& Name) { SaveToFile(*grid, Name); }},
        {"table.csv", [&](const String& Name) { SaveToCSV(*grid, Name); }},
        {"table.html", [&](const String& Name) { SaveToHTML(*grid, Name); }},
        {"table.xml", [&](const String& Name) { SaveToXML(*grid, Name, "List", "Record", nullptr); }},
    };
    std::vector<std::string> files;
    for (const auto& s : savers) {
        SCOPED_TRACE(s.File);
        const std::string path = dir + "/" + s.File;
        WriteBytes(path, "old");
        {
            // The inner block ends the limit's lifetime before the files are read back and before
            // the next round writes its own "old" file.
            FileSizeLimit limit(16);   // as a full disk fails a write, with a reason of its own
            // The base class is asked for because the reason comes from the failing write, so
            // neither the exact type nor the message is fixed here.
            EXPECT_THROW(s.Save(path), Exception);
        }
        EXPECT_EQ(FileText(path), "old");
        // The directory is shared by all four savers, so the expected list grows by one name per
        // round. Both lists are sorted because directory_iterator promises no order.
        files.push_back(s.File);
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(names, files) << "no temporary";
    }
}

TEST_F(TextFilesTest, DamagedLinesAfterTheSizeLineAreSkipped) {
    std::string path = TestPath("damaged.txt");
    // The length is passed explicitly because the text contains a zero byte, at which the
    // constructor taking just a pointer would stop. It has to be kept in step with the literal
    // when a line is added. The last line, "1", ends without a line break.
    WriteBytes(path, std::string("3,2\r\ncw\r\ncw x,\r\ncw 1,-5\r\ncw 99999999999,3\r\ncw 2,$20\r\n,,,\r\n"
                                 "\x08\x08\x08\r\n1,1,\x08\x08ok\x08\r\n0x2,  1,hex\r\n2,99999999999,far\r\n\x00\xff,1\r\n1", 113));
    LoadFromFile(*grid, path);
    EXPECT_EQ(grid->ColCount(), 3);
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->ColWidths(1), 64);  // a negative width is ignored
    // "$20" is read as hexadecimal, 2 * 16 = 32.
    EXPECT_EQ(grid->ColWidths(2), 32);
    // The leading pair of \x08 disappears in reading, while the single one at the end stays as a
    // plain byte.
    EXPECT_EQ(grid->Cells(1, 1), "ok\x08");
    // Coordinates may be hexadecimal with 0x and may have leading blanks: "0x2,  1" is column 2,
    // row 1.
    EXPECT_EQ(grid->Cells(2, 1), "hex");
}

TEST_F(TextFilesTest, TheFixedWidthTablePadsAndAlignsToTheLongestText) {
    PlainTable(grid, 3, 2);
    grid->SetCells(0, 0, "abc");
    grid->SetCells(0, 1, "abcdef");
    grid->SetCells(1, 0, "12345");
    grid->SetCells(1, 1, "ab");
    grid->SetCells(2, 0, "12345");
    grid->SetCells(2, 1, "cd");
    // The hook gets the row before the column, unlike Cells and SetCells. Cells it doesn't name
    // keep the alignment passed in.
    grid->OnGetAlignment = [](TObject*, int ARow, int ACol, TAlignment& HA, TVAlignment&) {
        if (ARow == 1 && ACol == 1) HA = taRightJustify;
        if (ARow == 1 && ACol == 2) HA = taCenter;
    };
    std::string path = TestPath("table.txt");
    SaveToASCII(*grid, path);
    // The columns are 6, 5 and 5 wide, with one blank after each. "ab" to the right in 5 has three
    // blanks before it. "cd" centered in 5 leaves three over, an odd number: two go to the left
    // and one to the right.
    EXPECT_EQ(FileText(path), "abc    12345 12345 \r\nabcdef    ab   cd  \r\n");

    std::string longText(300, 'w');
    grid->SetCells(0, 0, longText);
    SaveToASCII(*grid, path);
    EXPECT_EQ(FileText(path).substr(0, 302), longText + " 1");
    // The first line takes 300 + 1, 5 + 1 and 5 + 1 characters plus the line break, 315 bytes, so
    // the second starts at 315. "abcdef" is followed by 294 blanks of padding and one separator,
    // which shows that a width above 255 isn't cut.
    EXPECT_EQ(FileText(path).find("abcdef" + std::string(295, ' ') + "   ab"), 315u);
}

TEST_F(TextFilesTest, TheTableMeasuresLinesAtEachReturnAndBreaksThemOnlyAtReturnAndLineFeed) {
    PlainTable(grid, 3, 3);
    grid->SetCells(0, 0, "a\rbcd");  // one line as written, though only "a" counts for the width
    grid->SetCells(0, 1, "xy");
    grid->SetCells(1, 0, "abcd");
    grid->SetCells(1, 1, "a");
    grid->SetCells(2, 1, "z");
    grid->OnGetAlignment = [](TObject*, int, int ACol, TAlignment& HA, TVAlignment&) {
        if (ACol == 1) HA = taCenter;
        if (ACol == 2) HA = taRightJustify;
    };
    std::string path = TestPath("returns.txt");
    SaveToASCII(*grid, path);
    // Column 0 is 2 wide, from "xy". "a\rbcd" has five characters for that column's three places,
    // separator included, so it is written whole and the next cell follows without a blank. The
    // empty third row still fills (2 + 1) + (4 + 1) + (1 + 1) = 10 places.
    EXPECT_EQ(FileText(path), "a\rbcdabcd   \r\nxy   a  z \r\n" + std::string(10, ' ') + "\r\n");
}

TEST_F(TextFilesTest, MultiLineCellsContinueBelowTheirRow) {
    PlainTable(grid, 2, 1);
    grid->SetMultilinecells(true);
    grid->SetCells(0, 0, "ab");
    grid->SetCells(1, 0, "one\r\ntwo\r\nsix");
    EXPECT_EQ(MaxLinesInGrid(*grid), 3);
    // The width counts the longest single line, not the whole text with its breaks.
    EXPECT_EQ(MaxCharsInCol(*grid, 1), 3);
    std::string path = TestPath("multi.txt");
    SaveToASCII(*grid, path);
    // The further lines are indented by the first column and its separator, 2 + 1 = 3 blanks, and
    // end right after their text without padding.
    EXPECT_EQ(FileText(path), "ab one \r\n   two\r\n   six\r\n");
}

// A plain grid (no hook, every cell left-justified) has its stored texts written as they
// are read: short texts padded, a first line longer than its column's width pushing the
// rest of the row on, further lines below the row.
TEST_F(TextFilesTest, APlainGridsTableIsWrittenFromItsStoredTexts) {
    const struct {
        bool multiLine;
        std::vector<std::vector<std::string>> rows;
        std::string expected;
    } cases[] = {
        {false, {{"abc", "vwxyz"}, {"abcdef", ""}}, "abc    vwxyz \r\nabcdef       \r\n"},
        {false, {{"a\rbcd", "xy"}, {"xy", "z"}}, "a\rbcdxy \r\nxy z  \r\n"},
        {true, {{"ab", "one\r\ntwo"}, {"", "q"}}, "ab one \r\n   two\r\n   q   \r\n"},
    };
    const std::string path = TestPath("plain.txt");
    for (const auto& c : cases) {
        PlainTable(grid, 2, int(c.rows.size()));
        grid->SetMultilinecells(c.multiLine);
        // The grid is the same one in each case, so the empty texts are stored too; otherwise a
        // cell could still show what the previous case put there.
        for (size_t r = 0; r < c.rows.size(); ++r)
            for (size_t col = 0; col < 2; ++col) grid->SetCells(int(col), int(r), c.rows[r][col]);
        SaveToASCII(*grid, path);
        EXPECT_EQ(FileText(path), c.expected) << c.rows[0][0];
    }
}

// Each cell is written as its exported text: a merged block's covered cell shows its base
// cell's text, a hidden column is left out, markup is stripped when asked, the display
// hook has its say, long and short texts break at CR LF alike.
TEST_F(TextFilesTest, TheTableWritesEveryCellAsExported) {
    PlainTable(grid, 4, 3);
    grid->SetMultilinecells(true);
    grid->SetExportMarkup(false);
    grid->SetDisplayRowLimit(3);
    grid->SetCells(0, 0, "id");
    grid->SetCells(0, 1, "<b>7</b>");
    grid->SetCells(0, 2, "12");
    grid->SetCells(1, 0, "hidden");
    grid->SetCells(1, 1, "zzzzzzzzzzzzzzzzzzzzzzzz");
    grid->SetCells(2, 0, "merged text");
    // The last two arguments are the spans, 2 columns by 1 row, so (3, 0) is covered by (2, 0).
    grid->MergeCells(2, 0, 2, 1);
    grid->SetCells(2, 1, "first line is long\r\nx");
    grid->SetCells(2, 2, "a\rb");
    grid->SetCells(3, 1, "c");
    grid->HideColumn(1);
    // Columns keep their own numbers in the hooks although column 1 is hidden: column 3 is the one
    // centered, not the third one written.
    grid->OnGetAlignment = [](TObject*, int, int ACol, TAlignment& HA, TVAlignment&) {
        if (ACol == 0) HA = taRightJustify;
        if (ACol == 3) HA = taCenter;
    };
    grid->OnGetDisplText = [](TObject*, int ACol, int ARow, String& Value) {
        if (ACol == 0 && ARow == 2) Value += "!";
    };
    std::string path = TestPath("exported.txt");
    SaveToASCII(*grid, path);
    // Widths come from the exported texts: "12!" makes column 0 three wide, and the covered cell's
    // "merged text" makes the last one eleven wide. Column 2 takes 18 from "first line is long",
    // so "merged text" is followed by 7 + 1 blanks. The hidden column's long text has no effect on
    // the layout.
    EXPECT_EQ(FileText(path), " id merged text" + std::string(8, ' ') + "merged text \r\n" +
                                  "  7 first line is long      c      \r\n"
                                  "    x\r\n"
                                  "12! a\rb" + std::string(28, ' ') + "\r\n");
}

// A 2 x 2 block merged at (1, 1) of a 4 x 5 table goes on showing its base cell's text in
// every covered cell, in reads and in the export, whichever way its rows and columns are
// moved, sorted, saved and loaded, split or undone; once no block is left anywhere, each
// cell shows its own text again.
TEST_F(TextFilesTest, AMergedBlockExportsAsItShowsAfterEveryChangeOfTheTable) {
    using Rows = std::vector<std::string>;
    // What the export shows while the block is there: the covered cells (2, 1), (1, 2) and (2, 2)
    // repeat the base text "b1". Plain holds the same table with the cells' own texts, which the
    // merge only hides.
    const Rows Merged{"a0 b0 c0 d0", "a1 b1 b1 d1", "a2 b1 b1 d2", "a3 b3 c3 d3", "a4 b4 c4 d4"};
    const Rows Plain{"a0 b0 c0 d0", "a1 b1 c1 d1", "a2 b2 c2 d2", "a3 b3 c3 d3", "a4 b4 c4 d4"};
    const struct {
        const char* name;
        std::function<TRedIzevozUvuv*(TRedIzevozUvuv*)> change;  // the grid to read after it
        Rows rows;                                                // each cell two wide
        TPoint base;                                              // (-1, -1): no block left
    } cases[] = {
        {"a row inserted above",
         [](TRedIzevozUvuv* G) { return G->InsertRows(0, 1), G; },
         {std::string(11, ' '), Merged[0], Merged[1], Merged[2], Merged[3], Merged[4]},
         {1, 2}},
        {"a row removed above", [](TRedIzevozUvuv* G) { return G->RemoveRows(0, 1), G; },
         {Merged[1], Merged[2], Merged[3], Merged[4]}, {1, 0}},
        {"a column inserted left", [](TRedIzevozUvuv* G) { return G->InsertCols(0, 1), G; },
         {" a0 b0 c0 d0", " a1 b1 b1 d1", " a2 b1 b1 d2", " a3 b3 c3 d3", " a4 b4 c4 d4"}, {2, 1}},
        {"a column removed left", [](TRedIzevozUvuv* G) { return G->RemoveCols(0, 1), G; },
         {"b0 c0 d0", "b1 b1 d1", "b1 b1 d2", "b3 c3 d3", "b4 c4 d4"}, {0, 1}},
        {"a row moved above", [](TRedIzevozUvuv* G) { return G->MoveRow(4, 0), G; },
         {Merged[4], Merged[0], Merged[1], Merged[2], Merged[3]}, {1, 2}},
        {"a column moved left", [](TRedIzevozUvuv* G) { return G->MoveColumn(3, 0), G; },
         {"d0 a0 b0 c0", "d1 a1 b1 b1", "d2 a2 b1 b1", "d3 a3 b3 c3", "d4 a4 b4 c4"}, {2, 1}},
        {"sorted descending",
         [](TRedIzevozUvuv* G) {
             // A plain descending sort would give the rows 4, 3, 2, 1, 0. The rows tied together
             // by the block move as one and keep their inner order, so the result is 4, 3, 1, 2, 0
             // and the base lands in row 2.
             G->SortSettings()->SetColumn(0);
             G->SortSettings()->SetDirection(sdDescending);
             return G->QSort(), G;
         },
         {Merged[4], Merged[3], Merged[1], Merged[2], Merged[0]}, {1, 2}},
        {"saved and loaded into another grid",
         [this](TRedIzevozUvuv* G) { return Reloaded(G); },
         Merged, {1, 1}},
        {"a text edit of the block undone",
         [this](TRedIzevozUvuv* G) {
             auto* undo = new TVerAvurUndoRedo(form);
             G->SetUndoRedo(undo);
             // The old text registered is "b1", the one the covered cell shows, not the "c2"
             // stored under it. Undo must then bring back the block's text and leave the merge
             // standing.
             undo->RegisterChange(2, 2, "b1", "zz");
             G->SetCells(2, 2, "zz");
             undo->Undo();
             return G;
         },
         Merged, {1, 1}},
        {"split", [](TRedIzevozUvuv* G) { return G->SplitCells(2, 2), G; }, Plain, {-1, -1}},
        {"column merges undone", [](TRedIzevozUvuv* G) { return G->UndoColumnMerge(), G; }, Plain, {-1, -1}},
    };
    // The answer isn't tied to one grid, so covered cells left from elsewhere would keep it true.
    // In that case the check at the end of the loop could tell nothing and is skipped.
    const bool CoveredBefore = TCellProperties::AnyCovered();
    const std::string path = TestPath("merged.txt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own grid because a change may delete the one it is given and return
        // another.
        auto* g = new TRedIzevozUvuv(form);
        PlainTable(g, 4, 5);
        // The texts name their place, column letter and row digit: (2, 3) holds "c3". A wrong move
        // is therefore visible in the output.
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < 4; ++col) g->SetCells(col, r, String(1, char('a' + col)) + char('0' + r));
        g->MergeCells(1, 1, 2, 2);
        g = c.change(g);
        std::string expected;
        // The columns are two wide and the rows above already hold the blanks between them, so
        // just the last column's separator is missing. An inserted empty row is 11 + 1 = 12
        // blanks, that is 4 * (2 + 1); an inserted empty column has width 0 and adds its separator
        // alone.
        for (const std::string& row : c.rows) expected += row + " \r\n";
        SaveToASCII(*g, path);
        EXPECT_EQ(FileText(path), expected);
        if (c.base.X >= 0) {
            // The corner opposite the base is the cell furthest from it, so it shows whether both
            // the row and the column offset followed the change.
            const TPoint covered{c.base.X + 1, c.base.Y + 1};
            EXPECT_TRUE(g->IsMergedCell(covered.X, covered.Y));
            EXPECT_EQ(g->BaseCell(covered.X, covered.Y), c.base);
            // The span counts the cells beyond the base, so a 2 x 2 block reports (1, 1).
            EXPECT_EQ(g->CellSpan(c.base.X, c.base.Y), (TPoint{1, 1}));
            EXPECT_EQ(g->Cells(covered.X, covered.Y), "b1");
        } else {
            // Neither case without a block moves rows or columns, so (2, 2) is still the former
            // covered cell and has its own "c2" back.
            EXPECT_FALSE(g->IsMergedCell(2, 2));
            EXPECT_EQ(g->Cells(2, 2), "c2");
        }
        delete g;
        // Nothing drifts: with the grid gone no covered cell is left behind it.
        if (!CoveredBefore) {
            EXPECT_FALSE(TCellProperties::AnyCovered());
        }
    }
}

// A cell aligned by its settings alone is written so, however its settings came to it:
// set, copied from another grid's cell, or loaded, the grid it came from gone.
TEST_F(TextFilesTest, TheTableAlignsCellsByTheirSettingsHoweverTheyCame) {
    const struct {
        const char* name;
        std::function<TRedIzevozUvuv*(TRedIzevozUvuv*)> change;  // the grid to write after it
    } cases[] = {
        {"set", [](TRedIzevozUvuv* G) { return G; }},
        {"copied",
         [this](TRedIzevozUvuv* G) {
             auto* other = new TRedIzevozUvuv(form);
             PlainTable(other, 2, 2);
             for (int r = 0; r < 2; ++r)
                 for (int c = 0; c < 2; ++c) other->SetCells(c, r, G->Cells(c, r));
             // Assign brings the settings, not the text, hence the loop that copies the texts
             // first. The source grid is deleted next, so the copied alignment must hold without
             // it.
             other->GetCellProperties(1, 1)->Assign(G->GetCellProperties(1, 1));
             delete G;
             return other;
         }},
        {"loaded",
         [this](TRedIzevozUvuv* G) { return Reloaded(G); }},
    };
    const std::string path = TestPath("aligned.txt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* g = new TRedIzevozUvuv(form);
        PlainTable(g, 2, 2);
        g->SetCells(0, 0, "a");
        g->SetCells(1, 0, "wide");
        g->SetCells(0, 1, "b");
        g->SetCells(1, 1, "x");
        g->GetCellProperties(1, 1)->SetAlignment(taRightJustify);
        g = c.change(g);
        SaveToASCII(*g, path);
        // Column 1 is 4 wide from "wide", so "x" gets three blanks before it, after the separator
        // that follows "b".
        EXPECT_EQ(FileText(path), "a wide \r\nb    x \r\n");
        delete g;
    }
}

// With no hook reshaping texts, a cell's markup is still stripped when asked and an empty
// cell with a check box still writes its state.
TEST_F(TextFilesTest, ThePlainTableStillStripsMarkupAndWritesCheckBoxes) {
    PlainTable(grid, 2, 1);
    grid->SetExportMarkup(false);
    grid->SetCells(0, 0, "<b>7</b>");
    grid->AddCheckBox(1, 0, true, false);
    const String Checked = grid->GetCheckTrue(1, 0);
    // With an empty state text the comparison below would hold even if the check box were not
    // written.
    ASSERT_FALSE(Checked.empty());
    std::string path = TestPath("plain.txt");
    SaveToASCII(*grid, path);
    EXPECT_EQ(FileText(path), "7 " + Checked + " \r\n");
}

TEST_F(TextFilesTest, FixedColumnsCompleteTheWidthsAndCutByPosition) {
    PlainTable(grid, 2, 2);
    grid->SetCells(0, 0, "abc");
    grid->SetCells(1, 0, "x");
    grid->SetCells(0, 1, "a");
    grid->SetCells(1, 1, "yz");
    // The list is filled by the save when it holds no widths: the longest text plus one, 3 + 1 and
    // 2 + 1. Widths that are already there are kept, and longer texts are cut to them, "abc" to
    // "ab" below.
    TIntList widths(0, 0);
    std::string path = TestPath("fixed.txt");
    SaveToFixed(*grid, path, &widths);
    EXPECT_EQ(widths.GetStrValue(), "4,3");
    EXPECT_EQ(FileText(path), "abc x  \r\na   yz \r\n");
    widths.SetStrValue("2,1");
    SaveToFixed(*grid, path, &widths);
    EXPECT_EQ(FileText(path), "abx\r\na y\r\n");

    WriteBytes(path, " one two  \r\nthree\t\r\nsix  seven\r\n");
    TIntList positions(0, 0);
    // Positions count from 1 and each marks where a column starts, the last one where the final
    // column ends. Three positions make two columns, characters 1 to 5 and 6 to 10. Blanks and
    // tabs around the piece are trimmed, so the tab after "three" leaves the second cell empty.
    positions.SetStrValue("1,6,11");
    LoadFromFixed(*grid, path, &positions);
    EXPECT_EQ(grid->ColCount(), 2);
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->Cells(0, 0), "one");
    EXPECT_EQ(grid->Cells(1, 0), "two");
    EXPECT_EQ(grid->Cells(0, 1), "three");
    EXPECT_EQ(grid->Cells(1, 1), "");
    EXPECT_EQ(grid->Cells(1, 2), "seven");
    ExpectRaises([&] { LoadFromFixed(*grid, TestPath("none.txt"), &positions); },
                 "File " + TestPath("none.txt") + " not found");
}

TEST_F(TextFilesTest, TheStreamFormStopsBeforeAForeignLine) {
    Example();
    grid->SetCells(1, 1, "p\r\nq");
    grid->SetMultilinecells(true);
    TMemoryStream stream;
    // Bytes ahead of the table make sure that saving and loading work from the current position
    // and not from the start of the stream.
    stream.WriteBuffer("head", 4);
    SaveToStream(*grid, &stream);
    stream.WriteBuffer("foreign\r\n", 9);
    std::unique_ptr<TRedIzevozUvuv> other(new TRedIzevozUvuv(form));
    // The reading grid needs this as well: without it a cell comes back cut to its first line.
    other->SetMultilinecells(true);
    stream.SetPosition(4);
    LoadFromStream(*other, &stream);
    char next = 0;
    stream.ReadBuffer(&next, 1);
    // The loader has to read a line to see that it isn't part of the table, and must then leave
    // the position at that line's first byte, so that whoever reads next gets it whole.
    EXPECT_EQ(next, 'f');
    EXPECT_EQ(other->ColCount(), 3);
    EXPECT_EQ(other->RowCount(), 2);
    EXPECT_EQ(other->Cells(2, 0), "Value");
    EXPECT_EQ(other->Cells(1, 1), "p\r\nq");
}

TEST_F(TextFilesTest, ExportsReportProgressAndNotifyAroundTheRows) {
    Example();
    std::vector<int> progress;
    grid->OnFileProgress = [&](TObject*, SmallInt p) { progress.push_back(p); };
    std::string path = TestPath("progress.txt");
    SaveToFile(*grid, path);
    // Progress runs from 0 at the first row to 100 at the last. A single row reports 0 alone, as
    // the case below shows.
    EXPECT_EQ(progress, (std::vector<int>{0, 100}));
    grid->SetRowCount(1);
    progress.clear();
    SaveToFile(*grid, path);
    EXPECT_EQ(progress, (std::vector<int>{0}));

    // The fixed-width table is read through to measure its columns before a row is
    // written: both passes tell their progress.
    grid->SetRowCount(3);
    progress.clear();
    SaveToASCII(*grid, path);
    EXPECT_EQ(progress, (std::vector<int>{0, 50, 100, 0, 50, 100}));
}

TEST_F(TextFilesTest, AShownGridLooksTheSameAfterASaveAndALoad) {
    form->SetBounds(0, 0, 320, 160);
    grid->SetParent(form);
    grid->SetBounds(0, 0, 300, 140);
    Example();
    grid->SetColWidths(1, 90);
    grid->SetCells(0, 1, "\xD0\xFF\xE4");
    form->Show();
    app.RunUntilIdle();
    const std::string before = SnapshotPath("textfile-before.png"), after = SnapshotPath("textfile-after.png");
    ASSERT_TRUE(app.SaveToPNG(form, before));
    std::string path = TestPath("shown.txt");
    SaveToFile(*grid, path);
    // Text, width and column count are all changed, so the second picture can match the first only
    // if the load restores each of them.
    grid->Clear();
    grid->SetColWidths(1, 64);
    grid->SetColCount(5);
    // Letting the changed grid settle here means that the second picture also depends on the load
    // bringing the new state onto the screen.
    app.RunUntilIdle();
    LoadFromFile(*grid, path);
    app.RunUntilIdle();
    ASSERT_TRUE(app.SaveToPNG(form, after));
    // Comparing inside EXPECT_TRUE keeps a failure from printing the bytes of both pictures, as
    // EXPECT_EQ would.
    EXPECT_TRUE(FileText(before) == FileText(after)) << "the snapshots differ";
}

}  // namespace

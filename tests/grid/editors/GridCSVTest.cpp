// CSV files: what the writer puts on each line under each setting, that the grid and
// Python's csv module read the same fields back, and the reader's separator detection,
// rows and columns, on a shown grid too.
#include <gtest/gtest.h>

#include <vector>

#include "grid/VerAvur.h"
#include "grid/VerAvurFooter.h"
#include "grid/editors/VerAvurCSV.h"
#include "platform/rtl/Convert.h"
#include "platform/ui/Forms.h"
#include "tests/grid/PaintFixture.h"
#include "tests/platform/ole/OfficeTestSupport.h"
#include "tests/support/FileText.h"
#include "tests/support/HeadlessApp.h"

namespace {

std::string Hex(const std::string& Bytes) {
    static const char Digits[] = "0123456789abcdef";
    std::string S;
    for (unsigned char C : Bytes) {
        S.push_back(Digits[C >> 4]);
        S.push_back(Digits[C & 15]);
    }
    return S;
}

// Python's csv module on the file: a line per record, each field's Windows-1251 bytes in
// hexadecimal, fields joined by "|".
std::string PythonFields(const String& Folder, const String& File, char Separator) {
    const std::string Script =
        "import csv, sys\n"
        "with open(sys.argv[1], encoding='cp1251', newline='') as f:\n"
        "    for row in csv.reader(f, delimiter=chr(int(sys.argv[2]))):\n"
        "        print('|'.join(field.encode('cp1251').hex() for field in row))\n";
    return RunPython(Folder, Script, Quoted(File) + " " + std::to_string(int(Separator)));
}

std::string HexRow(const std::vector<std::string>& Fields) {
    std::string S;
    for (size_t i = 0; i < Fields.size(); ++i) S += (i > 0 ? "|" : "") + Hex(Fields[i]);
    return S + "\n";
}

struct GridCSVTest : ::testing::Test {
    HeadlessApp app;
    TForm* form = app.CreateForm<TForm>();
    TRedIzevozUvuv* grid = new TRedIzevozUvuv(form);
    String folder = OfficeFolder();
    String file = folder + "/cells.csv";

    // A grid of the given rows, no fixed cells.
    void Fill(TRedIzevozUvuv* G, const std::vector<std::vector<String>>& Rows) {
        G->SetFixedRows(0);
        G->SetFixedCols(0);
        G->SetRowCount(int(Rows.size()));
        G->SetColCount(int(Rows[0].size()));
        for (size_t r = 0; r < Rows.size(); ++r)
            for (size_t c = 0; c < Rows[r].size(); ++c) G->SetCells(int(c), int(r), Rows[r][c]);
    }
    TRedIzevozUvuv* Fresh() {
        auto* G = new TRedIzevozUvuv(form);
        G->SetFixedRows(0);
        G->SetFixedCols(0);
        G->SetColCount(1);
        G->SetRowCount(1);
        return G;
    }
    std::vector<String> Row(TRedIzevozUvuv* G, int R) {
        std::vector<String> Cells;
        for (int c = 0; c < G->ColCount(); ++c) Cells.push_back(G->Cells(c, R));
        return Cells;
    }
};

// Every setting writes a field holding the separator, a quote or a line break quoted,
// and a line break as one code, so each row stays one line that reads back whole.
TEST_F(GridCSVTest, EverySettingWritesFieldsThatReadBackAsTheSameCells) {
    const std::vector<String> cells{"abc", "a;b", "say \"hi\"", "", "x\r\ny", "a,b"};
    struct Case {
        const char* name;
        char separator;
        bool quoteAll, tilde, multiline, quoteEmpty;
        const char* line;
        std::vector<std::string> python;  // the fields Python's csv module reads
    } cases[] = {
        {"comma", ',', false, false, false, true, "abc,a;b,\"say \"\"hi\"\"\",\"\",\"x\x0By\",\"a,b\"",
         {"abc", "a;b", "say \"hi\"", "", "x\x0By", "a,b"}},
        {"semicolon", ';', false, false, false, true, "abc;\"a;b\";\"say \"\"hi\"\"\";\"\";\"x\x0By\";a,b",
         {"abc", "a;b", "say \"hi\"", "", "x\x0By", "a,b"}},
        {"semicolon multi-line", ';', false, false, true, true, "abc;\"a;b\";\"say \"\"hi\"\"\";\"\";\"x\x0By\";a,b",
         {"abc", "a;b", "say \"hi\"", "", "x\x0By", "a,b"}},
        {"tilde codes", ';', false, true, false, true, "abc;\"a;b\";\"say \"\"hi\"\"\";^;\"x~y\";a,b",
         {"abc", "a;b", "say \"hi\"", "^", "x~y", "a,b"}},
        {"tilde codes multi-line", ';', false, true, true, true, "abc;\"a;b\";\"say \"\"hi\"\"\";^;\"x~y\";a,b",
         {"abc", "a;b", "say \"hi\"", "^", "x~y", "a,b"}},
        {"quote all", ';', true, false, true, true,
         "\"abc\";\"a;b\";\"say \"\"hi\"\"\";\"\";\"x\x0By\";\"a,b\"",
         {"abc", "a;b", "say \"hi\"", "", "x\x0By", "a,b"}},
        {"empty unquoted", ',', false, false, false, false, "abc,a;b,\"say \"\"hi\"\"\",,\"x\x0By\",\"a,b\"",
         {"abc", "a;b", "say \"hi\"", "", "x\x0By", "a,b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(grid, {cells});
        grid->SetCSVSeparator(c.separator);
        grid->SetCSVQuoteAll(c.quoteAll);
        grid->SetCSVTildeCodes(c.tilde);
        grid->SetMultilinecells(c.multiline);
        grid->SetCSVQuoteEmpty(c.quoteEmpty);
        SaveToCSV(*grid, file);
        EXPECT_EQ(FileText(NativeFileName(file)), std::string(c.line) + "\r\n");
        EXPECT_EQ(PythonFields(folder, file, c.separator), HexRow(c.python));

        TRedIzevozUvuv* back = Fresh();
        back->SetCSVSeparator(c.separator);
        back->SetCSVTildeCodes(c.tilde);
        LoadFromCSV(*back, file);
        EXPECT_EQ(back->RowCount(), 1);
        EXPECT_EQ(Row(back, 0), cells);
        delete back;
    }
}

TEST_F(GridCSVTest, TheDefaultSeparatorIsTheCommaAndRowsAppendToAFile) {
    Fill(grid, {{"1", "2"}, {"3", "4"}});
    SaveToCSV(*grid, file);
    AppendToCSV(*grid, file);
    EXPECT_EQ(FileText(NativeFileName(file)), "1,2\r\n3,4\r\n1,2\r\n3,4\r\n");
    AppendToCSV(*grid, folder + "/new.csv");
    EXPECT_EQ(FileText(NativeFileName(folder + "/new.csv")), "1,2\r\n3,4\r\n");

    // Without the fixed cells only the normal ones; a line feed alone is a line break too.
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    grid->SetExportFixedCells(false);
    grid->SetColCount(3);
    grid->SetCells(2, 1, "p\nq");
    SaveToCSV(*grid, file);
    EXPECT_EQ(FileText(NativeFileName(file)), "4,\"p\x0Bq\"\r\n");
}

TEST_F(GridCSVTest, OemConversionWritesAndReadsTheDosCodePage) {
    Fill(grid, {{"\xDF\xF0\xE5\xED", "x"}});  // Windows-1251
    grid->SetOemConvert(true);
    SaveToCSV(*grid, file);
    EXPECT_EQ(FileText(NativeFileName(file)), "\x9F\xE0\xA5\xAD,x\r\n");  // the DOS code page
    TRedIzevozUvuv* back = Fresh();
    back->SetOemConvert(true);
    LoadFromCSV(*back, file);
    EXPECT_EQ(back->Cells(0, 0), "\xDF\xF0\xE5\xED");
    delete back;
}

TEST(CSVSeparatorDetection, EqualCountsInBothLinesWinThenTheMostFound) {
    const struct {
        const char *first, *second;
        char found;
    } cases[] = {
        {"a;b;c;d,e", "f;g;h;i,j", ';'},     // the comma first (1 and 1), then the semicolon (3 and 3)
        {"a,b;c", "d,e;f", ','},             // a later candidate with an equal count never wins
        {"a,,b;c", "d,,e;f", ';'},           // doubled separators are no separators at first
        {"a,,b", "c,,d", ','},               // ...but count when nothing else fits
        {"a,b", "a,b,c;d", ','},             // unequal counts: the most found in either line
        {"a|b|c", "", '|'},                  // one line
        {"a\tb", "c\td", '\t'},
        {"abc", "def", '\0'},                // nothing: every line is one cell
    };
    for (const auto& c : cases) EXPECT_EQ(DetectCSVSeparator(c.first, c.second), c.found) << c.first;
}

TEST_F(GridCSVTest, TheReaderDetectsSplitsAndSkipsWhatItCannotRead) {
    WriteBytesForTest(file, "a;b;c;d,e\r\nf;g;h;i,j\r\nx,y,\r\n\"open;k\r\n1;\"2;3\";4\r\n");
    TRedIzevozUvuv* back = Fresh();
    LoadFromCSV(*back, file);
    EXPECT_EQ(back->CSVSeparator(), '\0');  // the detected separator does not stay
    EXPECT_EQ(back->RowCount(), 5);
    EXPECT_EQ(back->ColCount(), 4);
    EXPECT_EQ(Row(back, 0), (std::vector<String>{"a", "b", "c", "d,e"}));
    EXPECT_EQ(Row(back, 2), (std::vector<String>{"x,y,", "", "", ""}));
    EXPECT_EQ(Row(back, 3), (std::vector<String>{"", "k", "", ""}));  // never closed: empty, then on
    EXPECT_EQ(Row(back, 4), (std::vector<String>{"1", "2;3", "4", ""}));
    delete back;

    back = Fresh();
    back->SetCSVSeparator(',');
    WriteBytesForTest(file, "a,b,\r\n");
    LoadFromCSV(*back, file);
    EXPECT_EQ(back->ColCount(), 2);  // the trailing separator leaves no third cell
    EXPECT_EQ(Row(back, 0), (std::vector<String>{"a", "b"}));
    back->SetColCount(5);
    LoadFromCSV(*back, file);
    EXPECT_EQ(back->ColCount(), 5);  // never shrinks
    delete back;
}

TEST_F(GridCSVTest, LoadStartsAtTheTopAndInsertAddsRowsBelow) {
    WriteBytesForTest(file, "p,q\r\nr,s\r\nt,u\r\n");
    grid->SetColCount(2);
    grid->SetRowCount(10);
    grid->SetCells(1, 9, "last");
    InsertFromCSV(*grid, file);
    EXPECT_EQ(grid->RowCount(), 13);
    EXPECT_EQ(grid->Cells(1, 9), "last");
    EXPECT_EQ(Row(grid, 10), (std::vector<String>{"p", "q"}));
    EXPECT_EQ(Row(grid, 12), (std::vector<String>{"t", "u"}));

    grid->SetFixedFooters(1);
    LoadFromCSV(*grid, file);
    EXPECT_EQ(grid->RowCount(), 4);  // the lines and the footer
    EXPECT_EQ(Row(grid, 0), (std::vector<String>{"p", "q"}));

    // Without fixed cells in the file, the lines fill the normal cells.
    grid->SetFixedFooters(0);
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    grid->SetExportFixedCells(false);
    LoadFromCSV(*grid, file);
    EXPECT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->ColCount(), 3);
    EXPECT_EQ(grid->Cells(1, 1), "p");
    EXPECT_EQ(grid->Cells(2, 3), "u");
}

TEST_F(GridCSVTest, ProgressIsReportedToAHundredAndTheGridIsSizedOnce) {
    WriteBytesForTest(file, "1\r\n2\r\n3\r\n4\r\n");
    std::vector<int> progress;
    int changes = 0;
    grid->OnFileProgress = [&](TObject*, SmallInt P) { progress.push_back(P); };
    grid->OnCellsChanged = [&](TObject*, TRect) { ++changes; };
    LoadFromCSV(*grid, file);
    EXPECT_EQ(progress, (std::vector<int>{25, 50, 75, 100}));
    EXPECT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(changes, 1);
}

// The rows inserted go above a shown footer's row, which stays the last row.
TEST_F(GridCSVTest, InsertKeepsTheFooterRowBelowTheNewRows) {
    WriteBytesForTest(file, "p,q\r\nr,s\r\n");
    Fill(grid, {{"a", "b"}, {"sum", "2"}});
    grid->FloatingFooter()->SetVisible(true);
    InsertFromCSV(*grid, file);
    ASSERT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(Row(grid, 0), (std::vector<String>{"a", "b"}));
    EXPECT_EQ(Row(grid, 1), (std::vector<String>{"p", "q"}));
    EXPECT_EQ(Row(grid, 2), (std::vector<String>{"r", "s"}));
    EXPECT_EQ(Row(grid, 3), (std::vector<String>{"sum", "2"}));
}

TEST_F(GridCSVTest, AMissingInputAndAnOutputThatCannotBeMadeRaise) {
    const String missing = folder + "/none.csv", badOut = folder + "/no-such-dir/out.csv";
    try {
        LoadFromCSV(*grid, missing);
        ADD_FAILURE() << "nothing raised";
    } catch (const EVerAvurError& E) {
        EXPECT_EQ(E.Message(), "Cannot open file " + missing);
    }
    for (bool append : {false, true}) {
        try {
            OutputToCSV(*grid, badOut, append);
            ADD_FAILURE() << "nothing raised";
        } catch (const EVerAvurError& E) {
            EXPECT_EQ(E.Message(), "Cannot Create file " + badOut);
        }
    }
}

// A file with Cyrillic texts loaded into a grid on screen: the grid widens to the file's
// widest line, the loaded cells show text and the cells the file left empty show none.
TEST(GridCSVOnScreen, ALoadedFileShowsInTheCellsItFilled) {
    PaintGrid<> f([](TRedIzevozUvuv* G) { G->SetDefaultColWidth(90); });
    const String folder = OfficeFolder(), file = folder + "/devices.csv";
    // Адрес;Прибор / 2;Ярен-М;КВР-01;ЗУВ-03;ТЛН / 3;;Ярен-М
    WriteBytesForTest(file,
                      "\xC0\xE4\xF0\xE5\xF1;\xCF\xF0\xE8\xE1\xEE\xF0\r\n"
                      "2;\xDF\xF0\xE5\xED-\xCC;\xCA\xC2\xD0-01;\xC7\xD3\xC2-03;\xD2\xCB\xCD\r\n"
                      "3;;\xDF\xF0\xE5\xED-\xCC\r\n");
    LoadFromCSV(*f.grid, file);
    f.app.RunUntilIdle();
    EXPECT_EQ(f.grid->ColCount(), 5);
    EXPECT_EQ(f.grid->RowCount(), 3);
    EXPECT_EQ(f.grid->Cells(1, 1), "\xDF\xF0\xE5\xED-\xCC");
    auto Ink = [&](int ACol, int ARow) {
        TRect R = f.Cell(ACol, ARow);
        R = TRect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2);
        return f.Count(R, IsDarkInk);
    };
    for (auto [col, row] : std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {2, 2}})
        EXPECT_GT(Ink(col, row), 20) << col << "," << row;
    for (auto [col, row] : std::vector<std::pair<int, int>>{{1, 2}, {3, 2}, {4, 2}})
        EXPECT_EQ(Ink(col, row), 0) << col << "," << row;
}

}  // namespace

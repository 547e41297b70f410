// The client's exports as the user runs them from the button panel: the charts as
// bitmap files, the table as fixed-width text and as a workbook, each read back by an
// independent reader; the questions before replacing files; the boxes after.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <sstream>

#include "grid/VerAvur.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SaveCalls.h"
#include "platform/rtl/StrUtils.h"
#include "tests/app/client/ClientCommandFixture.h"
#include "tests/platform/ole/OfficeTestSupport.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/SaveCallsDisarmed.h"

namespace {

// Width, height and the number of distinct colours of a BMP file, read by Python from
// the file's own header and rows ("error" when it is no BMP it can read).
std::string ClientBmpFacts(const std::string& Path) {
    const std::string script = Utf8(u8R"(
import struct, sys
d = open(sys.argv[1], 'rb').read()
if d[:2] != b'BM': print('error'); sys.exit()
off, = struct.unpack('<I', d[10:14]); w, h = struct.unpack('<ii', d[18:26]); bpp, = struct.unpack('<H', d[28:30])
stride = ((w * bpp + 31) // 32) * 4
colours = set()
for y in range(abs(h)):
    row = d[off + y * stride: off + y * stride + w * bpp // 8]
    colours.update(row[i:i + bpp // 8] for i in range(0, len(row), bpp // 8))
print(w, abs(h), len(colours) > 2)
)");
    return RunPython(ExtractFileDir(Path), script, Quoted(Path));
}

std::string ClientFileText(const std::string& Path) {
    std::ifstream in(Path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void ExpectBox(const TRecordedBox& Box, const String& Text, const String& Caption, UINT Icon, UINT Buttons = MB_OK) {
    EXPECT_EQ(Box.Text, Text);
    EXPECT_EQ(Box.Caption, Caption);
    EXPECT_EQ(Box.Icon(), Icon);
    EXPECT_EQ(Box.Buttons(), Buttons);
}

String ReplaceQuestion(const std::string& Name) { return "Файл '" + Name + "' уже суще" "c" "твует. Заменить?"; }

// The names in Folder, hidden ones too, sorted.
std::vector<std::string> FolderEntries(const std::string& Folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(Folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// One export as the tests run it: its button, the command the button runs, its caption
// and the files it writes.
struct ExportRun {
    const char* what;
    TClientButton button;
    void (TZUVClient_Form::*command)();
    const char* caption;
    std::vector<const char*> files;  // behind the base name
};

const ExportRun ExportRuns[] = {
    {"bitmaps", SaveBitmapsButton, &TZUVClient_Form::SaveClientChartBitmaps, "Сохранение в BMP-файл",
     {"_RH.BMP", "_TC.BMP"}},
    {"text", SaveTextButton, &TZUVClient_Form::SaveClientTableText, "Сохранение в TXT-файл", {".TXT"}},
    {"workbook", ExportXlsButton, &TZUVClient_Form::ExportClientTableXls, "Экспорт в Excel", {".XLSX"}},
};

// Old files under every name the export writes, and the answers that let it replace them.
void PrepareOldExportFiles(ClientWithArchive& S, const ExportRun& Run) {
    for (const char* f : Run.files) std::ofstream(S.Base() + f) << "old";
    S.app.AnswerNextDialog(S.folder, "folder");
    for (size_t i = 0; i < Run.files.size(); ++i) S.app.AnswerNextBox(IDYES);
}

}  // namespace

TEST(ClientExport, BitmapsHoldEachChartInItsOwnSize) {
    for (bool kvr : {false, true}) {
        SCOPED_TRACE(kvr ? "КВР" : "humidity");
        ClientWithArchive s(kvr ? "bmp-kvr" : "bmp", kvr);
        const std::string rh = s.Base() + "_RH.BMP", t = s.Base() + (kvr ? ".BMP" : "_TC.BMP");
        s.app.AnswerNextDialog(s.folder, "folder");
        s.app.AnswerNextBox(IDOK);
        s.Press(SaveBitmapsButton);

        ASSERT_EQ(s.app.Boxes().size(), 1u);
        if (kvr) {
            ExpectBox(s.app.Boxes()[0], "Файл '" + t + "' успешно сохранен.", "Сохранение в BMP-файл",
                      MB_ICONINFORMATION);
            EXPECT_FALSE(std::filesystem::exists(rh));
            EXPECT_FALSE(std::filesystem::exists(s.Base() + "_TC.BMP"));
        } else {
            ExpectBox(s.app.Boxes()[0], "Файлы '" + rh + "' и '" + t + "' успешно сохранены.",
                      "Сохранение в BMP-файл", MB_ICONINFORMATION);
            EXPECT_EQ(ClientBmpFacts(rh), std::to_string(s.client->RH_Chart->Width()) + " " +
                                              std::to_string(s.client->RH_Chart->Height()) + " True\n");
        }
        EXPECT_EQ(ClientBmpFacts(t), std::to_string(s.client->TC_Chart->Width()) + " " +
                                         std::to_string(s.client->TC_Chart->Height()) + " True\n");
    }
}

TEST(ClientExport, AnExistingFileIsReplacedOnlyWhenEveryQuestionIsAnsweredYes) {
    struct Case {
        std::vector<int> answers;
        bool written;
    };
    const Case cases[] = {{{IDNO}, false}, {{IDYES, IDNO}, false}, {{IDYES, IDYES}, true}};
    for (const Case& c : cases) {
        ClientWithArchive s("replace");
        const std::string rh = s.Base() + "_RH.BMP", t = s.Base() + "_TC.BMP";
        std::ofstream(rh) << "old";
        std::ofstream(t) << "old";
        s.app.AnswerNextDialog(s.folder, "folder");
        for (int a : c.answers) s.app.AnswerNextBox(a);
        if (c.written) s.app.AnswerNextBox(IDOK);
        s.Press(SaveBitmapsButton);

        ASSERT_EQ(s.app.Boxes().size(), c.answers.size() + (c.written ? 1 : 0));
        ExpectBox(s.app.Boxes()[0], ReplaceQuestion(rh), "Сохранение в BMP-файл", MB_ICONWARNING, MB_YESNO);
        if (c.answers.size() > 1)
            ExpectBox(s.app.Boxes()[1], ReplaceQuestion(t), "Сохранение в BMP-файл", MB_ICONWARNING, MB_YESNO);
        // A No keeps both files as they were, also the one agreed to before.
        EXPECT_EQ(ClientFileText(rh) == "old", !c.written);
        EXPECT_EQ(ClientFileText(t) == "old", !c.written);
        if (c.written) {
            EXPECT_EQ(ClientFileText(t).substr(0, 2), "BM");
        }
    }
}

TEST(ClientExport, TheTextTableHasTheHintsAsItsHeaderAndFixedColumns) {
    ClientWithArchive s("text");
    TRedIzevozUvuv& grid = *s.client->ZUVPoll_RedIzevozUvuv;
    const std::string name = s.Base() + ".TXT";
    s.app.AnswerNextDialog(s.folder, "folder");
    s.app.AnswerNextBox(IDOK);
    s.Press(SaveTextButton);

    ASSERT_EQ(s.app.Boxes().size(), 1u);
    ExpectBox(s.app.Boxes()[0], "Файл '" + name + "' успешно сохранен.", "Сохранение в TXT-файл", MB_ICONINFORMATION);
    // What each cell of the file should show: the header row of the device columns
    // shows their hints, the rest the table's cells.
    const std::vector<String>& hints = s.client->ColumnHints;
    ASSERT_EQ(hints.size(), 24u);
    ASSERT_EQ(grid.ColCount(), 25);
    auto expected = [&](int Col, int Row) { return Row == 0 && Col > 0 ? hints[Col - 1] : grid.Cells(Col, Row); };
    std::vector<size_t> widths(size_t(grid.ColCount()), 0);
    for (int c = 0; c < grid.ColCount(); ++c)
        for (int r = 0; r < grid.RowCount(); ++r) widths[c] = std::max(widths[c], expected(c, r).size());
    EXPECT_GT(widths[1], 20u) << "a hint is wider than any value";

    std::istringstream file(ClientFileText(name));
    std::string line;
    int row = 0;
    for (; std::getline(file, line); ++row) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ASSERT_LT(row, grid.RowCount());
        size_t at = 0;
        for (int c = 0; c < grid.ColCount(); ++c) {
            const String cell = line.size() > at ? Trim(line.substr(at, widths[c])) : String();
            EXPECT_EQ(cell, Trim(expected(c, row))) << "column " << c << " row " << row;
            at += widths[c] + 1;
        }
    }
    EXPECT_EQ(row, grid.RowCount());
    EXPECT_EQ(grid.Cells(1, 2), "Ошибка связи") << "the rows are the records'";
    for (int c = 0; c < grid.ColCount(); ++c) EXPECT_EQ(grid.Cells(c, 0), "") << "header cell " << c;
}

TEST(ClientExport, ATableThatCannotBeWrittenIsReportedAndTheHeaderIsEmptyAgain) {
    ClientWithArchive s("text-error");
    // A folder in the way of the file: nothing can be written under that name.
    std::filesystem::create_directories(s.Base() + ".TXT");
    std::filesystem::create_directories(s.Base() + ".XLSX");
    s.app.AnswerNextDialog(s.folder, "folder");
    s.app.AnswerNextBox(IDOK);
    s.Press(SaveTextButton);
    s.app.AnswerNextDialog(s.folder, "folder");
    s.app.AnswerNextBox(IDOK);
    s.Press(ExportXlsButton);

    // Each box names the file and the system's reason; the workbook's blames no missing
    // spreadsheet program for it.
    ASSERT_EQ(s.app.Boxes().size(), 2u);
    ExpectBox(s.app.Boxes()[0], "Не удается создать файл '" + s.Base() + ".TXT': Это папка", "Сохранение в TXT-файл",
              MB_ICONERROR);
    ExpectBox(s.app.Boxes()[1], "Не удается создать файл '" + s.Base() + ".XLSX': Это папка", "Экспорт в Excel",
              MB_ICONERROR);
    EXPECT_FALSE(std::filesystem::exists(s.Base() + ".XLS"));
    TRedIzevozUvuv& grid = *s.client->ZUVPoll_RedIzevozUvuv;
    for (int c = 0; c < grid.ColCount(); ++c) EXPECT_EQ(grid.Cells(c, 0), "") << "header cell " << c;
}

TEST(ClientExport, TheWorkbookHoldsTheTableWithItsHeader) {
    ClientWithArchive s("xls");
    TRedIzevozUvuv& grid = *s.client->ZUVPoll_RedIzevozUvuv;
    s.app.AnswerNextDialog(s.folder, "folder");
    s.app.AnswerNextBox(IDOK);
    s.Press(ExportXlsButton);

    ASSERT_EQ(s.app.Boxes().size(), 1u);
    ExpectBox(s.app.Boxes()[0], "Файл '" + s.Base() + "' успешно сохранен.", "Экспорт в Excel", MB_ICONINFORMATION);
    const std::string book = s.Base() + ".XLSX";
    ASSERT_TRUE(std::filesystem::exists(book));
    // Every cell of the first four rows as the spreadsheet shows it (measurements are
    // numbers, times dates, each with the grid's layout), one line per row, cells
    // separated by "|".
    const std::string script = Utf8(u8R"(
import sys, datetime, openpyxl
def shown(c):
    v = c.value
    if v is None:
        return ''
    if isinstance(v, datetime.datetime):
        return v.strftime('%d.%m.%Y') + (' %d%s' % (v.hour, v.strftime(':%M:%S')) if ':' in c.number_format else '')
    if isinstance(v, datetime.time):
        return '%d%s' % (v.hour, v.strftime(':%M:%S'))
    if isinstance(v, (int, float)) and not isinstance(v, bool):
        decimals = len(c.number_format.split('.')[1]) if '.' in c.number_format else 0
        return ('%.*f' % (decimals, v)).replace('.', ',')
    return str(v)
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
for row in ws.iter_rows(min_row=1, max_row=4, max_col=25):
    print('|'.join(shown(c) for c in row))
print(all(c.value in (None, '') for row in ws.iter_rows(min_row=5) for c in row))
print(any(isinstance(c.value, (int, float)) for row in ws.iter_rows(min_row=2, max_row=4) for c in row))
)");
    std::string expected;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 25; ++c) {
            if (c > 0) expected += "|";
            expected += AnsiToUtf8(r == 0 && c > 0 ? s.client->ColumnHints[c - 1] : grid.Cells(c, r));
        }
        expected += "\n";
    }
    EXPECT_EQ(RunPython(s.folder, script, Quoted(book)), expected + "True\nTrue\n");
    for (int c = 0; c < grid.ColCount(); ++c) EXPECT_EQ(grid.Cells(c, 0), "") << "header cell " << c;
}

TEST(ClientExport, TheWorkbookAsksForBothNamesAndANoWritesNothing) {
    struct Case {
        std::vector<const char*> existing;
        std::vector<int> answers;
        bool written;
    };
    const Case cases[] = {{{".XLS"}, {IDNO}, false}, {{".XLS", ".XLSX"}, {IDYES, IDNO}, false},
                          {{".XLS", ".XLSX"}, {IDYES, IDYES}, true}};
    for (const Case& c : cases) {
        ClientWithArchive s("xls-replace");
        for (const char* ext : c.existing) std::ofstream(s.Base() + ext) << "old";
        s.app.AnswerNextDialog(s.folder, "folder");
        for (int a : c.answers) s.app.AnswerNextBox(a);
        if (c.written) s.app.AnswerNextBox(IDOK);
        s.Press(ExportXlsButton);

        ASSERT_EQ(s.app.Boxes().size(), c.answers.size() + (c.written ? 1 : 0));
        for (size_t i = 0; i < c.answers.size(); ++i)
            ExpectBox(s.app.Boxes()[i], ReplaceQuestion(s.Base() + c.existing[i]), "Экспорт в Excel", MB_ICONWARNING,
                      MB_YESNO);
        EXPECT_EQ(std::filesystem::exists(s.Base() + ".XLS"), !c.written);
        EXPECT_EQ(ClientFileText(s.Base() + ".XLSX").substr(0, 2), c.written ? "PK" : c.existing.size() > 1 ? "ol" : "");
    }
}

// A disk that fails the export, as it writes or as what was written goes to it while the
// wait box is up: no box says it was saved.
TEST(ClientExport, AFullDiskKeepsEveryOldFileAndTheBoxSaysWhy) {
    const TSaveCallsDisarmed disarmed;
    // Each fails one of the files an export writes (Nth, from 1), with Reason.
    const struct {
        const char* what;
        std::function<void(const ExportRun&, const std::function<void()>&)> failing;
        std::function<std::size_t(const ExportRun&)> nth;
        const char* reason;
    } failures[] = {
        {"full",
         [](const ExportRun&, const std::function<void()>& Press) {
             FileSizeLimit limit(100);  // as a full disk fails, with a reason of its own
             Press();
         },
         [](const ExportRun&) { return std::size_t(1); }, "Файл слишком велик"},
        // The write-back of the last file failed, once the others reached the disk.
        {"lost",
         [](const ExportRun& Run, const std::function<void()>& Press) {
             FailSaveCall(TSaveCall::RangeWait, int(Run.files.size()), EIO);
             Press();
             DisarmSaveCalls();
         },
         [](const ExportRun& Run) { return Run.files.size(); }, "Ошибка ввода-вывода"},
    };
    for (const auto& failure : failures) {
        for (const ExportRun& run : ExportRuns) {
            SCOPED_TRACE(std::string(failure.what) + " " + run.what);
            ClientWithArchive s(std::string(failure.what) + "-" + run.what);
            PrepareOldExportFiles(s, run);
            s.app.AnswerNextBox(IDOK);
            failure.failing(run, [&] { s.Press(run.button); });
            ASSERT_EQ(s.app.Boxes().size(), run.files.size() + 1);
            const TRecordedBox& box = s.app.Boxes().back();
            const std::string why = "'" + s.Base() + run.files[failure.nth(run) - 1] + "': " + failure.reason;
            EXPECT_TRUE(box.Text.size() > why.size() && box.Text.ends_with(why)) << box.Text;
            ExpectBox(box, box.Text, run.caption, MB_ICONERROR);
            std::vector<std::string> expected;
            for (const char* f : run.files) {
                EXPECT_EQ(ClientFileText(s.Base() + f), "old") << f;
                expected.push_back(FirstClientRecordStem + std::string(f));
            }
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(FolderEntries(s.folder), expected) << "no temporary is left";
        }
    }
}

TEST(ClientExport, AKilledExportLeavesTheOldFileWholeAndTheNextOneRemovesItsTemporary) {
    for (const ExportRun& run : ExportRuns) {
        SCOPED_TRACE(run.what);
        ClientWithArchive s(std::string("killed-") + run.what);
        PrepareOldExportFiles(s, run);
        s.app.AnswerNextBox(IDOK);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child is killed outright by the first write past a few bytes.
            alarm(60);  // a child that hangs ends all the same
            signal(SIGXFSZ, [](int) { kill(getpid(), SIGKILL); });
            rlimit small{};
            getrlimit(RLIMIT_FSIZE, &small);
            small.rlim_cur = 100;
            setrlimit(RLIMIT_FSIZE, &small);
            // The command itself: a click would start the button's timers, which stay with
            // the parent process.
            (s.client->*run.command)();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        s.app.ClearBoxes();
        const std::string temporary =
            "." + std::string(FirstClientRecordStem) + run.files[0] + "~" + std::to_string(child) + ".";
        std::vector<std::string> left = FolderEntries(s.folder);
        for (const char* f : run.files) EXPECT_EQ(ClientFileText(s.Base() + f), "old") << f;
        ASSERT_EQ(left.size(), run.files.size() + 1);
        EXPECT_EQ(left[0].substr(0, temporary.size()), temporary) << "the killed export's temporary";

        // The next export into the folder, answered as the killed one was (the answers given
        // before the fork are still this process's), writes the files and removes what the
        // killed one left.
        s.Press(run.button);
        ASSERT_EQ(s.app.Boxes().size(), run.files.size() + 1);
        EXPECT_EQ(s.app.Boxes().back().Icon(), UINT(MB_ICONINFORMATION));
        for (const char* f : run.files) EXPECT_NE(ClientFileText(s.Base() + f), "old") << f;
        EXPECT_EQ(FolderEntries(s.folder).size(), run.files.size()) << "the temporary is gone";
    }
}

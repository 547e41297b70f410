// The client's long actions behind the wait box: an archive opened or saved, the table
// exported, the charts printed, the archive cleared, the charts switched to 3-D or given
// value marks. The box is up while each runs, counts on as the work goes, and is gone when it
// ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "app/WaitMsg.h"
#include "app/WaitProgress.h"
#include "tests/app/client/ClientCommandFixture.h"  // brings the chart headers first
#include "charts/Series.h"
#include "controls/ZEVRadioGroup.h"
#include "platform/ui/controls/CheckBoxes.h"
#include "platform/ui/controls/Labels.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/rtl/SaveCalls.h"
#include "platform/rtl/WorkBeside.h"
#include "platform/win/Painting.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/SaveCallsDisarmed.h"
#include "tests/support/Snapshots.h"

namespace {

// What the wait box showed, each time it showed a new count.
struct TShownCount {
    Int64 Done, Total;
    bool Visible;
    String Text;
};

struct WaitBoxWatch {
    WaitBoxWatch() {
        previous = SetWaitProgressHook([this](Int64 Done, Int64 Total) {
            seen.push_back({Done, Total, WaitMsg_Form->Visible(), WaitMsg_Form->Msg_Label->Caption()});
            if (OnCount) OnCount(seen.back());
        });
    }
    ~WaitBoxWatch() { SetWaitProgressHook(previous); }

    // The counts shown against Total, in the order shown.
    std::vector<Int64> CountsOf(Int64 Total) const {
        std::vector<Int64> counts;
        for (const TShownCount& s : seen)
            if (s.Total == Total) counts.push_back(s.Done);
        return counts;
    }
    bool AllVisible() const {
        for (const TShownCount& s : seen)
            if (!s.Visible) return false;
        return !seen.empty();
    }

    // The counts by what they count, in the order shown: "Записано строк" of a box
    // reading "Пожалуйста ждите...\r\nЗаписано строк: 5 из 10". Its text before the
    // first count of a stage names none: those are left out.
    std::vector<std::pair<String, std::vector<Int64>>> Stages() const {
        std::vector<std::pair<String, std::vector<Int64>>> stages;
        for (const TShownCount& s : seen) {
            const std::size_t from = s.Text.find("\r\n"), to = s.Text.rfind(": ");
            if (from == String::npos || to == String::npos) continue;
            const String stage = s.Text.substr(from + 2, to - from - 2);
            if (stages.empty() || stages.back().first != stage) stages.push_back({stage, {}});
            stages.back().second.push_back(s.Done);
        }
        return stages;
    }

    std::vector<TShownCount> seen;
    std::function<void(const TShownCount&)> OnCount;  // called as each count shows
    TWaitProgressHook previous;
};

// Counts that only grow and end at Total, in at least Steps steps.
void ExpectAdvancing(const std::vector<Int64>& Counts, Int64 Total, std::size_t Steps) {
    ASSERT_GE(Counts.size(), Steps);
    for (std::size_t i = 1; i < Counts.size(); ++i) EXPECT_LT(Counts[i - 1], Counts[i]) << "count " << i;
    EXPECT_EQ(Counts.back(), Total);
}

// An archive of two devices, 270,000 records: 8,711,944 bytes, 8508 KB, more than two of
// the pieces (4 MB) a file goes to the disk in.
constexpr Integer BigArchiveRecords = 270000;
constexpr Int64 BigArchiveKilobytes = 8508;

// Whether the archive file at Path holds Expected's records as they are.
void ExpectSavedArchive(const std::string& Path, const TClientArchive& Expected) {
    std::unique_ptr<TZUVClientSettings> block;
    const auto saved = ReadClientArchive(Path, block);
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->RecordCount, Expected.RecordCount);
    ASSERT_EQ(saved->DeviceCount, Expected.DeviceCount);
    Integer differing = 0;
    for (Integer r = 0; r < Expected.RecordCount; ++r) {
        const TClientArchiveRecord &a = saved->Records[r], &b = Expected.Records[r];
        if (a.Time != b.Time) ++differing;
        for (Integer d = 0; d < Expected.DeviceCount; ++d)
            if (std::memcmp(&a.Samples[d], &b.Samples[d], sizeof(TClientSample)) != 0) ++differing;
    }
    EXPECT_EQ(differing, 0);
}

// Magenta, which no window of the client paints.
constexpr std::uint32_t Unpainted = 0xFFFF00FFu;

// Covers the form's pixels with magenta and marks all of it, its children's too, for
// painting.
void CoverForm(TCustomForm* Form) {
    for (std::uint32_t& p : WindowSurface(Form->Handle())->Pixels) p = Unpainted;
    RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}
// How many pixels of the control on its form are still magenta.
std::ptrdiff_t StillCovered(TCustomForm* Form, TControl* Control) {
    const TPixelSurface& surface = *WindowSurface(Form->Handle());
    const TPoint at = Form->ScreenToClient(Control->ClientToScreen({0, 0}));
    std::ptrdiff_t covered = 0;
    for (int y = at.Y; y < at.Y + Control->Height(); ++y)
        for (int x = at.X; x < at.X + Control->Width(); ++x)
            if (surface.Pixels[std::size_t(y) * surface.Width + x] == Unpainted) ++covered;
    return covered;
}

}  // namespace

TEST(ClientLongActions, AnOpenedArchiveCountsTheRecordsReadAndThenShown) {
    StartedClient s;
    // More records than one piece of the file holds, so that the reading counts on too.
    constexpr Integer records = 10000;
    WaitBoxWatch watch;
    OpenArchiveOfTwoDevices(s, ClientCommandFolder("wait-open"), records);

    ASSERT_NE(s.client->ClientArchive, nullptr);
    EXPECT_EQ(s.client->NextClientRow, records + 1);
    EXPECT_TRUE(watch.AllVisible()) << "the box is up for every count";
    EXPECT_FALSE(WaitMsg_Form->Visible()) << "and gone at the end";
    EXPECT_EQ(watch.seen.front().Text, "Пожалуйста ждите...") << "the box comes before the file is read";
    std::vector<Int64> read, shown;
    for (const TShownCount& c : watch.seen) {
        if (c.Text.find("Прочитано записей") != String::npos) read.push_back(c.Done);
        if (c.Text.find("Показано записей") != String::npos) shown.push_back(c.Done);
    }
    ExpectAdvancing(read, records, 2);
    ExpectAdvancing(shown, records, 50);
    EXPECT_EQ(watch.seen.back().Text, "Пожалуйста ждите...\r\nПоказано записей: 10000 из 10000");
}

struct ExportCase {
    const char* name;
    TClientButton button;
    std::vector<String> stages;  // what the box counts, rows each, in this order
    String writing;              // the stage in which the file is written
    bool packed;                 // the file is packed last
};

class ClientLongExport : public ::testing::TestWithParam<ExportCase> {};

// The box counts each stage of the export from its start, the text file's reading of the
// table before a row is written included; the windows are painted while the file is
// written, the workbook's included, which the library packs last; and the table's header
// looks as it did all along.
TEST_P(ClientLongExport, CountsEachStageBehindTheWaitBoxAndPaintsTheWindowAsItWas) {
    const ExportCase& e = GetParam();
    StartedClient s;
    const std::string folder = ClientCommandFolder(std::string("wait-") + e.name);
    // Rows enough for the workbook to be written in several blocks.
    OpenArchiveOfTwoDevices(s, folder, 3000);
    const Int64 rows = s.client->ZUVPoll_RedIzevozUvuv->RowCount();
    ASSERT_EQ(rows, 3001);
    dynamic_cast<TPageControl*>(s.client->FindComponent("ZUVClient_PageControl"))->SetActivePageIndex(1);
    s.app.RunUntilIdle();
    const std::vector<std::uint32_t> before = WindowSurface(s.client->Handle())->Pixels;
    // The table's pixels: the rest of the window may show the focus leaving for the box.
    TRedIzevozUvuv* table = s.client->ZUVPoll_RedIzevozUvuv;
    TPoint corners[2] = {{0, 0}, {table->Width(), table->Height()}};
    MapWindowPoints(table->Handle(), s.client->Handle(), corners, 2);
    ASSERT_GT(corners[1].Y - corners[0].Y, 20) << "the table is on show";
    const auto tableLooksAsBefore = [&] {
        const TPixelSurface& now = *WindowSurface(s.client->Handle());
        for (int y = corners[0].Y; y < corners[1].Y; ++y)
            for (int x = corners[0].X; x < corners[1].X; ++x)
                if (now.Pixels[std::size_t(y) * now.Width + x] != before[std::size_t(y) * now.Width + x]) return false;
        return true;
    };
    s.app.ClearBoxes();
    WaitBoxWatch watch;
    // Each count comes a second after the one before it, so that the windows are painted
    // with it; the client window is marked for painting each time. A count finding it
    // painted tells a paint since the count before.
    int paintedWhileWriting = 0, differing = 0;
    bool writing = false;  // the file's writing has begun
    watch.OnCount = [&](const TShownCount& Count) {
        if (!GetUpdateRect(s.client->Handle(), nullptr, FALSE)) {
            if (writing) ++paintedWhileWriting;
            if (!tableLooksAsBefore()) ++differing;
        }
        writing = writing || Count.Text.find(e.writing) != String::npos;
        InvalidateRect(s.client->Handle(), nullptr, FALSE);
        s.app.TestClock().Advance(1000);
    };
    s.app.AnswerNextDialog(folder, "folder");
    s.app.AnswerNextBox(IDOK);
    auto* item = dynamic_cast<TZEVSpecialButton*>(s.client->ZUVClient_ZEVButtonPanel->Buttons()->GetItem(e.button));
    ASSERT_NE(item, nullptr);
    s.app.Click(item->Btn());

    ASSERT_EQ(s.app.Boxes().size(), 1u);
    EXPECT_NE(s.app.Boxes()[0].Text.find("успешно сохранен"), String::npos) << s.app.Boxes()[0].Text;
    EXPECT_TRUE(watch.AllVisible());
    EXPECT_FALSE(WaitMsg_Form->Visible());
    EXPECT_EQ(watch.seen.front().Text, "Пожалуйста ждите...");
    auto stages = watch.Stages();
    // The file reaches the disk last, its kilobytes counted up to all of them.
    ASSERT_FALSE(stages.empty());
    EXPECT_EQ(stages.back().first, "Записано на диск, КБ");
    EXPECT_GT(watch.seen.back().Total, 0);
    EXPECT_EQ(watch.seen.back().Done, watch.seen.back().Total);
    EXPECT_TRUE(std::is_sorted(stages.back().second.begin(), stages.back().second.end()));
    stages.pop_back();
    if (e.packed) {
        // The library packs the workbook before: the data it goes through, in kilobytes for
        // so small a file, up to all of it (or where the system does not tell that, the
        // file's size, in kilobytes too, with no total).
        ASSERT_FALSE(stages.empty());
        const bool told = ThreadBytesRead(ThisThreadNumber()) >= 0;
        const String packing = told ? "Обработано данных, КБ" : "Размер файла, КБ";
        EXPECT_EQ(stages.back().first, packing);
        const auto last = std::find_if(watch.seen.rbegin(), watch.seen.rend(), [&](const TShownCount& c) {
            return c.Text.find(packing) != String::npos;
        });
        ASSERT_NE(last, watch.seen.rend());
        EXPECT_GT(told ? last->Total : last->Done, 0);
        if (told) {
            EXPECT_EQ(last->Done, last->Total);
        }
        EXPECT_TRUE(std::is_sorted(stages.back().second.begin(), stages.back().second.end()));
        stages.pop_back();
    }
    ASSERT_EQ(stages.size(), e.stages.size());
    for (std::size_t i = 0; i < stages.size(); ++i) {
        SCOPED_TRACE(e.stages[i]);
        EXPECT_EQ(stages[i].first, e.stages[i]);
        ExpectAdvancing(stages[i].second, rows, 5);
    }
    EXPECT_GT(paintedWhileWriting, 0) << "the windows are painted while the file is written";
    EXPECT_EQ(differing, 0) << "the table looks as it did";
    s.app.RunUntilIdle();
    EXPECT_TRUE(WindowSurface(s.client->Handle())->Pixels == before);
}

INSTANTIATE_TEST_SUITE_P(Exports, ClientLongExport,
                         ::testing::Values(ExportCase{"text", SaveTextButton, {"Просмотрено строк", "Записано строк"},
                                                      "Записано строк", false},
                                           ExportCase{"workbook", ExportXlsButton, {"Записано строк", "Сохранено строк"},
                                                      "Сохранено строк", true}),
                         [](const auto& Info) { return std::string(Info.param.name); });

// A big archive saved onto a disk that holds the file's flush (a slow stick, a network
// share): the box is up before the file is written, counts its kilobytes written and then
// those on the disk, and while the disk holds the flush it shows only what the disk took
// (the first two pieces) while the client window, uncovered meanwhile, is painted again.
// The file is whole once saved.
TEST(ClientLongActions, AnArchiveSavedOntoASlowDiskIsCountedBehindTheBoxWithTheWindowsPainted) {
    ClientWithDay s("wait-save", 300);
    const TSaveCallsDisarmed disarmed;
    s.client->ClientArchive = ArchiveTestRecords(BigArchiveRecords, 2);
    const std::string path = s.folder + "/day.zuv";

    // The first flush made beside the window's thread, the file's, waits, the clock moved
    // on a second so that the windows are due to be painted, until the client's chart has
    // been drawn.
    const std::thread::id windowThread = std::this_thread::get_id();
    std::mutex lock;
    std::condition_variable drawn;
    std::atomic<int> flushedBeside{0};
    std::atomic<bool> holding{false};
    bool drawnWhileHeld = false, boxUpThen = false;
    String boxTextThen;
    BeforeSaveCall(TSaveCall::Fsync, [&] {
        if (std::this_thread::get_id() == windowThread || flushedBeside++ != 0) return;
        holding = true;
        s.app.TestClock().Advance(1000);
        std::unique_lock<std::mutex> hold(lock);
        EXPECT_TRUE(drawn.wait_for(hold, std::chrono::seconds(30), [&] { return drawnWhileHeld; }));
        holding = false;
    });
    std::atomic<int> writtenOnWindowThread{0};
    BeforeSaveCall(TSaveCall::Write, [&] {
        if (std::this_thread::get_id() == windowThread) ++writtenOnWindowThread;
    });
    s.client->RH_Chart->OnAfterDraw = [&](TObject*) {
        if (!holding) return;
        std::lock_guard<std::mutex> hold(lock);
        boxUpThen = WaitMsg_Form->Visible();
        boxTextThen = WaitMsg_Form->Msg_Label->Caption();
        drawnWhileHeld = true;
        drawn.notify_all();
    };
    // Once the file is written, the client window is covered, as another window leaving
    // it would leave it; what of its charts is still covered once the disk took the whole
    // file. (The borders of its edits and buttons are painted apart from their insides.)
    WaitBoxWatch watch;
    std::ptrdiff_t coveredAtEnd = -1;
    watch.OnCount = [&](const TShownCount& Count) {
        if (Count.Done != Count.Total) return;
        if (Count.Text.find("Записано в файл") != String::npos) {
            CoverForm(s.client);
            s.client->RH_Chart->Invalidate();
        } else if (Count.Text.find("Записано на диск") != String::npos) {
            coveredAtEnd = StillCovered(s.client, s.client->RH_Chart) + StillCovered(s.client, s.client->TC_Chart);
        }
    };
    s.app.AnswerNextDialog(path, "save");
    s.Press(SaveArchiveButton);
    s.client->RH_Chart->OnAfterDraw = nullptr;

    ASSERT_EQ(flushedBeside, 2) << "the file's flush and its folder's ran beside the window's thread";
    EXPECT_EQ(writtenOnWindowThread, 0) << "and so did its writes";
    EXPECT_TRUE(drawnWhileHeld) << "the client window is painted while the disk flushes";
    EXPECT_TRUE(boxUpThen);
    EXPECT_EQ(boxTextThen, "Пожалуйста ждите...\r\nЗаписано на диск, КБ: 8192 из 8508");
    EXPECT_EQ(coveredAtEnd, 0) << "the charts painted again";
    EXPECT_EQ(watch.seen.front().Text, "Пожалуйста ждите...");
    EXPECT_TRUE(watch.AllVisible());
    const auto stages = watch.Stages();
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_EQ(stages[0].first, "Записано в файл, КБ");
    EXPECT_EQ(stages[1].first, "Записано на диск, КБ");
    for (const auto& stage : stages) {
        EXPECT_TRUE(std::is_sorted(stage.second.begin(), stage.second.end()));
        EXPECT_EQ(stage.second.back(), BigArchiveKilobytes);
    }
    EXPECT_FALSE(WaitMsg_Form->Visible());
    EXPECT_TRUE(s.app.Boxes().empty());
    ExpectSavedArchive(path, *s.client->ClientArchive);
}

// A save whose file cannot be written or flushed beside the window is refused as it
// always was: the system's reason in the error box, which the wait box leaves free; the
// old file stays as it was and nothing is left beside it; the box never counted the
// whole file on the disk.
TEST(ClientLongActions, AnArchiveThatCannotBeWrittenOrFlushedBesideTheWindowIsRefusedAsBefore) {
    ClientWithDay s("wait-save-fails", 300);
    const TSaveCallsDisarmed disarmed;
    const std::string path = s.folder + "/day.zuv";
    ASSERT_TRUE(WriteClientArchive(*ArchiveTestRecords(3, 2), s.client->ZUVClientSettings, path));
    const std::vector<Byte> old = ArchiveFileBytes(path);
    s.client->ClientArchive = ArchiveTestRecords(BigArchiveRecords, 2);
    // Whether the wait box was up when each message box came.
    std::vector<bool> waitBoxUnder;
    TMessageBoxPresenter driver = SetMessageBoxPresenter(nullptr);
    SetMessageBoxPresenter([&](const TMessageBoxRequest& Box) {
        waitBoxUnder.push_back(WaitMsg_Form->Visible());
        return driver(Box);
    });
    struct TPresenterBack {
        TMessageBoxPresenter& Driver;
        ~TPresenterBack() { SetMessageBoxPresenter(Driver); }
    } presenterBack{driver};
    const struct {
        const char* What;
        TSaveCall Call;
        int Nth, Errno;
        const char* Reason;
    } cases[] = {
        {"a write half-way", TSaveCall::Write, 60, ENOSPC, "Нет места на диске"},
        {"the first piece's flush", TSaveCall::RangeWait, 1, EIO, "Ошибка ввода-вывода"},
        {"the file's fsync", TSaveCall::Fsync, 1, EIO, "Ошибка ввода-вывода"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        s.app.ClearBoxes();
        waitBoxUnder.clear();
        WaitBoxWatch watch;
        FailSaveCall(c.Call, c.Nth, c.Errno);
        s.app.AnswerNextDialog(path, "save");
        s.app.AnswerNextBox(IDYES, "Заменить?");
        s.app.AnswerNextBox(IDOK);
        s.Press(SaveArchiveButton);
        DisarmSaveCalls();

        ASSERT_EQ(s.app.Boxes().size(), 2u);
        EXPECT_EQ(s.app.Boxes()[1].Text, "Ошибка записи файла '" + path + "': " + c.Reason);
        EXPECT_EQ(s.app.Boxes()[1].Caption, "Ошибка");
        EXPECT_EQ(s.app.Boxes()[1].Icon(), UINT(MB_ICONERROR));
        EXPECT_EQ(waitBoxUnder, (std::vector<bool>{false, false}));
        EXPECT_FALSE(WaitMsg_Form->Visible());
        EXPECT_TRUE(watch.AllVisible()) << "the box was up while the file was saved";
        for (const TShownCount& count : watch.seen)
            EXPECT_FALSE(count.Text.find("Записано на диск") != String::npos && count.Done == count.Total);
        EXPECT_EQ(ArchiveFileBytes(path), old);
        EXPECT_EQ(FilesIn(s.folder), std::vector<String>{"day.zuv"});
    }
}

// Printing counts its pages behind the box, which is up before the first page is printed
// (the print dialog leaves no trace behind it), and while a page goes into its file, how
// much of its drawing is in, then the seconds the page and at last the document take to
// be written out.
TEST(ClientLongActions, PrintingRunsBehindTheWaitBox) {
    ClientWithDay s("wait-print-clear", 300);
    struct PrintersBack {
        ~PrintersBack() { ResetPrinters(); }
    } printersBack;
    const String folder = PrintFolder();
    SetPrinters({PdfPrinter("PDF", folder)});
    {
        WaitBoxWatch watch;
        s.app.AnswerNextDialog("2", "print");
        s.Press(PrintChartsButton);
        EXPECT_EQ(FilesIn(folder), (std::vector<String>{"Графики (2).pdf", "Графики.pdf"}));
        ASSERT_FALSE(watch.seen.empty());
        EXPECT_EQ(watch.seen.front().Text, "Пожалуйста ждите...");
        EXPECT_TRUE(watch.AllVisible());
        // Each page's drawing, then the file's size as the page is written out, then the
        // page counted; the second page of each copy's document is counted once the
        // document is completed, the file's size told meanwhile.
        const auto stages = watch.Stages();
        ASSERT_EQ(stages.size(), 14u);
        std::size_t i = 0;
        for (Int64 page = 1; page <= 4; ++page) {
            SCOPED_TRACE(page);
            const String pageText = "Страница " + IntToStr(page) + " из 4";
            EXPECT_EQ(stages[i].first, pageText + ", элементов");
            EXPECT_FALSE(stages[i].second.empty());
            EXPECT_EQ(stages[i + 1].first, pageText + ", запись в файл, с");
            EXPECT_TRUE(std::is_sorted(stages[i + 1].second.begin(), stages[i + 1].second.end()));
            i += 2;
            if (page % 2 == 0) {
                EXPECT_EQ(stages[i].first, "Завершение документа, с");
                EXPECT_TRUE(std::is_sorted(stages[i].second.begin(), stages[i].second.end()));
                ++i;
            }
            EXPECT_EQ(stages[i].first, "Напечатано страниц");
            EXPECT_EQ(stages[i].second, std::vector<Int64>{page});
            ++i;
        }
        EXPECT_EQ(watch.seen.back().Text, "Пожалуйста ждите...\r\nНапечатано страниц: 4 из 4");
        EXPECT_FALSE(WaitMsg_Form->Visible());
    }
}

// Clearing a day ("Очистить массив") counts the table's rows as it lets go of them, a block
// at a time, and paints the windows meanwhile: each count comes a second after the one
// before it, and the client window, marked for painting at each, has been painted by the
// next. The memory goes back to the system as it goes.
TEST(ClientLongActions, ClearingADayCountsTheRowsItFreesAndKeepsTheWindowsPainted) {
    ClientWithDay s("wait-clear", 3000);
    const Int64 freed = s.client->ZUVPoll_RedIzevozUvuv->RowCount() - 30;  // the table keeps 30 rows
    WaitBoxWatch watch;
    int between = 0, painted = 0;  // counts of rows after the first, and those finding it painted
    bool rowsCounted = false;
    watch.OnCount = [&](const TShownCount& Count) {
        const bool rows = Count.Text.find("Удалено строк") != String::npos;
        if (rows && rowsCounted) {
            ++between;
            if (!GetUpdateRect(s.client->Handle(), nullptr, FALSE)) ++painted;
        }
        rowsCounted = rowsCounted || rows;
        InvalidateRect(s.client->Handle(), nullptr, FALSE);
        s.app.TestClock().Advance(1000);
    };
    s.app.AnswerNextBox(IDYES, "Все данные будут потеряны, продолжить?");
    s.Press(ClearArchiveButton);

    EXPECT_EQ(s.client->ClientArchive, nullptr);
    EXPECT_EQ(s.client->ZUVPoll_RedIzevozUvuv->RowCount(), 30);
    EXPECT_TRUE(watch.AllVisible());
    EXPECT_EQ(watch.seen.front().Text, "Пожалуйста ждите...");
    const auto stages = watch.Stages();
    ASSERT_EQ(stages.size(), 1u);
    EXPECT_EQ(stages[0].first, "Удалено строк");
    ExpectAdvancing(stages[0].second, freed, 3);
    EXPECT_GE(between, 2);
    EXPECT_EQ(painted, between) << "the windows are painted between every two counts";
    EXPECT_FALSE(WaitMsg_Form->Visible());
    // The rows let go of are drawn as the emptied ones were, as tall as before and in the
    // window's colour.
    dynamic_cast<TPageControl*>(s.client->FindComponent("ZUVClient_PageControl"))->SetActivePageIndex(1);
    s.app.RunUntilIdle();
    TRedIzevozUvuv* table = s.client->ZUVPoll_RedIzevozUvuv;
    for (int row : {2, 3, 29}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(table->RowHeights(row), table->RowHeights(1));
        const TRect cell = table->CellRect(1, row);
        if (cell.Height() <= 4) continue;  // below the table's view
        int other = 0;
        for (int y = cell.Top + 2; y < cell.Bottom - 2; ++y)
            for (int x = cell.Left + 2; x < cell.Right - 2; ++x)
                if ((s.app.Pixel(table->Handle(), x, y) & 0xFFFFFF) != 0xFFFFFF) ++other;
        EXPECT_EQ(other, 0);
    }
    s.app.SaveToPNG(s.client, SnapshotPath("ClientClearedTable.png"));
}

TEST(ClientLongActions, ThreeDimensionsAndValueMarksAreDrawnBehindTheWaitBox) {
    ClientWithDay s("wait-view", 300);
    struct Case {
        const char* name;
        std::function<void()> act;
    } cases[] = {
        {"3-D on", [&] { s.app.Click(s.client->Visible3D_CheckBox); }},
        {"3-D off", [&] { s.app.Click(s.client->Visible3D_CheckBox); }},
        {"value marks", [&] { s.app.Click(s.client->Marks_ZEVRadioGroup->Buttons(1)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaitBoxWatch watch;
        c.act();
        ASSERT_FALSE(watch.seen.empty());
        EXPECT_TRUE(watch.AllVisible());
        EXPECT_EQ(watch.seen.front().Text, "Пожалуйста ждите...");
        EXPECT_FALSE(WaitMsg_Form->Visible());
    }
    EXPECT_FALSE(s.client->Visible3D_CheckBox->Checked());
    EXPECT_TRUE(s.client->PollList[0]->RHSeries->Marks()->Visible());
}

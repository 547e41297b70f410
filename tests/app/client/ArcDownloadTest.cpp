// The archive download dialog against a simulated networked instrument over Modbus TCP:
// the search, the walk over the found blocks in ring order, the records it gives the
// client, stopping, failed blocks, refused answers, the time and connection dock
// buttons, and the same ring read over RTU and from its ".bin" image.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "charts/Chart.h"  // before the control library, whose bevel names clash with the charts'
#include "app/NumInput.h"
#include "app/PortSettings.h"
#include "app/client/ArcDownload.h"
#include "app/client/ClientArchiveFiles.h"
#include "controls/ZEVButton.h"
#include "controls/ZEVDockButton.h"
#include "controls/ZEVProgress.h"
#include "grid/editors/VivIdov.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/TimerComponent.h"
#include "platform/ui/controls/DateTimePickers.h"
#include "platform/ui/controls/Labels.h"
#include "platform/ui/controls/Memo.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/Painting.h"
#include "tests/app/NetworkTests.h"
#include "tests/app/SimulatedInstrument.h"
#include "tests/app/client/DownloadFixture.h"
#include "tests/support/Later.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/Snapshots.h"

namespace {

// The manual clock of a download over the serial line: while the program has the line
// open for a request, the clock stands until the simulator's reply to it is in the port
// whole, so the program's time-outs run against the instrument's answers and not
// against how fast the loop spins.
class SerialPacedClock : public ManualClock {
public:
    // Takes over date and millisecond count from the clock in place, so the program sees no jump.
    // Both must be read before SetClock makes this object the clock that is asked. Requests are
    // counted from here on, so the simulator must not have received one earlier, or its numbers
    // would no longer match FRequests.
    SerialPacedClock(SimulatedInstrument& Sim, SerialDrv::TSerialPortDriver* Driver) : FSim(Sim), FDriver(Driver) {
        SetNow(Now());
        Advance(Clock().Milliseconds());
        FOld = &Clock();
        SetClock(this);
    }
    // Moves the old clock on by the time that passed here before putting it back, so its
    // milliseconds never step backwards for the program. The cast is unchecked: the clock in place
    // at construction has to be a ManualClock.
    ~SerialPacedClock() override {
        static_cast<ManualClock*>(FOld)->Advance(Milliseconds() - FOld->Milliseconds());
        SetClock(FOld);
    }
    // The program's waiting loop ends up here. The first sleep after the line opens blocks in real
    // time until the reply has arrived; later sleeps on the same opening just advance the clock.
    // This relies on the program opening the line once per request, as FRequests goes up by one
    // per opening.
    void Sleep(std::uint32_t Ms) override {
        if (FDriver->Connected() && !FJudged) {
            FJudged = true;
            // A request without a reply gives 0 bytes and skips the wait, so the clock runs on and
            // the program's own time-out expires.
            if (const size_t bytes = ReplyBytes(++FRequests); bytes > 0) WaitForLineInput(FDriver, static_cast<DWORD>(bytes));
        }
        // A closed line arms the judgement again for the next request.
        if (!FDriver->Connected()) FJudged = false;
        Advance(Ms);
    }

private:
    // Bytes of the simulator's reply to its request Number; 0 when it gave none.
    size_t ReplyBytes(int Number) {
        // The trailing space keeps request 1 from matching the lines of request 12.
        const std::string mark = "#" + std::to_string(Number) + " ";
        // The log may hold several lines for one request, and the one that tells its outcome can
        // come late. The inner loop leaves from at the end of the lines read, so the next
        // WaitForLine looks at new lines alone and blocks until one with the mark arrives.
        for (size_t from = 0; !FSim.WaitForLine(mark, from).empty();) {
            for (; from < FSim.Lines().size(); ++from) {
                const std::string& line = FSim.Lines()[from];
                if (line.find(mark) == std::string::npos) continue;
                if (line.find(" no reply") != std::string::npos) return 0;
                if (const size_t at = line.find(" -> "); at != std::string::npos) {
                    // Skips the four characters of the arrow and counts two-character words up to
                    // the first word of another length: " -> F7 03 02" gives 3.
                    std::istringstream hex(line.substr(at + 4));
                    size_t n = 0;
                    for (std::string byte; hex >> byte && byte.size() == 2;) ++n;
                    return n;
                }
            }
        }
        // Reached when the log ended or stayed silent for the limit of a read; the caller then
        // treats the request as unanswered.
        return 0;
    }

    SimulatedInstrument& FSim;
    SerialDrv::TSerialPortDriver* FDriver;
    TClock* FOld = nullptr;
    int FRequests = 0;
    bool FJudged = false;
};

constexpr Integer DownloadRingStart = 1700000000;
const char* const StopQuestion = "\n\r\n\r           Остановить загрузку?";

// The block number goes low byte first behind the command: block 11 gives "F7 52 4D 2A 0B 00". F7
// is 247, the ID the dialog shows.
std::string SelectFrame(int Block) {
    char text[32];
    std::snprintf(text, sizeof text, "F7 52 4D 2A %02X %02X", Block & 0xFF, Block >> 8);
    return text;
}
const std::string InfoFrame = "F7 51 4D 2A";
const std::string BlockFrame = "F7 53 4D 2A";
// Begin 0 and end 0x7FFFFFFF, four bytes each, low byte first: the range the dialog holds when it
// opens.
const std::string WholeRangeFrame = "F7 50 4D 2A 00 00 00 00 FF FF FF 7F";

// A block takes two requests, one to select it and one to read it, so a walk over five blocks is
// ten frames. A block listed twice stands for a second try, which selects it again.
std::vector<std::string> BlockWalk(const std::vector<int>& Blocks) {
    std::vector<std::string> frames;
    for (int b : Blocks) {
        frames.push_back(SelectFrame(b));
        frames.push_back(BlockFrame);
    }
    return frames;
}

// 25569 is the day number of 1 January 1970. The sum is formed in long double, so rounding to
// TDateTime comes last.
TDateTime RingTime(Int64 Seconds) { return static_cast<TDateTime>(Seconds / 86400.0L + 25569.0L); }

// The pixels of a part of a window as it shows them now: what was painted last, without
// painting anything.
std::vector<std::uint32_t> ShownPixels(TWinControl* Window, const TRect& r) {
    // The rectangle is relative to Window, while the surface may start elsewhere, hence the origin
    // added to both coordinates. A window without a paint target gives an empty vector, which
    // compares unequal to any real picture.
    TPaintTarget t;
    if (!GetPaintTarget(Window->Handle(), &t, false)) return {};
    std::vector<std::uint32_t> pixels;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) pixels.push_back(t.Surface->At(t.Origin.X + x, t.Origin.Y + y));
    return pixels;
}

// The begin or the end of the range the client's time strip shows.
TDateTime StripTime(TZUVClient_Form* Client, bool Begin) {
    // Day and time of day sit in two editors, and either value may carry the other part as well.
    // Taking the whole part of one and the fraction of the other drops it: 45324.9 and 12.25 give
    // 45324.25.
    TVivIdovEdit* date = Begin ? Client->BeginDate_VivIdovEdit : Client->EndDate_VivIdovEdit;
    TVivIdovEdit* time = Begin ? Client->BeginTime_VivIdovEdit : Client->EndTime_VivIdovEdit;
    return Trunc(date->GetDateValue()) + (time->GetTimeValue() - Trunc(time->GetTimeValue()));
}

std::string MemoText(TMemo* Memo) { return Memo->Lines()->Count() > 0 ? Memo->Lines()->Strings(0) : ""; }

}  // namespace

TEST(ArcDownload, TheWholeArchiveIsSearchedAndItsFoundRangeAndCountersShown) {
    DownloadBench b(DownloadSimArgs("zuv-03.e", "blocks=12,first=10,last=2,interval=120,sections=3"));
    DWORD took = 0;
    b.Open([&] {
        // The search is timed by the tick count around it; the lower bound checked below is the
        // pause between asking for the range and asking for the result.
        const DWORD before = GetTickCount();
        b.Search();
        took = GetTickCount() - before;
        EXPECT_EQ(MemoText(b.w->PortSettings_Memo), "Modbus TCP/IP:  ID=247 IP=127.0.0.1:15021");
        EXPECT_EQ(MemoText(b.w->SectionsCount_Memo), "3");
        // The ring has 12 blocks, numbered 0 to 11, so first=10 and last=2 wrap round: 10, 11, 0,
        // 1, 2.
        EXPECT_EQ(MemoText(b.w->BlocksCount_Memo), "5");
        EXPECT_EQ(MemoText(b.w->BlocksNumMax_Memo), "12");
        EXPECT_TRUE(b.w->StartArcDl_ZEVButton->Enabled());
    });
    const std::vector<std::string> frames = b.AllFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], WholeRangeFrame);
    EXPECT_EQ(frames[1], InfoFrame);
    EXPECT_GE(took, 2000u);  // the instrument gets its time to search
    // A block holds 13 records 120 s apart. The fifth block starts 4 * 13 * 120 = 6240 s after the
    // first, and its last record follows 12 * 120 = 1440 s later, 7680 s in all.
    const Cardinal end = DownloadRingStart + 4 * 13 * 120 + 12 * 120;
    EXPECT_EQ(b.m->ArchiveRangeBegin, Cardinal(DownloadRingStart));
    EXPECT_EQ(b.m->ArchiveRangeEnd, end);
    EXPECT_EQ(MemoText(b.w->BeginTime_Memo), DateTimeToStr(UnixSecondsToDateTime(DownloadRingStart)));
    EXPECT_EQ(MemoText(b.w->EndTime_Memo), DateTimeToStr(UnixSecondsToDateTime(Integer(end))));
    EXPECT_TRUE(b.s.app.Boxes().empty());
}

TEST(ArcDownload, TheDialogOpensOnTheWholeArchiveAndASearchAsksForIt) {
    DownloadBench b(DownloadSimArgs("zuv-03.e", "blocks=12,first=10,last=2,interval=120"));
    EXPECT_EQ(b.m->ArchiveRangeBegin, 0u);
    EXPECT_EQ(b.m->ArchiveRangeEnd, 0x7FFFFFFFu);
    b.Open([&] {
        EXPECT_EQ(MemoText(b.w->BeginTime_Memo), DateTimeToStr(UnixSecondsToDateTime(0)));
        EXPECT_EQ(MemoText(b.w->EndTime_Memo), DateTimeToStr(UnixSecondsToDateTime(0x7FFFFFFF)));
        b.s.app.Click(b.w->FindSection_ZEVButton);
    });
    const std::vector<std::string> frames = b.AllFrames();
    ASSERT_GE(frames.size(), 1u);
    EXPECT_EQ(frames[0], WholeRangeFrame);
}

TEST(ArcDownload, TheFoundBlocksAreDownloadedInRingOrderIntoTheClientsArchive) {
    const struct {
        const char* model;
        const char* archive;
        Integer records;
    } cases[] = {
        {"zuv-03.e", "blocks=12,first=10,last=2,interval=120", 65},
        {"zuv-03.e", "blocks=12,first=10,last=2,interval=120,empty=11", 52},  // counted, no records
        {"kvr-01.e", "blocks=12,first=10,last=2,interval=120,kind=5", 65},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.archive);
        DownloadBench b(DownloadSimArgs(k.model, k.archive));
        bool closed = false;
        // The answer has to be queued before the click, because the box comes up while the click's
        // download is still running.
        b.s.app.AnswerNextBox(IDOK, "Данные успешно получены");
        b.Open([&] {
            b.Search();
            b.s.app.SaveToPNG(b.w, SnapshotPath("ArcDownloadFound.png"));
            b.s.app.Click(b.w->StartArcDl_ZEVButton);
            closed = b.w->ModalResult() == mrOk;  // the modal loop ends with it
        });
        EXPECT_TRUE(closed);
        std::vector<std::string> expected{WholeRangeFrame, InfoFrame};
        const std::string foundRange = "F7 50 4D 2A " + std::string("00 F1 53 65");  // 1700000000
        const std::vector<std::string> frames = b.AllFrames();
        // Two frames for the search, two for the narrower search that the start button makes over
        // the found range, and two for each of the five blocks.
        ASSERT_EQ(frames.size(), 14u);
        EXPECT_EQ(frames[2].substr(0, foundRange.size()), foundRange);
        EXPECT_EQ(frames[3], InfoFrame);
        EXPECT_EQ(std::vector<std::string>(frames.begin() + 4, frames.end()), BlockWalk({10, 11, 0, 1, 2}));

        ASSERT_NE(b.LastBox(), nullptr);
        EXPECT_EQ(b.LastBox()->Text, "Данные успешно получены");
        EXPECT_EQ(b.LastBox()->Caption, DownloadCaption);
        EXPECT_EQ(b.LastBox()->Flags, static_cast<UINT>(MB_ICONINFORMATION));
        EXPECT_EQ(b.w->ArcDlProgress_Label->Caption(), "Получено 5 блоков из 5");
        EXPECT_EQ(b.w->ArcDlProgress_ZEVProgress->Position(), 100);

        // The download also writes the client's settings: the poll period comes from the record
        // interval of 120 s, and the instrument is entered under its address 247 with the port of
        // the simulator.
        const TZUVClientSettings& block = b.client->ZUVClientSettings;
        EXPECT_EQ(block.PollPeriod, 120);
        EXPECT_EQ(block.DaysPerFile, 1);
        EXPECT_EQ(block.ConnMode, 1);
        const TZUVDeviceSettings& device = block.Device(247);
        EXPECT_EQ(device.Polled, 1);
        EXPECT_EQ(device.Shown, 1);
        EXPECT_EQ(device.Colour, 255u);
        EXPECT_EQ(device.Port, 15021);
        EXPECT_EQ(b.client->PollListCount, 1);
        // The kvr model switches the client's mode, and its kind=5 must arrive as the sensor type.
        const bool kvr = std::string(k.model) == "kvr-01.e";
        EXPECT_EQ(block.ClientMode, kvr ? 1 : 0);
        if (kvr) {
            EXPECT_EQ(device.SensorType, 5);
            EXPECT_EQ(device.RangeLow, 0.0f);
            EXPECT_EQ(device.RangeHigh, 100.0f);
        }

        ASSERT_NE(b.client->ClientArchive, nullptr);
        const TClientArchive& a = *b.client->ClientArchive;
        ASSERT_EQ(a.RecordCount, k.records);
        ASSERT_EQ(Integer(a.Records.size()), k.records);
        EXPECT_EQ(b.client->MeasCount_Label->Caption(), IntToStr(k.records)) << "the pending record is not counted";
        // From the first record to the one before the last: 63 intervals of 120 s.
        EXPECT_EQ(b.client->MeasTime_Label->Caption(), "0 суток  2:06:00");
        for (Integer r = 0; r < k.records; ++r) {
            // An empty second block leaves out its stretch of time.
            const Integer stretch = k.records == 52 && r >= 13 ? r + 13 : r;
            // With block 11 empty, records 0 to 12 are block 10 and record 13 already belongs to
            // block 0, so it is expected 26 intervals after the start. The tolerance of 1e-6 days
            // is under a tenth of a second.
            ASSERT_NEAR(a.Records[r].Time, RingTime(DownloadRingStart + Int64(120) * stretch), 1e-6) << r;
            if (kvr) EXPECT_EQ(a.Records[r].Samples[0].Humidity, 0.0f);
            else EXPECT_GT(a.Records[r].Samples[0].Humidity, 30.0f);
        }
        // The time strip shows the range the table and the charts now hold, as after a poll.
        EXPECT_NEAR(StripTime(b.client, true), a.Records.front().Time, 1.0 / 86400);
        EXPECT_NEAR(StripTime(b.client, false), a.Records.back().Time, 1.0 / 86400);
    }
}

// What the user sees of the download's progress: the bar and the label as last painted
// onto the dialog's pixels, watched while the blocks come in and taken once more when the
// success box comes; each picture is then told by the one the dialog paints for a state.
TEST(ArcDownload, TheProgressShownFollowsEachBlockAndTheLastIsShownBeforeTheBox) {
    // Blocks 10, 11, 0 and 1 make four, so a received block moves the bar by exactly 25 percent.
    DownloadBench b(DownloadSimArgs("zuv-03.e", "blocks=12,first=10,last=1,interval=120"));
    // The label's room: its text sizes it.
    const TRect label = b.w->ArcDlProgress_Label->BoundsRect(), bar = b.w->ArcDlProgress_ZEVProgress->BoundsRect();
    TWinControl* group = b.w->ArcDlProgress_Label->Parent();
    const auto shown = [&] { return std::make_pair(ShownPixels(group, label), ShownPixels(group, bar)); };
    using TPicture = decltype(shown());
    // What the place showed before the download, the bar and the label hidden, and what
    // it showed since, each change once.
    TPicture hidden;
    std::vector<TPicture> seen;
    auto* watch = new TTimer(b.w);
    watch->SetInterval(5);
    watch->SetEnabled(false);
    watch->OnTimer = [&](TObject*) {
        const TPicture now = shown();
        // A picture is kept when it differs from the last one kept, or from the hidden state while
        // none is. Repeated ticks over an unchanged screen therefore add nothing, and seen becomes
        // the sequence of states.
        if (now != (seen.empty() ? hidden : seen.back())) seen.push_back(now);
    };
    TPicture atBox;
    TMessageBoxPresenter presenter;
    // Setting a presenter returns the earlier one, and the lambda passes the box on to it. The
    // variable is declared separately so that the lambda can capture it by reference before it is
    // filled; it is read when a box comes, after the assignment.
    presenter = SetMessageBoxPresenter([&](const TMessageBoxRequest& Box) {
        if (Box.Text == "Данные успешно получены") atBox = shown();
        return presenter(Box);
    });
    // The presenter installed above refers to locals of this test, so the earlier one must be back
    // before they go, also when an assertion leaves the test early.
    TScopeExit restore([&] { SetMessageBoxPresenter(presenter); });
    b.s.app.AnswerNextBox(IDOK, "Данные успешно получены");
    b.Open([&] {
        b.Search();
        // Taken after the search and right before the start, so that the first change the timer
        // sees belongs to the download.
        hidden = shown();
        watch->SetEnabled(true);
        b.s.app.Click(b.w->StartArcDl_ZEVButton);
        watch->SetEnabled(false);
    });
    EXPECT_EQ(b.w->ArcDlProgress_Label->Caption(), "Получено 4 блоков из 4");
    EXPECT_EQ(b.w->ArcDlProgress_ZEVProgress->Position(), 100);

    // The pictures of the states a download goes through: nothing yet while the first
    // block loads, then each block received.
    b.w->Show();
    b.s.app.RunUntilIdle();
    b.w->ArcDlProgress_Label->SetVisible(true);
    b.w->ArcDlProgress_ZEVProgress->SetVisible(true);
    std::vector<TPicture> states;
    // Paints the five states from 0 to 4 received blocks by hand, as reference pictures to compare
    // the watched ones with.
    for (int received = 0; received <= 4; ++received) {
        b.w->ArcDlProgress_Label->SetCaption(received == 0 ? String()
                                                           : "Получено " + IntToStr(received) + " блоков из 4");
        b.w->ArcDlProgress_ZEVProgress->SetPosition(static_cast<TZEVPercent>(received * 25));
        b.s.app.RunUntilIdle();
        states.push_back(shown());
    }
    b.w->Close();
    // Each state is on the screen while the next block is on its way; the last one when
    // the box comes, before the controls are reset.
    ASSERT_EQ(seen.size(), states.size() - 1);
    // Compared inside EXPECT_TRUE so that a mismatch does not print whole pixel vectors.
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_TRUE(seen[i] == states[i]) << "state " << i;
    EXPECT_TRUE(atBox == states.back()) << "the last block's count is on the screen when the box comes";
}

TEST(ArcDownload, StartingOverRecordsAsksFirstAndNoSendsNothing) {
    DownloadBench b(DownloadSimArgs("zuv-03.e", "blocks=12,first=10,last=2,interval=120"));
    b.Open([&] {
        b.Search();
        // Put in after the search, so there are records to lose when the start button is pressed.
        // Answering no must leave these three in place.
        b.client->ClientArchive = NewClientArchive(3, 1);
        b.s.app.AnswerNextBox(IDNO, "Все данные будут потеряны, продолжить?");
        b.s.app.Click(b.w->StartArcDl_ZEVButton);
        EXPECT_TRUE(b.w->Visible());
    });
    EXPECT_EQ(b.client->ClientArchive->RecordCount, 3);
    EXPECT_EQ(b.s.app.Boxes().size(), 1u);
    // Only the search went out.
    EXPECT_EQ(b.AllFrames().size(), 2u);
}

TEST(ArcDownload, StoppingAfterTwoBlocksKeepsThemAndReportsSuccess) {
    DownloadBench b(DownloadSimArgs("zuv-03.e", "blocks=12,first=10,last=2,interval=120"));
    auto* watch = new TTimer(b.w);
    watch->SetInterval(5);
    watch->SetEnabled(false);
    bool pressed = false;
    String countWhileRunning, periodWhileRunning;
    watch->OnTimer = [&](TObject*) {
        const TClientArchive* a = b.client->ClientArchive.get();
        // The first block and the pending record are in: the second one is on its way.
        if (pressed || a == nullptr || a->RecordCount < 14) return;
        // Set before the click, so that a tick arriving while the click is handled does not press
        // the button again.
        pressed = true;
        // The labels count the pending record, as while polling; the period ends at
        // the record before it, the first block's last.
        countWhileRunning = b.client->MeasCount_Label->Caption();
        periodWhileRunning = b.client->MeasTime_Label->Caption();
        b.s.app.SaveToPNG(b.w, SnapshotPath("ArcDownloadRunning.png"));
        b.s.app.Click(b.w->StopArcDl_ZEVButton);
    };
    bool closed = false;
    b.s.app.AnswerNextBox(IDOK, "Данные успешно получены");
    b.Open([&] {
        b.Search();
        watch->SetEnabled(true);
        b.s.app.Click(b.w->StartArcDl_ZEVButton);
        closed = b.w->ModalResult() == mrOk;  // the modal loop ends with it
    });
    EXPECT_TRUE(pressed);
    EXPECT_EQ(countWhileRunning, "14");
    // Records 0 to 12 of the first block span 12 intervals of 120 s, which is 24 minutes.
    EXPECT_EQ(periodWhileRunning, "0 суток  0:24:00");
    EXPECT_TRUE(closed);
    ASSERT_NE(b.LastBox(), nullptr);
    EXPECT_EQ(b.LastBox()->Text, "Данные успешно получены");
    // Stopping lets the block under way finish: two blocks of 13 records, with the pending record
    // gone. The period again ends at the record before the last, so it is 24 intervals, or 48
    // minutes.
    EXPECT_EQ(b.client->ClientArchive->RecordCount, 26);
    EXPECT_EQ(b.client->MeasCount_Label->Caption(), "26");
    EXPECT_EQ(b.client->MeasTime_Label->Caption(), "0 суток  0:48:00");
    // Four frames for the two searches and four for the two blocks; nothing is sent after the
    // stop.
    EXPECT_EQ(b.AllFrames().size(), 4u + 4u);
}

TEST(ArcDownload, AFailedBlockAsksToStopAndNoTriesItAgain) {
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        // Requests 1-4 are the two searches; 8 is the 0x53 of block 11.
        DownloadBench b(DownloadSimArgs("zuv-03.e", "blocks=12,first=10,last=2,interval=120",
                                        {"--fault", "no-reply@8"}));
        b.s.app.AnswerNextBox(answer, StopQuestion);
        // Answers are used in the order they are queued: the question comes first, and the success
        // box follows only when the download goes on.
        if (answer == IDNO) b.s.app.AnswerNextBox(IDOK, "Данные успешно получены");
        b.Open([&] {
            b.Search();
            b.s.app.Click(b.w->StartArcDl_ZEVButton);
        });
        const std::vector<TRecordedBox>& boxes = b.s.app.Boxes();
        ASSERT_GE(boxes.size(), 1u);
        const TRecordedBox& question = boxes[0];
        EXPECT_EQ(question.Text.rfind("Ошибка при работе с устройством:\n\r", 0), 0u);
        // The text between the fixed beginning and the question is the error itself. Its wording
        // is left open here, but it must not be missing.
        EXPECT_GT(question.Text.size(), std::string("Ошибка при работе с устройством:\n\r").size() +
                                            std::string(StopQuestion).size());
        EXPECT_EQ(question.Text.substr(question.Text.size() - std::string(StopQuestion).size()), StopQuestion);
        EXPECT_EQ(question.Caption, "Ошибка");
        EXPECT_EQ(question.Flags, static_cast<UINT>(MB_YESNO | MB_ICONERROR));
        if (answer == IDNO) {
            const std::vector<std::string> frames = b.AllFrames();
            // Block 11 appears twice because the second try starts with selecting the block again,
            // not with repeating the read alone. The 65 records show that the failed try left no
            // duplicates.
            EXPECT_EQ(std::vector<std::string>(frames.begin() + 4, frames.end()),
                      BlockWalk({10, 11, 11, 0, 1, 2}));
            ASSERT_EQ(boxes.size(), 2u);
            EXPECT_EQ(boxes[1].Text, "Данные успешно получены");
            EXPECT_EQ(b.client->ClientArchive->RecordCount, 65);
        } else {
            EXPECT_EQ(boxes.size(), 1u);  // no success
            // The 13 records of block 10 stay, although the download was broken off.
            EXPECT_EQ(b.client->ClientArchive->RecordCount, 13);
            EXPECT_EQ(b.AllFrames().size(), 8u);
        }
    }
}

TEST(ArcDownload, AnswersThatNameNoBlocksOrCarryTooFewBytesDownloadNothing) {
    const struct {
        const char* archive;
        const char* fault;
        bool start;            // "Начать" after the search
        const char* boxText;   // of the first box
        size_t frames;         // requests sent in all
    } cases[] = {
        {"blocks=12,first=0,last=2,total=0", nullptr, true, "Нет данных для загрузки", 4},
        {"blocks=12,first=12,last=2,total=12", nullptr, true, "Нет данных для загрузки", 4},
        {"blocks=12,first=10,last=2", "short=1@2", false,
         "Ошибка при работе с устройством:\n\rОшибка Modbus: Неверное содержимое ответа", 2},
        {"blocks=12,first=10,last=2", "short=1@6", true,
         "Ошибка при работе с устройством:\n\rОшибка Modbus: Неверное содержимое ответа\n\r\n\r           "
         "Остановить загрузку?",
         6},
    };
    // The frame count also tells the cases apart: 2 means the search itself failed, 4 that both
    // searches passed but named no usable block, and 6 that the first block's read failed. A first
    // block of 12 is outside a ring numbered 0 to 11.
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.archive) + (k.fault ? k.fault : ""));
        std::vector<std::string> more;
        if (k.fault != nullptr) more = {"--fault", k.fault};
        DownloadBench b(DownloadSimArgs("zuv-03.e", k.archive, more));
        // With 6 frames the box asks whether to stop, so yes is needed to end the download; the
        // other boxes just take OK.
        if (k.start) b.s.app.AnswerNextBox(k.frames == 6 ? IDYES : IDOK, "");
        else b.s.app.AnswerNextBox(IDOK, "");
        b.Open([&] {
            b.Search();
            if (k.start) {
                ASSERT_TRUE(b.w->StartArcDl_ZEVButton->Enabled());
                b.s.app.Click(b.w->StartArcDl_ZEVButton);
            }
        });
        ASSERT_GE(b.s.app.Boxes().size(), 1u);
        const TRecordedBox& box = b.s.app.Boxes()[0];
        EXPECT_EQ(box.Text, k.boxText);
        if (k.frames == 4) {
            EXPECT_EQ(box.Caption, DownloadCaption);
            EXPECT_EQ(box.Flags, static_cast<UINT>(MB_ICONWARNING));
        }
        if (k.frames == 2) {
            EXPECT_EQ(MemoText(b.w->SectionsCount_Memo), "0");
        }
        EXPECT_EQ(b.AllFrames().size(), k.frames);
        // Depending on how far the start got, there may be no archive at all or one without
        // records; both count as nothing downloaded.
        if (b.client->ClientArchive != nullptr) {
            EXPECT_EQ(b.client->ClientArchive->RecordCount, 0);
        }
    }
}

TEST(ArcDownload, TheTimeDockButtonsEditTheFoundTimesInTheNumberDialog) {
    DownloadBench b(DownloadSimArgs("zuv-03.e", "blocks=12,first=10,last=2,interval=120"));
    const TDateTime chosen = EncodeDate(2024, 2, 3) + EncodeTime(4, 5, 6, 0);
    struct Seen {
        String label;
        TDateTime shown = 0;
        Byte mode = 0;
    } seen[2];
    b.Open([&] {
        b.Search();
        for (int i = 0; i < 2; ++i) {
            // Queued before the click, since the click opens the number dialog and comes back once
            // that is closed. The lambda does the user's part: it notes what the dialog offers,
            // sets new values and presses OK.
            Later(NumInput_Form, 20, [&, i] {
                seen[i].label = NumInput_Form->Info_Label->Caption();
                seen[i].mode = NumInput_Form->Mode;
                seen[i].shown = NumInput_Form->DateEdit_DateTimePicker->DateTime();
                // Date and time are separate editors in the number dialog, so both get the value.
                // Adding i makes the end one day later than the begin, hence the 86400 s below.
                NumInput_Form->DateEdit_DateTimePicker->SetDateTime(chosen + i);
                NumInput_Form->Val_VivIdovEdit->SetTimeValue(chosen + i);
                b.s.app.Click(NumInput_Form->OK_ZEVButton);
            });
            b.s.app.Click(i == 0 ? b.w->BeginTime_ZEVDockButton : b.w->EndTime_ZEVDockButton);
        }
    });
    EXPECT_EQ(seen[0].label, "Время начала");
    EXPECT_EQ(seen[1].label, "Время окончания");
    EXPECT_EQ(seen[0].mode, NumInputDateTime);
    EXPECT_NEAR(seen[0].shown, UnixSecondsToDateTime(DownloadRingStart), 1e-5);
    const Cardinal begin = Cardinal(DateTimeToUnixSeconds(chosen));
    EXPECT_EQ(b.m->ArchiveRangeBegin, begin);
    // An edited time has to reach both the range of the next request and the found range, so the
    // two are checked separately.
    EXPECT_EQ(b.m->ArchiveInfo.RangeBegin, begin);
    EXPECT_EQ(b.m->ArchiveRangeEnd, begin + 86400);
    EXPECT_EQ(b.m->ArchiveInfo.RangeEnd, begin + 86400);
    EXPECT_EQ(MemoText(b.w->BeginTime_Memo), DateTimeToStr(UnixSecondsToDateTime(Integer(begin))));
}

TEST(ArcDownload, TheConnectionDockButtonHandsOverToTheConnectionWindowAndComesBack) {
    DownloadBench b(DownloadSimArgs("zuv-03.e", "blocks=12,first=10,last=2,interval=120"));
    // The client is shown first, so that its disappearance at the hand-over and its return
    // afterwards can be observed.
    b.client->Show();
    b.Open([&] {
        b.Search();
        b.s.app.Click(b.w->PortSettings_ZEVDockButton);
    });
    EXPECT_FALSE(b.w->Visible());
    EXPECT_FALSE(b.client->Visible());
    EXPECT_TRUE(b.m->ConnForArcDownload);
    ASSERT_NE(PortSettings_Form, nullptr);
    EXPECT_TRUE(PortSettings_Form->Visible());
    // The counters of the earlier search are cleared, as another instrument may be chosen now.
    EXPECT_EQ(b.m->ArchiveInfo.Sections, 0);
    EXPECT_EQ(b.m->ArchiveInfo.TotalBlocks, 0);
    PortSettings_Form->Close();
    EXPECT_TRUE(PortSettings_Form->Visible());  // refused until an instrument is chosen
    // Switching to UDP is refused while the window serves the download, so the mode stays Modbus
    // TCP.
    PortSettings_Form->ConnMode_ZEVRadioGroupChange(nullptr, UDPMode);
    EXPECT_EQ(b.m->ConnMode, ModbusTCPMode);

    // The instrument answers the connection window's read: the client and the dialog
    // are back.
    bool back = false, clientBack = false;
    // Owned by the client, because the dialog is hidden at this point. It waits for the dialog to
    // return, notes whether the client is visible too, and closes the dialog.
    auto* watch = new TTimer(b.client);
    watch->SetInterval(10);
    watch->OnTimer = [&](TObject*) {
        if (back || !b.w->Visible()) return;
        back = true;
        clientBack = b.client->Visible();
        b.w->Close();
    };
    b.m->ConnectionWindowVisible = true;
    PortSettings_Form->Connect();
    // The clock has to be moved along with the queued calls, or neither the connection nor the
    // watching timer would get any further.
    EXPECT_TRUE(PumpUntil([&] { return back; }, [&] { b.RunCallsAndClock(); }));
    EXPECT_TRUE(clientBack);
    EXPECT_FALSE(b.m->ConnForArcDownload);
    EXPECT_FALSE(PortSettings_Form->Visible());
}

TEST(ArcDownload, OverRtuTheRingGivesTheRecordsItsImageGives) {
    const std::string image = (std::filesystem::temp_directory_path() / "arc-download-ring.bin").string();
    // Started before the client, so that COM7 is already mapped to the simulator's terminal when
    // the program looks at its ports. The simulator also writes its ring to the image file that is
    // read back below.
    SimulatedInstrument sim(7, {"--instrument", "zuv-03.e", "--archive", "blocks=12,first=10,last=2,interval=120",
                                "--archive-image", image});
    StartedClient s(SettingsText("ConnMode=0\r\nParity_index=0\r\nRetries=1\r\nModbusRTUTimeout=300\r\n"));
    s.c.UsedFromMainWindow();
    if (PortSettings_Form != nullptr) PortSettings_Form->Hide();
    s.app.ClearBoxes();
    // Created after the program has started and directly before the download, and destroyed before
    // the objects above it, so the old clock is back when the client shuts down.
    SerialPacedClock paced(sim, s.main->Main_SerialPortDriver);
    TArcDownload_Form* w = ArcDownload_Form;
    s.app.AnswerNextBox(IDOK, "Данные успешно получены");
    // Queued first because ShowModal blocks until the dialog closes.
    Later(w, 20, [&] {
        EXPECT_EQ(w->PortSettings_Memo->Lines()->Strings(0), "Modbus RTU:  ID=247");
        s.app.Click(w->ForAllArc_ZEVButton);
        s.app.Click(w->StartArcDl_ZEVButton);
        // A successful download closes the dialog itself. After a failed one it would stay open
        // and ShowModal would not return, so it is closed here and the checks below report the
        // failure.
        if (w->Visible()) w->Close();
    });
    w->ShowModal();
    ASSERT_NE(s.client->ClientArchive, nullptr);
    const TClientArchive& got = *s.client->ClientArchive;
    ASSERT_EQ(got.RecordCount, 65);
    EXPECT_EQ(s.client->ZUVClientSettings.ConnMode, 0);

    s.app.AnswerNextBox(IDOK, "Загружено 12 блоков.");
    std::unique_ptr<TZUVClientSettings> block;
    const std::unique_ptr<TClientArchive> read = ReadDeviceArchiveImage(image, block);
    ASSERT_NE(read, nullptr);
    ASSERT_GE(read->RecordCount, 65);  // the image holds the whole ring, oldest block first
    for (Integer r = 0; r < 65; ++r) {
        SCOPED_TRACE(r);
        // Compared exactly, not within a tolerance: both ways decode the same stored records and
        // must arrive at identical values. The first 65 records of the image are the five blocks
        // that were downloaded.
        EXPECT_EQ(got.Records[r].Time, read->Records[r].Time);
        EXPECT_EQ(got.Records[r].Samples[0].Humidity, read->Records[r].Samples[0].Humidity);
        EXPECT_EQ(got.Records[r].Samples[0].Temperature, read->Records[r].Samples[0].Temperature);
        EXPECT_EQ(got.Records[r].Samples[0].Status, read->Records[r].Samples[0].Status);
    }
    EXPECT_EQ(block->PollPeriod, s.client->ZUVClientSettings.PollPeriod);
}

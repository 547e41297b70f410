// A polled archive goes into a file of its own once it holds a file's length, and
// polling goes on into a fresh one; starting from an archive filled to just below the
// limit stands for the days of polling before.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <thread>
#include <vector>

#include "app/WaitMsg.h"
#include "app/WaitProgress.h"
#include "app/client/ClientArchiveFiles.h"
#include "controls/ZEVButtonPanel.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SaveCalls.h"
#include "platform/ui/controls/Labels.h"
#include "tests/app/client/PollingClientFixture.h"
#include "tests/support/SaveCallsDisarmed.h"

namespace {

std::string RotationFolder(const std::string& Name) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / Name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

const TDateTime FirstRecordTime = EncodeDate(2013, 3, 5) + EncodeTime(9, 7, 0, 0);
const char* const FirstRecordFile = "5_3_2013___9_7.zuv";

// Starts polling over an archive of Records records, the last one pending, the first
// at FirstRecordTime and each humidity its record number.
void StartFilled(PollingClient& S, Integer Records) {
    S.Start();
    S.client->ClientArchive = NewClientArchive(Records, 1);
    for (Integer r = 0; r < Records; ++r) {
        S.client->ClientArchive->Records[size_t(r)].Time = FirstRecordTime + r / 86400.0;
        S.client->ClientArchive->Records[size_t(r)].Samples[0].Humidity = Single(r);
    }
}

// Whether the poll's current archive is the one StartFilled made: an archive is known
// by its first record (its file is named after it), and a fresh one begins with another.
bool StillTheFilledArchive(const PollingClient& S) {
    const TClientArchive* archive = S.client->ClientArchive.get();
    return archive != nullptr && archive->RecordCount > 0 && archive->Records.front().Time == FirstRecordTime;
}

// Runs the clock until the poll's current archive is a fresh one, or the poll stopped.
void RunUntilRotated(PollingClient& S) {
    for (int guard = 0; guard < 20000 && S.client->ClientPolling && StillTheFilledArchive(S); ++guard)
        S.app.Advance(50);
}

}  // namespace

TEST(ClientArchiveRotation, AFullArchiveGoesToItsFileAndPollingGoesOnAfresh) {
    const struct {
        Integer period, filled, written;
    } cases[] = {
        {30, 2879, 2879},    // one day at 30 s: 2880 records with the pending one
        {1, 20000, 20000},  // one day at 1 s would be 86,400: the cap holds first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period);
        const std::string folder = RotationFolder("rotation");
        PollingClient s({5}, 0, c.period, 1, folder);
        StartFilled(s, c.filled);
        RunUntilRotated(s);

        const std::string name = folder + "/" + FirstRecordFile;
        std::unique_ptr<TZUVClientSettings> block;
        const auto written = ReadClientArchive(name, block);
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(written->RecordCount, c.written);
        EXPECT_EQ(written->DeviceCount, 1);
        EXPECT_EQ(written->Records[0].Samples[0].Humidity, 0.0f);
        EXPECT_EQ(written->Records[size_t(c.written - 2)].Samples[0].Humidity, Single(c.written - 2));
        // The last measurement is the cycle just polled.
        EXPECT_EQ(written->Records[size_t(c.written - 1)].Samples[0].Humidity, 38.6f);
        EXPECT_EQ(block->PollPeriod, c.period);
        EXPECT_EQ(block->Device(5).Polled, 1);

        EXPECT_TRUE(s.client->ClientPolling);
        ASSERT_NE(s.client->ClientArchive, nullptr);
        EXPECT_EQ(s.Records(), 1);
        s.RunCycles(1);
        EXPECT_TRUE(s.app.Boxes().empty());
    }
}

TEST(ClientArchiveRotation, WithoutItsFolderTheFileGoesToTheCurrentOne) {
    const std::string here = RotationFolder("rotation-current");
    const String previous = GetCurrentDir();
    ASSERT_TRUE(SetCurrentDir(here));
    {
        PollingClient s({5}, 0, 30, 1, here + "/missing");
        StartFilled(s, 2879);
        RunUntilRotated(s);
        EXPECT_TRUE(std::filesystem::exists(here + "/" + FirstRecordFile));
        EXPECT_FALSE(std::filesystem::exists(here + "/missing"));
        EXPECT_TRUE(s.client->ClientPolling);
    }
    SetCurrentDir(previous);
}

TEST(ClientArchiveRotation, AFileThatCannotBeMadeLeavesThePollStoppedAndTheArchiveWhole) {
    const std::string folder = RotationFolder("rotation-blocked");
    const std::string name = folder + "/" + FirstRecordFile;
    std::filesystem::create_directories(name);  // a folder where the file would go
    PollingClient s({5}, 0, 30, 1, folder);
    StartFilled(s, 2879);
    s.app.AnswerNextBox(IDOK, "Неверное имя файла '" + name + "'");
    RunUntilRotated(s);

    EXPECT_FALSE(s.client->ClientPolling);
    EXPECT_FALSE(s.main->ClientPolling);
    ASSERT_NE(s.client->ClientArchive, nullptr);
    EXPECT_EQ(s.Records(), 2879);
    EXPECT_EQ(s.client->ClientArchive->Records[0].Time, FirstRecordTime);
    EXPECT_EQ(s.client->ClientArchive->Records[2878].Samples[0].Humidity, 38.6f);
    ASSERT_EQ(s.app.Boxes().size(), 1u);
    EXPECT_EQ(s.app.Boxes()[0].Caption, "Ошибка");
    // Nothing more is polled, and the archive waits to be saved.
    const size_t sent = s.requests.size();
    s.app.Advance(60000);
    EXPECT_EQ(s.requests.size(), sent);
    EXPECT_TRUE(s.client->ZUVClient_ZEVButtonPanel->Buttons()->GetItem(SaveArchiveButton)->Enabled());
}

// A file that takes long to reach the disk: it is counted behind the wait box, and nothing
// of the poll runs while it is saved, though the clock runs on two poll periods while the
// disk flushes it; once the box is gone polling goes on into a fresh archive, its first
// cycle as long after the save as a cycle comes after the one before.
TEST(ClientArchiveRotation, AFileSlowToReachTheDiskIsSavedBehindTheBoxWithThePollWaiting) {
    const std::string folder = RotationFolder("rotation-slow");
    PollingClient s({5}, 0, 30, 1, folder);
    StartFilled(s, 2879);
    const TSaveCallsDisarmed disarmed;
    const std::thread::id windowThread = std::this_thread::get_id();
    std::atomic<bool> flushedBeside{false};
    BeforeSaveCall(TSaveCall::Fsync, [&] {
        if (std::this_thread::get_id() != windowThread && !flushedBeside.exchange(true))
            s.app.TestClock().Advance(60000);
    });
    // What the box showed, the requests sent by then, and when it last counted.
    std::vector<String> shown;
    std::vector<std::size_t> sent;
    std::uint64_t savedAt = 0;
    const TWaitProgressHook previous = SetWaitProgressHook([&](Int64, Int64) {
        shown.push_back(WaitMsg_Form->Visible() ? WaitMsg_Form->Msg_Label->Caption() : "(hidden)");
        sent.push_back(s.requests.size());
        savedAt = Clock().Milliseconds();
    });
    const std::size_t before = s.requests.size();
    RunUntilRotated(s);
    SetWaitProgressHook(previous);

    EXPECT_TRUE(flushedBeside);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "(hidden)"), 0);
    // 71,944 + 2879 x 20 bytes: 127 KB.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Пожалуйста ждите...\r\nЗаписано в файл, КБ: 127 из 127"),
              shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Пожалуйста ждите...\r\nЗаписано на диск, КБ: 127 из 127"),
              shown.end());
    // The cycle that filled the archive was the last sent before the save.
    EXPECT_EQ(sent, std::vector<std::size_t>(sent.size(), s.requests.size()));
    EXPECT_GT(s.requests.size(), before);
    EXPECT_FALSE(WaitMsg_Form->Visible());
    std::unique_ptr<TZUVClientSettings> block;
    const auto written = ReadClientArchive(folder + "/" + FirstRecordFile, block);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->RecordCount, 2879);

    EXPECT_TRUE(s.client->ClientPolling);
    EXPECT_EQ(s.Records(), 1);
    const std::size_t sentBefore = s.requests.size();
    s.RunUntilSent(sentBefore + 1);
    EXPECT_GE(s.requests.back().At, savedAt + s.client->FullPoll_Timer->Interval());
    s.RunCycles(1);
    EXPECT_TRUE(s.app.Boxes().empty());
}

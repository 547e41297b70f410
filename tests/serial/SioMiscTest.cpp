/*
 * Checks the serial library's tick arithmetic and timers, its flag, path and number helpers, the
 * version its component bases report and its command runner. The timer tests share a fixture that
 * installs a manual clock, so time stands still until a test or a delay moves it, and results are
 * exact. Path splitting runs one test body over a table of cases. The file and command tests work
 * in the folder named by PROGRAM_DIR, which must be set before they run.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/rtl/Clock.h"
#include "serial/SioMisc.h"
#include "serial/SioMiscControls.h"
#include "tests/support/HeadlessApp.h"

namespace {
// Installs a manual clock for one test and puts the real one back afterwards.
class SioClockTest : public ::testing::Test {
protected:
    void SetUp() override { SetClock(&clock); }
    // The installed clock is a member of the fixture, so it has to be taken out before the fixture
    // is destroyed; otherwise later tests would read a dead object.
    void TearDown() override { SetClock(nullptr); }
    // The count is widened before the multiplication, so a large number of ticks does not overflow
    // an int.
    void AdvanceTicks(int ticks) { clock.Advance(static_cast<std::uint64_t>(ticks) * kSioMsPerTick); }
    ManualClock clock;
};
}  // namespace

TEST(SioTicks, ConversionsFollowTheFiftyFiveMillisecondTickAndStayWithinTheSpan) {
    EXPECT_EQ(Secs2Ticks(10), 182);
    EXPECT_EQ(Ticks2Secs(182), 10);
    EXPECT_EQ(MSecs2Ticks(1000), 18);
    // Near and beyond the span nothing overflows: ticks are cut to the span.
    EXPECT_EQ(Ticks2Secs(kSioMaxTicks), 2144570);
    EXPECT_EQ(Ticks2Secs(INT_MAX), 2144570);
    // 2144570 is what the full span gives in seconds, and it converts back to exactly the full
    // span.
    EXPECT_EQ(Secs2Ticks(2144570), kSioMaxTicks);
    EXPECT_EQ(Secs2Ticks(INT_MAX), kSioMaxTicks);
    EXPECT_EQ(MSecs2Ticks(INT_MAX), kSioMaxTicks);
    // Negative input keeps its sign and is not cut to zero.
    EXPECT_EQ(Secs2Ticks(-10), -182);
}

TEST_F(SioClockTest, TheMillisecondClockFollowsTheLayersClock) {
    clock.Advance(123456);
    EXPECT_EQ(SioTimeGetTime(), 123456u);
    // The delay moves the manual clock itself, from 123456 to 123496, and takes no real time.
    EXPECT_EQ(DelayMS(40), 40);
    EXPECT_EQ(SioTimeGetTime(), 123496u);
}

TEST_F(SioClockTest, ATimerExpiresOnlyAfterItsTicksHavePassed) {
    clock.Advance(1000 * kSioMsPerTick);
    EventTimer zero, ten;
    NewTimer(zero, 0);
    NewTimer(ten, 10);
    // A timer expires once more ticks have passed than it was given, so even a timer of 0 ticks is
    // still running within the tick that started it.
    EXPECT_FALSE(TimerExpired(zero));
    AdvanceTicks(1);
    EXPECT_TRUE(TimerExpired(zero));

    AdvanceTicks(6);
    // One tick and then six have passed: 7 elapsed, 3 of 10 left. Four more make 11, where the
    // remaining time stops at 0 instead of going to -1.
    EXPECT_EQ(ElapsedTime(ten), 7);
    EXPECT_EQ(RemainingTime(ten), 3);
    EXPECT_FALSE(TimerExpired(ten));
    AdvanceTicks(4);
    EXPECT_TRUE(TimerExpired(ten));
    EXPECT_EQ(RemainingTime(ten), 0);

    EventTimer secs;
    NewTimerSecs(secs, 10);
    EXPECT_EQ(secs.ExpireTicks - secs.StartTicks, 182);
    // Half of the 182 ticks, so elapsed and remaining time both come to 5 seconds.
    AdvanceTicks(91);
    EXPECT_EQ(ElapsedTimeInSecs(secs), 5);
    EXPECT_EQ(RemainingTimeInSecs(secs), 5);
}

TEST_F(SioClockTest, ALongRequestIsCutToTheSpan) {
    EventTimer et;
    NewTimer(et, 50000000);
    // At 55 ms a tick, 39045157 ticks are 2147483635 ms, the last whole tick below 2^31 ms.
    EXPECT_EQ(et.ExpireTicks - et.StartTicks, 39045157);
}

TEST_F(SioClockTest, ATimerRunsOnAcrossTheWrapOfTheTickCount) {
    // Five ticks before the tick count wraps.
    clock.Advance((std::uint64_t{1} << 31) - 5 * kSioMsPerTick);
    EventTimer et;
    // Started at 39045152, the timer would end at 39045162, past the span of 39045157. Elapsed
    // time must therefore be counted across the wrap: 5 ticks up to it and 4 after it make 9.
    NewTimer(et, 10);
    ASSERT_EQ(et.StartTicks, kSioMaxTicks - 5);
    AdvanceTicks(9);  // the count has wrapped to 4
    ASSERT_EQ(SioCurrentTicks(), 4);
    EXPECT_FALSE(TimerExpired(et));
    EXPECT_EQ(ElapsedTime(et), 9);
    EXPECT_EQ(RemainingTime(et), 1);
    AdvanceTicks(2);
    EXPECT_TRUE(TimerExpired(et));
    EXPECT_EQ(RemainingTime(et), 0);
}

TEST(SioFlags, FlagRoutinesAndNotBufferTouchOnlyWhatTheyAreGiven) {
    Word w = 0x0100;
    SetFlag(w, 0x0003);
    ClearFlag(w, 0x0100);
    EXPECT_EQ(w, 0x0003);
    // One shared bit is enough: 0x0003 and 0x0102 have just 0x0002 in common.
    EXPECT_TRUE(FlagIsSet(w, 0x0102));
    EXPECT_FALSE(FlagIsSet(w, 0x0100));
    Byte b = 0;
    SetByteFlag(b, 0x80);
    EXPECT_TRUE(ByteFlagIsSet(b, 0x81));
    ClearByteFlag(b, 0x80);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(MinWord(7, 3), 3);

    Byte buf[7] = {0x00, 0xFF, 0x0F, 0xA5, 0x01, 0x55, 0x66};
    // The first and last bytes lie outside the range given and show that nothing beyond it is
    // inverted.
    NotBuffer(buf + 1, 5);
    const Byte expected[7] = {0x00, 0x00, 0xF0, 0x5A, 0xFE, 0xAA, 0x66};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(buf[i], expected[i]) << i;
}

struct PathCase {
    const char* path;
    const char* pathname;
    const char* filename;
    const char* extension;
    const char* withSlash;
};
class SioPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(SioPaths, SplitAPathAtItsDelimiters) {
    const PathCase& c = GetParam();
    EXPECT_EQ(JustPathnameZ(c.path), c.pathname);
    EXPECT_EQ(JustFilenameZ(c.path), c.filename);
    // An extension is cut to three characters, so HTML gives HTM, and a dot in a folder name, as
    // in DIR.X\NAME, starts no extension.
    EXPECT_EQ(JustExtensionZ(c.path), c.extension);
    // A path that already ends in a backslash gets no second one, and an empty path stays empty,
    // since a lone backslash would mean the root.
    EXPECT_EQ(AddBackSlashZ(c.path), c.withSlash);
}

INSTANTIATE_TEST_SUITE_P(Cases, SioPaths, ::testing::Values(
    PathCase{"D:\\DIR\\FILE.TXT", "D:\\DIR", "FILE.TXT", "TXT", "D:\\DIR\\FILE.TXT\\"},
    PathCase{"D:\\FILE.TXT", "D:\\", "FILE.TXT", "TXT", "D:\\FILE.TXT\\"},
    PathCase{"D:FILE.HTML", "D:", "FILE.HTML", "HTM", "D:FILE.HTML\\"},
    PathCase{"\\FILE", "\\", "FILE", "", "\\FILE\\"},
    PathCase{"FILE", "", "FILE", "", "FILE\\"},
    PathCase{"DIR.X\\NAME", "DIR.X", "NAME", "", "DIR.X\\NAME\\"},
    PathCase{"D:\\DIR\\", "D:\\DIR", "", "", "D:\\DIR\\"},
    PathCase{"", "", "", "", ""}));

TEST(SioPathsMore, ExtensionsNamesNumbersAndQuotedFolders) {
    EXPECT_EQ(ForceExtensionZ("C:\\A.B\\LOG.TXT", "TRC"), "C:\\A.B\\LOG.TRC");
    // The dot in the folder A.B must be left alone; the extension is appended to the name instead.
    EXPECT_EQ(ForceExtensionZ("C:\\A.B\\LOG", "TRC"), "C:\\A.B\\LOG.TRC");
    EXPECT_EQ(DefaultExtensionZ("SIO", "LOG"), "SIO.LOG");
    EXPECT_EQ(DefaultExtensionZ("SIO.TXT", "LOG"), "SIO.TXT");
    // The name ends at its first dot, not its last.
    EXPECT_EQ(JustName("C:\\DIR\\ARCHIVE.TAR.GZ"), "ARCHIVE");
    // The backslash goes inside the closing quote, so the quoted path stays whole.
    EXPECT_EQ(AddBackSlash("\"C:\\Program Files\""), "\"C:\\Program Files\\\"");
    EXPECT_EQ(AddBackSlash("C:\\"), "C:\\");
    EXPECT_EQ(StrStCopy("PQRST", 1, 3), "QRS");
    // Positions count from zero, and a count that runs past the end is cut to what is there.
    EXPECT_EQ(StrStCopy("PQRST", 3, 10), "ST");
    EXPECT_EQ(StrStCopy("PQRST", 5, 1), "");

    LongInt v = 7;
    EXPECT_TRUE(Str2LongZ("-1234", v));
    EXPECT_EQ(v, -1234);
    EXPECT_FALSE(Str2LongZ("12a", v));
    EXPECT_FALSE(Str2LongZ("", v));
    EXPECT_EQ(Long2StrZ(-42), "-42");
}

TEST(SioPathsMore, ExistFileTellsFilesFromFoldersAndMissingNames) {
    // The test main gives every test program a fresh folder of its own.
    std::filesystem::path dir = std::getenv("PROGRAM_DIR");
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is looked for.
    std::ofstream(dir / "SIO.TRC") << "x";
    EXPECT_TRUE(ExistFileZ((dir / "SIO.TRC").string().c_str()));
    EXPECT_FALSE(ExistFileZ((dir / "NONE.TRC").string().c_str()));
    EXPECT_FALSE(ExistFileZ(dir.string().c_str()));
}

TEST(SioVersion, EveryComponentBaseReportsTheLibraryVersionAndIgnoresWrites) {
    // Built before the controls and therefore destroyed after them.
    HeadlessApp app;
    auto check = [](auto& c) {
        c.SetVersion("v9.99");
        EXPECT_EQ(c.Version(), "v1.20") << c.ClassName();
    };
    TSioBaseComponent component(nullptr);
    TSioBaseWinControl winControl(nullptr);
    TSioBaseGraphicControl graphicControl(nullptr);
    TSioBaseScrollingWinControl scrollingControl(nullptr);
    TSioBaseOleControl oleControl(nullptr);
    check(component);
    check(oleControl);
    check(winControl);
    check(graphicControl);
    check(scrollingControl);
}

TEST(SioExec, ARunCommandIsWaitedForAndGivesItsExitCode) {
    const std::filesystem::path marker = std::filesystem::path(std::getenv("PROGRAM_DIR")) / "ran-to-the-end";
    // The marker is the command's last act before it exits: it is there once the call
    // returns, so the call waited for the end.
    const std::string params = "-c \"touch '" + marker.string() + "'; exit 3\"";
    // The inner quotes in params hand the shell its whole script as one argument; its exit code 3
    // comes back as the result.
    EXPECT_EQ(SioWinExecAndWait32("/bin/sh", params.c_str(), 0), 3);
    EXPECT_TRUE(std::filesystem::exists(marker));
    EXPECT_EQ(SioWinExecAndWait32("/bin/sh", "-c true", 0), 0);
    // A program that cannot be started gives -1, whether named by path or by bare name.
    EXPECT_EQ(SioWinExecAndWait32("/no/such/program", nullptr, 0), -1);
    EXPECT_EQ(SioWinExecAndWait32("no-such-program-anywhere", "a b", 0), -1);
}

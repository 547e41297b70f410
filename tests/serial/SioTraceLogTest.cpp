// The trace and the dispatch log of a port and the files they are written to, over a
// device the test plays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "tests/serial/FakeDispatcher.h"

namespace {
// Needs PROGRAM_DIR to be set, since getenv gives null otherwise and no path can be built from
// that.
std::string DumpPath(const std::string& Name) {
    return (std::filesystem::path(std::getenv("PROGRAM_DIR")) / Name).string();
}

// The file's lines, without their line ends.
std::vector<std::string> Lines(const std::string& Path) {
    // Opened as binary so that the \r\n pairs reach the search below unchanged.
    std::ifstream in(Path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    std::vector<std::string> lines;
    std::string text = all.str(), line;
    // An empty line in the middle is kept, but a line end at the very end adds no extra one:
    // "a\r\n\r\nb" gives "a", "" and "b". A last line without a line end counts too; the step of 2
    // then passes the size and ends the loop.
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// An open port on the test's device, on a manual clock.
class FakePort : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the port opens, so that the port does not see the real time at any point.
        SetClock(&clock);
        ASSERT_EQ(d.Open(), 0);
    }
    // The clock is a member of the fixture and dies with it, so the global pointer to it must be
    // reset first.
    void TearDown() override { SetClock(nullptr); }
    void Read(const std::string& Bytes) {
        d.Receive(Bytes);
        d.ExtractData();
        // Limits Bytes to 64 characters.
        char block[64];
        d.GetBlock(block, static_cast<Cardinal>(Bytes.size()));
    }

    ManualClock clock;
    FakeDispatcher d;
};

struct ItemCase {
    Byte Value;
    // InHex chooses hex over decimal inside the brackets and also brackets the space; other
    // printable characters such as '~' stay as they are. AllHex brackets those as well, so 'A'
    // becomes [41].
    bool InHex, AllHex;
    const char* Written;
};
class TraceItems : public FakePort, public ::testing::WithParamInterface<ItemCase> {};
}  // namespace

TEST_F(FakePort, ATraceIsWrittenInSectionsOfSentAndReadBytes) {
    ASSERT_EQ(d.InitTracing(100), 0);
    ASSERT_EQ(d.PutString("XY"), 0);
    Read("Z");
    const std::string path = DumpPath("three.trc");
    EXPECT_EQ(d.DumpTrace(path, false, false), 0);
    // A change of direction closes the section with an empty line and starts a new heading, so the
    // two sent bytes share one line and the read byte gets its own.
    EXPECT_EQ(Lines(path), (std::vector<std::string>{"Transmit: ", "XY", "", "Receive: ", "Z"}));
    EXPECT_FALSE(d.Tracing());

    // The dump freed the trace: a second one writes nothing.
    std::filesystem::remove(path);
    EXPECT_EQ(d.DumpTrace(path, false, false), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_P(TraceItems, EachByteIsWrittenAsItselfOrInBrackets) {
    const ItemCase& c = GetParam();
    ASSERT_EQ(d.InitTracing(10), 0);
    ASSERT_EQ(d.PutChar(static_cast<char>(c.Value)), 0);
    const std::string path = DumpPath("item.trc");
    ASSERT_EQ(d.DumpTrace(path, c.InHex, c.AllHex), 0);
    const auto lines = Lines(path);
    // The heading and the one item. The test must stop here if the count is wrong, because
    // lines[1] is read next.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], c.Written);
}
INSTANTIATE_TEST_SUITE_P(Cases, TraceItems,
                         ::testing::Values(ItemCase{13, false, false, "[13]"}, ItemCase{13, true, false, "[0D]"},
                                           ItemCase{' ', false, false, " "}, ItemCase{' ', true, false, "[20]"},
                                           ItemCase{9, false, false, "[9]"}, ItemCase{200, false, false, "[200]"},
                                           ItemCase{127, true, false, "[7F]"}, ItemCase{'A', false, true, "[41]"},
                                           ItemCase{'~', true, false, "~"}),
                         [](const auto& info) {
                             // Test names must be unique and made of letters, digits or
                             // underscores. The value alone is not enough, as 13 and 32 occur
                             // twice; the flags tell those apart.
                             return "Byte" + std::to_string(info.param.Value) + (info.param.InHex ? "InHex" : "") +
                                    (info.param.AllHex ? "AllHex" : "");
                         });

TEST_F(FakePort, TraceLinesEndOnlyWhenTheNextItemWouldPassTheWidth) {
    ASSERT_EQ(d.InitTracing(1000), 0);
    ASSERT_EQ(d.PutString(std::string(100, 'A')), 0);
    // Sent by a second call but in the same direction, so it continues the section without a new
    // heading.
    ASSERT_EQ(d.PutString("\r"), 0);
    const std::string path = DumpPath("wide.trc");
    ASSERT_EQ(d.DumpTrace(path, true, false), 0);
    const auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 3u);
    // 78 of the 100 letters fill the first line.
    EXPECT_EQ(lines[1], std::string(78, 'A'));
    // 100 - 78 = 22 letters go on below. The bracketed item is written whole after them, since 22
    // + 4 is far from the width.
    EXPECT_EQ(lines[2], std::string(22, 'A') + "[0D]");
}

TEST_F(FakePort, AWrappedTraceIsWrittenFromItsOldestEntryAndAppendedToAFile) {
    // Room for three entries: the fourth, 'd', takes the place of 'a', and the dump has to start
    // at 'b'.
    ASSERT_EQ(d.InitTracing(3), 0);
    ASSERT_EQ(d.PutString("abcd"), 0);
    const std::string path = DumpPath("wrapped.trc");
    // The temporary stream closes at the end of this statement, so the line is on disk before
    // AppendTrace opens the file.
    std::ofstream(path, std::ios::binary) << "before\r\n";
    ASSERT_EQ(d.AppendTrace(path, false, false), 0);
    EXPECT_EQ(Lines(path), (std::vector<std::string>{"before", "Transmit: ", "bcd"}));
}

TEST_F(FakePort, ATraceTooLargeOrAFileThatCannotBeMadeFails) {
    // One above the largest size accepted, which is the 4000000 used below. The refusal leaves
    // tracing off.
    EXPECT_EQ(d.InitTracing(4000001), ecBadArgument);
    EXPECT_FALSE(d.Tracing());
    ASSERT_EQ(d.InitTracing(4000000), 0);
    ASSERT_EQ(d.PutChar('x'), 0);
    EXPECT_LT(d.DumpTrace(DumpPath("no/such/folder/x.trc"), false, false), 0);
    // The trace is given up even though nothing was written, unlike the dispatch log, which
    // survives a failed dump.
    EXPECT_FALSE(d.Tracing());
}

TEST_F(FakePort, TheDispatchLogIsWrittenWithItsHeaderAndAlignedColumns) {
    clock.SetNow(EncodeDate(2024, 5, 17) + EncodeTime(14, 3, 9, 0));
    d.SetDeviceName("COM3");
    d.InitDispatchLogging(10000);
    // Entry times count from InitDispatchLogging, so the next entries carry 0000.123.
    clock.Advance(123);
    d.Receive("ab\r");
    d.ExtractData();
    // 0x30 is the CTS bit 0x10 together with the DSR bit 0x20, which the dump spells out as (CTS
    // DSR).
    d.AddDispatchEntry(dtDispatch, dstModemStatus, 0x30, nullptr, 0);
    d.AddStringToLog("hello");
    // 123 + 4877 = 5000 ms: the trigger entries are stamped 0005.000, and the heading's time of
    // day is five seconds after 14:03:09.
    clock.Advance(4877);
    const LongInt handle = d.AddDataTrigger("OK", false);
    const LongInt status = d.AddStatusTrigger(stOutSent);

    const std::string path = DumpPath("sio.log");
    ASSERT_EQ(d.DumpDispatchLog(path, true, false), 0);
    const auto lines = Lines(path);
    // At least twelve, because lines up to index 11 are read below; further entries would do no
    // harm.
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(lines[0], "SIO v1.20");
    // rfind with position 0 only tests the start of the line. The prefix has 11 characters, so the
    // next check asks for some text after it.
    EXPECT_EQ(lines[1].rfind("Compiler : ", 0), 0u);
    EXPECT_GT(lines[1].size(), 11u);
    EXPECT_EQ(lines[2], "Operating System : Windows XP 5.1 ");
    EXPECT_EQ(lines[3], "Device: COM3");
    EXPECT_EQ(lines[4], "Date/time: 17/05/24, 14:03:14");
    EXPECT_EQ(lines[5], "Time      Type      SubType       Data      OtherData");
    EXPECT_EQ(lines[6], "--------  --------  ------------  --------  ---------");
    EXPECT_EQ(lines[7], "0000.123  Dispatch  ReadCom       00000003  ab[0D]");
    EXPECT_EQ(lines[8], "0000.123  Dispatch  Modem status  00000030   (CTS DSR)");
    EXPECT_EQ(lines[9], "0000.123  User      " + std::string(12, ' ') + "  00000000  hello");
    EXPECT_EQ(lines[10], "0005.000  TrigAllc  Data          " + Format("%.8x", handle) + "  OK");
    EXPECT_EQ(lines[11], "0005.000  TrigAllc  Status        " + Format("%.8x", status) + "  (Output sent)");
    EXPECT_FALSE(d.Logging());
}

TEST_F(FakePort, LongLogDataContinuesUnderTheDataColumn) {
    d.InitDispatchLogging(10000);
    d.AddStringToLog(std::string(40, 'x'));
    const std::string path = DumpPath("long.log");
    ASSERT_EQ(d.DumpDispatchLog(path, false, false), 0);
    const auto lines = Lines(path);
    // Seven heading lines, then the entry on two lines.
    ASSERT_EQ(lines.size(), 9u);
    // The columns take 44 characters; the data fills the line to 78 and goes on below.
    EXPECT_EQ(lines[7].size(), 77u);
    // The first line holds 77 - 44 = 33 of the 40 characters, which leaves 7 for this one.
    EXPECT_EQ(lines[8], std::string(44, ' ') + std::string(7, 'x'));
}

namespace {
// The data values of a log's entries, in the order the dump writes them.
std::vector<std::string> LoggedValues(const std::vector<std::string>& Lines) {
    std::vector<std::string> values;
    // The seven heading lines are skipped. The data column starts at 34, after 8 + 2 for the time,
    // 8 + 2 for the type and 12 + 2 for the subtype. Use this only where an entry takes a single
    // line, as a continuation line would yield blanks.
    for (size_t i = 7; i < Lines.size(); ++i) values.push_back(Lines[i].substr(34, 8));
    return values;
}
}  // namespace

TEST_F(FakePort, AFullLogDropsItsOldestEntriesAndKeepsEachEntryWhole) {
    const std::string ten(10, 'd');  // each entry takes 16 + 10 bytes
    d.InitDispatchLogging(100);
    // Three entries take 78 bytes and a fourth would make 104, more than the 100 there are, so the
    // first one is dropped whole.
    for (Cardinal value = 1; value <= 4; ++value) d.AddDispatchEntry(dtUser, dstNone, value, ten.data(), 10);
    const std::string path = DumpPath("ring.log");
    ASSERT_EQ(d.DumpDispatchLog(path, false, false), 0);
    auto lines = Lines(path);
    EXPECT_EQ(LoggedValues(lines), (std::vector<std::string>{"00000002", "00000003", "00000004"}));
    for (size_t i = 7; i < lines.size(); ++i) EXPECT_EQ(lines[i].substr(44), ten);

    // An entry that would fill the whole log is not kept, and costs the others nothing.
    d.InitDispatchLogging(100);
    d.AddDispatchEntry(dtUser, dstNone, 1, ten.data(), 10);
    // 16 + 84 = 100, exactly the size of the log. An entry must be smaller than the log to be
    // kept, and the refusal must come before older entries are dropped to make room.
    const std::string big(84, 'b');
    d.AddDispatchEntry(dtUser, dstNone, 2, big.data(), 84);
    ASSERT_EQ(d.DumpDispatchLog(path, false, false), 0);
    EXPECT_EQ(LoggedValues(Lines(path)), (std::vector<std::string>{"00000001"}));

    // One that fits only in an empty log takes the place of all the others.
    d.InitDispatchLogging(100);
    for (Cardinal value = 1; value <= 3; ++value) d.AddDispatchEntry(dtUser, dstNone, value, ten.data(), 10);
    // 16 + 70 = 86 fits, but together with even one entry of 26 it would need 112, so all three
    // older ones have to go.
    const std::string large(70, 'l');
    d.AddDispatchEntry(dtUser, dstNone, 9, large.data(), 70);
    ASSERT_EQ(d.DumpDispatchLog(path, false, false), 0);
    lines = Lines(path);
    // The 70 characters are written as 33, 33 and 4, which with the seven heading lines makes ten.
    ASSERT_EQ(lines.size(), 10u);  // one entry, its data on three lines
    EXPECT_EQ(lines[7].substr(34, 8), "00000009");
    EXPECT_EQ(lines[7].substr(44) + lines[8].substr(44) + lines[9].substr(44), large);
}

TEST_F(FakePort, AnEmptyOrAbsentLogWritesNoFile) {
    const std::string path = DumpPath("empty.log");
    EXPECT_EQ(d.DumpDispatchLog(path, false, false), 0);
    d.InitDispatchLogging(100);
    EXPECT_EQ(d.DumpDispatchLog(path, false, false), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    // Logging off: nothing is recorded.
    d.InitDispatchLogging(100);
    // Stopped before anything was logged, so the string below finds logging off and the dump has
    // nothing to write.
    d.StopDispatchLogging();
    d.AddStringToLog("unseen");
    EXPECT_EQ(d.DumpDispatchLog(path, false, false), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(FakePort, ALogWhoseFileCannotBeMadeStaysToBeWrittenElsewhere) {
    d.InitDispatchLogging(1000);
    d.AddStringToLog("kept");
    // The folder does not exist. A failed dump must leave the entries in memory, or the second one
    // below would have nothing to write.
    EXPECT_LT(d.DumpDispatchLog(DumpPath("no/such/folder/x.log"), false, false), 0);
    const std::string path = DumpPath("second.log");
    ASSERT_EQ(d.DumpDispatchLog(path, false, false), 0);
    const auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[7].substr(44), "kept");
}

// The trace and log states of an open port component, over a device the test plays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "serial/SioPort.h"
#include "tests/serial/FakeDispatcher.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/FileText.h"

namespace {
// A port component opened on the test's device, its trace going to a file of the test.
class TracedPort : public ::testing::Test {
protected:
    // Leftover files from an earlier run go first, because several tests take a missing file as
    // proof that nothing was written. The dispatcher factory is set before the port opens, so that
    // opening uses the fake device.
    void SetUp() override {
        std::filesystem::remove(trace);
        std::filesystem::remove(log);
        port.CustomDispatcher = [](TObject* Owner) { return new FakeDispatcher(Owner); };
        port.SetComNumber(9);
        port.SetTraceName(trace.string());
        port.SetLogName(log.string());
        port.SetOpen(true);
        ASSERT_TRUE(port.Open());
    }
    // The trace written now, and the file's text.
    std::string Dumped() {
        // Dumping also switches tracing off, so a test that wants more must set tlOn again.
        port.SetTracing(tlDump);
        return FileText(trace);
    }

    // Members are built in this order and destroyed in reverse, so the app outlives the port.
    HeadlessApp app;
    const std::filesystem::path trace = std::filesystem::path(std::getenv("PROGRAM_DIR")) / "states.trc";
    const std::filesystem::path log = std::filesystem::path(std::getenv("PROGRAM_DIR")) / "states.log";
    TSioComPort port{nullptr};
};
}  // namespace

TEST_F(TracedPort, APausedTraceKeepsWhatItHadAndResumes) {
    port.SetTracing(tlOn);
    port.PutString("a");
    port.SetTracing(tlPause);
    EXPECT_EQ(port.Tracing(), tlPause);
    port.PutString("b");
    port.SetTracing(tlOn);
    port.PutString("c");
    // "b" was sent during the pause and is missing, while "a" and "c" share one heading because
    // resuming kept the earlier entries.
    EXPECT_EQ(Dumped(), "Transmit: \r\nac\r\n");
    EXPECT_EQ(port.Tracing(), tlOff);

    // Written once: dumping again writes nothing more.
    std::filesystem::remove(trace);
    port.SetTracing(tlDump);
    EXPECT_FALSE(std::filesystem::exists(trace));
}

TEST_F(TracedPort, ClearingEmptiesTheTraceAndAppendingAddsToTheFile) {
    port.SetTracing(tlOn);
    port.PutString("old");
    port.SetTracing(tlClear);
    EXPECT_EQ(port.Tracing(), tlOn);
    port.PutString("new");
    // Binary mode keeps the \r\n as written, and the temporary stream closes at the end of the
    // statement, so the text is on disk before the append.
    std::ofstream(trace, std::ios::binary) << "before\r\n";
    port.SetTracing(tlAppend);
    EXPECT_EQ(FileText(trace), "before\r\nTransmit: \r\nnew\r\n");
    EXPECT_EQ(port.Tracing(), tlOff);
}

TEST_F(TracedPort, ANewSizeStartsARunningTraceAnewAndEndsAPausedOne) {
    port.SetTracing(tlOn);
    port.PutString("x");
    // Resizing drops "x" but leaves tracing on, so the dump holds only "y".
    port.SetTraceSize(50);
    EXPECT_EQ(port.Tracing(), tlOn);
    port.PutString("y");
    EXPECT_EQ(Dumped(), "Transmit: \r\ny\r\n");

    // The dump above created the file; without removing it the last check could not show that "z"
    // was discarded.
    std::filesystem::remove(trace);
    port.SetTracing(tlOn);
    port.PutString("z");
    port.SetTracing(tlPause);
    port.SetTraceSize(60);
    EXPECT_EQ(port.Tracing(), tlOff);
    port.SetTracing(tlDump);
    EXPECT_FALSE(std::filesystem::exists(trace));
}

TEST_F(TracedPort, SwitchingOffDiscardsAndTheLogFollowsTheSameStates) {
    port.SetTracing(tlOn);
    port.PutString("gone");
    port.SetTracing(tlOff);
    port.SetTracing(tlDump);
    EXPECT_FALSE(std::filesystem::exists(trace));

    port.SetLogging(tlOn);
    port.AddStringToLog("kept");
    port.SetLogging(tlPause);
    port.AddStringToLog("paused");
    port.SetLogging(tlOn);
    port.SetLogging(tlDump);
    EXPECT_EQ(port.Logging(), tlOff);
    const std::string text = FileText(log);
    // The entry is searched for, not compared whole, since other text precedes it on its line.
    EXPECT_NE(text.find("  kept\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("paused"), std::string::npos) << text;
}

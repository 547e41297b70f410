// The client polling a simulated instrument on a pseudo-terminal over the serial line:
// the frames of each cycle, the step timer's interval, and a short reply.
#include <gtest/gtest.h>

#include <sstream>

#include "app/SerialDrv.h"
#include "platform/ui/TimerComponent.h"
#include "platform/win/Windows.h"
#include "tests/app/LineInputWait.h"
#include "tests/app/SimulatedInstrument.h"
#include "tests/app/client/ClientFixture.h"

namespace {

// The client polling address 5 on COM5 at 9600 baud, fed by the simulator's replies.
struct SerialPollingClient {
    // Held by reference, so the simulator has to be declared before this object and outlive it.
    SimulatedInstrument& sim;
    StartedClient s;
    // Read out of s.main, so this member must stay declared after s: members are initialised in
    // declaration order.
    SerialDrv::TSerialPortDriver* driver = s.main->Main_SerialPortDriver;

    // The checks here are EXPECT because gtest's ASSERT macros return from the function and can't
    // be used in a constructor; a failed setup is reported but the test still runs on.
    SerialPollingClient(SimulatedInstrument& Sim, Byte ClientMode) : sim(Sim) {
        auto block = s.EmptyBlock();
        block->ConnMode = 0;
        block->ClientMode = ClientMode;
        block->Device(5).Polled = 1;
        block->Device(5).Shown = 1;
        EXPECT_TRUE(s.client->ApplyClientSettings(*block, true));
        EXPECT_EQ(s.main->ConnMode, SerialMode);
        s.main->BoudRate_index = 3;
    }

    // Data bytes of the reply the simulator logged for its request Number ("" when none).
    size_t ReplyBytes(int Number) {
        // The text after the number keeps request 1 from matching the line of request 11.
        const std::string mark = "#" + std::to_string(Number) + " rtu " + sim.Path() + " -> ";
        const std::string line = sim.WaitForLine(mark);
        if (line.empty()) return 0;
        std::istringstream hex(line.substr(line.find(mark) + mark.size()));
        size_t n = 0;
        // Stops at the first token that isn't two characters long, so "05 03 04 short" counts 3.
        for (std::string byte; hex >> byte && byte.size() == 2;) ++n;  // a fault's note may follow
        return n;
    }
    bool WaitForInput(DWORD Count) { return WaitForLineInput(driver, Count); }
    // Zero until an archive exists, which lets RunCycles take its target before the first cycle.
    Integer Records() const { return s.client->ClientArchive ? s.client->ClientArchive->RecordCount : 0; }
    // Runs the clock until Cycles more cycles have ended; each reply is in the port
    // before the clock moves on.
    void RunCycles(Integer Cycles) {
        const Integer target = Records() + Cycles;
        bool waited = false;
        // The guard ends a stalled poll after 20000 steps of 10, and the check after the loop then
        // fails instead of the test hanging.
        for (int guard = 0; guard < 20000 && Records() < target; ++guard) {
            if (driver->Connected() && !waited) {
                // Waits once per connection: the flag stays set until the driver disconnects, so
                // one connection stands for one request and served keeps step with the simulator's
                // numbering.
                ASSERT_TRUE(WaitForInput(ReplyBytes(++served)));
                waited = true;
            }
            if (!driver->Connected()) waited = false;
            s.app.Advance(10);
        }
        ASSERT_EQ(Records(), target);
    }
    // The frames the simulator received, in order.
    std::vector<std::string> Received() const {
        std::vector<std::string> frames;
        // Only received frames carry " <- "; the 4 skips that mark, leaving the bare hex bytes.
        for (const std::string& line : sim.Lines())
            if (const size_t at = line.find(" <- "); at != std::string::npos) frames.push_back(line.substr(at + 4));
        return frames;
    }
    // Kept between RunCycles calls: after a first cycle of four requests, the next call looks for
    // reply 5.
    int served = 0;
};

// Order matters in both tables: the tests expect all five frames in a full cycle and take prefixes
// of the table for shorter ones.
const char* const HumidityFrames[] = {"05 04 00 16 00 02 91 8B", "05 04 00 22 00 02 D0 45", "05 02 00 26 00 0A 18 42",
                                      "05 03 03 10 00 08 44 09", "05 03 00 44 00 16 85 95"};
const char* const KvrFrames[] = {"05 04 00 00 00 02 70 4F", "05 02 00 26 00 0A 18 42", "05 03 03 10 00 08 44 09",
                                 "05 03 00 20 00 01 84 44", "05 03 00 2C 00 04 84 44"};

}  // namespace

TEST(ClientSerialPoll, TheFirstCycleReadsTheParametersAndLaterOnesTheReadings) {
    // later is how many leading frames the second cycle repeats, so two cycles give 5 + 3 = 8
    // frames for the first case and 5 + 2 = 7 for the second.
    const struct {
        const char* instrument;
        Byte mode;
        const char* const* frames;
        size_t later;
    } cases[] = {{"zuv-03.rs,address=5", 0, HumidityFrames, 3}, {"kvr-01.rs,address=5", 1, KvrFrames, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instrument);
        SimulatedInstrument sim(5, {"--instrument", c.instrument});
        SerialPollingClient p(sim, c.mode);
        p.s.client->ZUVClient_ZEVButtonPanelButtonClick(nullptr, nullptr, StartPollButton);
        p.RunCycles(2);
        std::vector<std::string> expected(c.frames, c.frames + 5);
        expected.insert(expected.end(), c.frames, c.frames + c.later);
        EXPECT_EQ(p.Received(), expected);
        EXPECT_EQ(p.s.client->ZUVWorkListPoll_Timer->Interval(), 630u);
        EXPECT_EQ(p.s.client->ClientArchive->Records[1].Samples[0].Status & 0x80u, 0u);
        // The simulator's set points.
        EXPECT_EQ(p.s.client->ZUVClientSettings.Device(5).RHUpper, 50.0f);
        EXPECT_EQ(p.s.client->ZUVClientSettings.Device(5).TLower, 20.0f);
    }
}

TEST(ClientSerialPoll, ShortSetPointsFailTheDeviceForTheCycleAndAreReadAgain) {
    SimulatedInstrument sim(5, {"--instrument", "zuv-03.rs,address=5", "--fault", "short=4@4"});
    SerialPollingClient p(sim, 0);
    p.s.client->ZUVClient_ZEVButtonPanelButtonClick(nullptr, nullptr, StartPollButton);
    p.RunCycles(1);
    // Bound only after a cycle has run, since the archive pointer may be null before that.
    const TClientArchive& archive = *p.s.client->ClientArchive;
    EXPECT_EQ(archive.Records[0].Samples[0].Status, 0x80u);
    EXPECT_EQ(p.s.client->PollList[0]->ErrorText, "Ошибка Modbus: Неверное содержимое ответа");
    EXPECT_EQ(p.s.client->ZUVClientSettings.Device(5).RHUpper, 0.0f);
    EXPECT_EQ(p.s.client->PollList[0]->RHUpper, 0.0f);
    p.RunCycles(1);
    // The failed cycle ends at its fourth frame and the fifth is not sent. The next cycle sends
    // all five rather than the usual three, making 4 + 5 = 9.
    std::vector<std::string> expected(HumidityFrames, HumidityFrames + 4);
    expected.insert(expected.end(), HumidityFrames, HumidityFrames + 5);
    EXPECT_EQ(p.Received(), expected);
    EXPECT_EQ(archive.Records[1].Samples[0].Status & 0x80u, 0u);
    EXPECT_EQ(p.s.client->ZUVClientSettings.Device(5).RHUpper, 50.0f);
}

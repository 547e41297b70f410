// The dispatcher's line settings, modem lines, line errors and flow control, over a
// device the test plays (a pseudo-terminal keeps no parity, modem lines or line errors).
#include <gtest/gtest.h>

#include "platform/rtl/Clock.h"
#include "tests/serial/FakeDispatcher.h"

namespace {
// An open port on the test's device, on a manual clock (waiting for the line to drain
// takes no real time).
class FakeLine : public ::testing::Test {
protected:
    void SetUp() override {
        SetClock(&clock);
        ASSERT_EQ(d.Open(), 0);
        d.Calls.clear();
    }
    void TearDown() override { SetClock(nullptr); }

    ManualClock clock;
    FakeDispatcher d;
};

struct LineCase {
    LongInt Baud;
    Cardinal Parity;
    ShortInt DataBits, StopBits;
    DWORD WantBaud;
    Byte WantParity, WantSize, WantStop;
};
}  // namespace

TEST_F(FakeLine, SettingTheCurrentValuesTouchesNothing) {
    EXPECT_EQ(d.SetLine(19200, 0, 8, 1), 0);
    EXPECT_EQ(d.SetLine(0, 5, 9, 3), 0);
    EXPECT_FALSE(d.Called("SetComState"));
    EXPECT_FALSE(d.Called("GetComError"));  // no wait for the output to drain
    EXPECT_FALSE(d.Called("Escape"));
    EXPECT_EQ(clock.Milliseconds(), 0u);
}

TEST_F(FakeLine, EachSettingReachesTheDeviceAndKeptValuesStay) {
    // Applied one after the other: each row starts from the line the row before left.
    const LineCase cases[] = {
        {9600, 2, 8, 1, 9600, EVENPARITY, 8, ONESTOPBIT},
        {0, 5, 5, 1, 9600, EVENPARITY, 5, ONE5STOPBITS},   // five data bits: one and a half
        {0, 5, 5, 2, 9600, EVENPARITY, 5, ONE5STOPBITS},
        {0, 1, 7, 2, 9600, ODDPARITY, 7, TWOSTOPBITS},
        {0, 5, 9, 3, 9600, ODDPARITY, 7, TWOSTOPBITS},     // all kept
        {57600, 5, 9, 0, 57600, ODDPARITY, 7, ONESTOPBIT},  // stop bits 0 count as 1
        {0, 0, 8, 7, 57600, NOPARITY, 8, TWOSTOPBITS},      // above 2 count as 2
    };
    for (const LineCase& c : cases) {
        d.Calls.clear();
        EXPECT_EQ(d.SetLine(c.Baud, c.Parity, c.DataBits, c.StopBits), 0);
        EXPECT_EQ(d.Device.BaudRate, c.WantBaud) << c.Baud;
        EXPECT_EQ(d.Device.Parity, c.WantParity) << c.Baud;
        EXPECT_EQ(d.Device.ByteSize, c.WantSize) << c.Baud;
        EXPECT_EQ(d.Device.StopBits, c.WantStop) << c.Baud;
        EXPECT_EQ(d.Device.fBinary, 1u);
        EXPECT_EQ(d.Device.fParity, 0u);
    }
    LongInt baud = 0;
    Cardinal parity = 9;
    ShortInt bits = 0, stop = 0;
    d.GetLine(baud, parity, bits, stop);
    EXPECT_EQ(baud, 57600);
    EXPECT_EQ(parity, 0u);
    EXPECT_EQ(bits, 8);
    EXPECT_EQ(stop, 2);
    EXPECT_EQ(d.LastBaud(), 57600u);

    // An older rate code reads as its speed.
    d.Device.BaudRate = 0xFF16;
    d.GetLine(baud, parity, bits, stop);
    EXPECT_EQ(baud, 9600);
}

TEST_F(FakeLine, AChangeWaitsForEighteenCharactersOnTheLine) {
    EXPECT_EQ(d.SetLine(9600, 2, 8, 1), 0);
    // Before the change at 19200 with 8N1: 18 characters of 10 bits.
    EXPECT_EQ(clock.Milliseconds(), 10u);
}

TEST_F(FakeLine, LineErrorsAreReportedMostImportantFirstAndBreaksOnce) {
    struct Case {
        DWORD Errors;
        LongInt First, Second;
    };
    const Case cases[] = {{CE_OVERRUN | CE_FRAME, 2, 0},
                          {CE_RXOVER | CE_RXPARITY, 1, 0},
                          {CE_RXPARITY | CE_FRAME, 3, 0},
                          {CE_FRAME, 4, 0},
                          {CE_BREAK | CE_FRAME, 4, 9}};  // the break stays for the next look
    for (const Case& c : cases) {
        d.Errors = c.Errors;
        d.RefreshStatus();
        EXPECT_EQ(d.GetLineError(), c.First) << c.Errors;
        EXPECT_EQ(d.GetLineError(), c.Second) << c.Errors;
        d.CheckLineBreak();
    }
    d.Errors = CE_BREAK;
    d.RefreshStatus();
    EXPECT_TRUE(d.CheckLineBreak());
    EXPECT_FALSE(d.CheckLineBreak());
    // Errors the device reports while a block is placed are kept as well.
    d.Errors = CE_OVERRUN;
    ASSERT_EQ(d.PutString("x"), 0);
    EXPECT_EQ(d.GetLineError(), 2);
}

TEST_F(FakeLine, ModemLinesAndTheirChangesAreReportedUntilRead) {
    d.MapEventsToMS();
    EXPECT_EQ(d.GetModemStatus(), 0);
    d.Lines = MS_CTS_ON | MS_DSR_ON | MS_RING_ON | MS_RLSD_ON;
    d.MapEventsToMS();
    EXPECT_EQ(d.GetModemStatus(), 0xFF);
    EXPECT_EQ(d.GetModemStatus(), 0xF0);  // the changes were read

    d.Lines = MS_DSR_ON | MS_RING_ON | MS_RLSD_ON;  // CTS drops
    d.MapEventsToMS();
    EXPECT_FALSE(d.CheckDeltaDSR());
    EXPECT_TRUE(d.CheckDeltaCTS());
    EXPECT_FALSE(d.CheckDeltaCTS());  // read once
    EXPECT_FALSE(d.CheckCTS());
    EXPECT_TRUE(d.CheckDSR());
    EXPECT_TRUE(d.CheckRI());
    EXPECT_TRUE(d.CheckDCD());
    // Looking at a line takes its change too.
    d.Lines = MS_RING_ON | MS_RLSD_ON;
    d.MapEventsToMS();
    EXPECT_FALSE(d.CheckDSR());
    EXPECT_FALSE(d.CheckDeltaDSR());
}

TEST_F(FakeLine, DtrAndRtsAreDrivenUnlessFlowControlOwnsThem) {
    EXPECT_EQ(d.SetDtr(false), 0);
    EXPECT_EQ(d.SetRts(false), 0);
    EXPECT_TRUE(d.Called("Escape 6"));
    EXPECT_TRUE(d.Called("Escape 4"));

    EXPECT_EQ(d.HWFlowOptions(5000, 400, 2), ecBadArgument);  // above the input size
    EXPECT_EQ(d.HWFlowOptions(300, 400, 2), ecBadArgument);   // below the resume level
    EXPECT_EQ(d.HWFlowOptions(3000, 400, 2 | 8), 0);
    EXPECT_EQ(d.Device.fRtsControl, RTS_CONTROL_HANDSHAKE);
    EXPECT_EQ(d.Device.fOutxCtsFlow, 1u);
    EXPECT_EQ(d.Device.XoffLim, 4096 - 3000);
    EXPECT_EQ(d.Device.XonLim, 400);
    d.Calls.clear();
    EXPECT_EQ(d.SetRts(true), 1);
    EXPECT_FALSE(d.Called("Escape"));
    EXPECT_EQ(d.SetDtr(true), 0);  // DTR is still the program's
    EXPECT_TRUE(d.Called("Escape 5"));

    Cardinal hw = 0, sw = 0, full = 0, resume = 0;
    char on = 0, off = 0;
    EXPECT_EQ(d.GetFlowOptions(hw, sw, full, resume, on, off), 0);
    EXPECT_EQ(hw, 2u | 8u);
    EXPECT_EQ(full, 3000u);
    EXPECT_EQ(resume, 400u);
    EXPECT_EQ(d.HWFlowState(), 2);

    EXPECT_EQ(d.SWFlowEnable(3000, 1000, 3), 0);
    EXPECT_EQ(d.Device.fInX, 1u);
    EXPECT_EQ(d.Device.fOutX, 1u);
    EXPECT_EQ(d.Device.XonChar, 17);
    EXPECT_EQ(d.SWFlowState(), 2);
    EXPECT_EQ(d.SWFlowDisable(), 0);
    EXPECT_EQ(d.SWFlowState(), 1);
}

TEST_F(FakeLine, BreaksAreSetClearedAndTimed) {
    EXPECT_EQ(d.SendBreak(3, false), 0);
    EXPECT_TRUE(d.Called("Escape 8"));
    EXPECT_TRUE(d.Called("Escape 9"));
    EXPECT_GE(clock.Milliseconds(), 3u * kSioMsPerTick);
    d.Calls.clear();
    EXPECT_EQ(d.SetBreak(true), 0);
    EXPECT_EQ(d.Calls.back(), "Escape 8");
}

TEST_F(FakeLine, StoresKeepWhatTheyAreGiven) {
    int a = 0;
    void* p = nullptr;
    EXPECT_EQ(d.SetDataPointer(&a, 3), 0);
    EXPECT_EQ(d.GetDataPointer(p, 3), 0);
    EXPECT_EQ(p, &a);
    EXPECT_EQ(d.SetDataPointer(&a, 4), ecBadArgument);
    EXPECT_EQ(d.GetDataPointer(p, 0), ecBadArgument);
    d.OptionsOn(4 | 8);
    d.OptionsOff(8);
    EXPECT_TRUE(d.OptionsAreOn(4));
    EXPECT_FALSE(d.OptionsAreOn(4 | 8));
    bool was = true;
    d.SetEventBusy(was, true);
    EXPECT_FALSE(was);
    EXPECT_TRUE(d.HandlerRunning());
    d.SetEventBusy(was, false);
    EXPECT_TRUE(was);
}

// The serial port driver component: its defaults, opening a port with its line settings,
// refused opens, receiving on the polling timer (raw and in packets), sending, and the
// speed procedures.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/SerialDrv.h"
#include "tests/app/LineInputWait.h"
#include "tests/serial/SocatPorts.h"
#include "tests/support/HeadlessApp.h"

// Inside the unit's namespace, so that its names reach no other test file of the batch.
namespace SerialDrv {
namespace {
// Bytes that show a skipped or repeated one.
std::string SerialDrvPattern(size_t Count) {
    // Within a block of 256 each byte is 7 above the one before, modulo 256, and since 7 is odd
    // the block holds every value once. The i / 256 term shifts the next block by one: byte 0 is 0
    // but byte 256 is 1, so a lost or doubled block shows too. The whole pattern repeats after
    // 65536 bytes.
    std::string bytes(Count, '\0');
    for (size_t i = 0; i < Count; ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return bytes;
}

// What the driver delivered, one entry per event.
struct SerialDrvDeliveries {
    // The handlers hold this object's address, so it must not be copied or moved, and the driver
    // must deliver nothing after it is gone.
    explicit SerialDrvDeliveries(TSerialPortDriver& Driver) {
        Driver.OnReceiveData = [this](TObject*, const Byte* Data, DWORD Size) {
            // The bytes are copied, so an entry does not depend on the driver's buffer after the
            // event.
            Chunks.emplace_back(reinterpret_cast<const char*>(Data), Size);
        };
        // Packets go into the same list as raw input, so ElapsedTimes matches Chunks index by
        // index as long as the driver delivers nothing but packets.
        Driver.OnReceivePacket = [this](TObject*, const Byte* Data, DWORD Size, DWORD Elapsed) {
            Chunks.emplace_back(reinterpret_cast<const char*>(Data), Size);
            ElapsedTimes.push_back(Elapsed);
        };
    }
    std::vector<std::string> Chunks;
    std::vector<DWORD> ElapsedTimes;
};

// The driver on COM3, one end of a pseudo-terminal pair whose other end the test plays.
class SerialPortDriverOnCom3 : public ::testing::Test {
protected:
    SerialPortDriverOnCom3() { driver.SetComPort(pnCOM3); }

    // The order of these members matters: the peer needs the device name that the pair provides,
    // and the driver, built last, is destroyed first, while its line still exists.
    HeadlessApp app;
    SocatPorts ports{{{3, true}}};
    PeerEnd peer{ports.Device(3) + "-peer"};
    TSerialPortDriver driver{nullptr};
};
}  // namespace

TEST(SerialPortDriver, StartsClosedWithItsDefaults) {
    HeadlessApp app;
    TSerialPortDriver driver(nullptr);
    EXPECT_EQ(driver.ComPort(), pnCOM2);
    EXPECT_EQ(driver.ComPortSpeed(), br9600);
    EXPECT_EQ(driver.ComPortDataBits(), db8BITS);
    EXPECT_EQ(driver.ComPortStopBits(), sb1BITS);
    EXPECT_EQ(driver.ComPortParity(), ptNONE);
    EXPECT_EQ(driver.ComPortHwHandshaking(), hhNONE);
    EXPECT_EQ(driver.ComPortSwHandshaking(), shNONE);
    EXPECT_EQ(driver.ComPortInBufSize(), 2048);
    EXPECT_EQ(driver.ComPortOutBufSize(), 2048);
    EXPECT_EQ(driver.PacketSize(), -1);
    EXPECT_EQ(driver.PacketTimeout(), -1);
    EXPECT_EQ(driver.PacketMode(), pmDiscard);
    EXPECT_EQ(driver.ComPortPollingDelay(), 50);
    EXPECT_TRUE(driver.EnableDTROnOpen());
    EXPECT_EQ(driver.OutputTimeout(), 4000);
    EXPECT_FALSE(driver.Connected());
    // A closed port reports 0xFFFF bytes free, yet sending on it writes nothing and returns 0.
    EXPECT_EQ(driver.OutFreeSpace(), 0xFFFF);
    EXPECT_EQ(driver.SendData("x", 1), 0);
}

TEST(SerialPortDriver, OpensItsPortWithTheLineSettingsAndLetsItGoOnDisconnect) {
    HeadlessApp app;
    SocatPorts ports({{4, true}});
    TSerialPortDriver driver(nullptr);
    driver.SetComPort(pnCOM4);
    driver.SetComPortSpeed(br19200);
    driver.SetComPortParity(ptODD);
    // Counted before the open, so that the same count after Disconnect shows no descriptor was
    // left behind.
    const int fds = OpenDescriptorCount();

    ASSERT_TRUE(driver.Connect());
    EXPECT_TRUE(driver.Connected());
    DCB dcb;
    ASSERT_TRUE(GetCommState(driver.ComHandle(), &dcb));
    EXPECT_EQ(dcb.BaudRate, 19200u);
    EXPECT_EQ(dcb.ByteSize, 8);
    EXPECT_EQ(dcb.Parity, ODDPARITY);
    EXPECT_EQ(dcb.StopBits, ONESTOPBIT);
    EXPECT_EQ(dcb.fBinary, 1u);
    // Odd parity is set for the line, but parity checking stays off.
    EXPECT_EQ(dcb.fParity, 0u);
    termios line = ports.Settings(4);
    EXPECT_EQ(cfgetospeed(&line), B19200);
    // Line editing, echo, signal characters and output processing are off; they would swallow or
    // alter bytes of binary data.
    EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(line.c_oflag & OPOST, 0u);

    // The speed follows at once; the port number waits for the next open.
    driver.SetComPortSpeed(br38400);
    line = ports.Settings(4);
    EXPECT_EQ(cfgetospeed(&line), B38400);
    driver.SetComPort(pnCOM5);
    EXPECT_EQ(driver.ComPort(), pnCOM4);

    driver.Disconnect();
    EXPECT_FALSE(driver.Connected());
    EXPECT_EQ(driver.ComHandle(), 0);
    EXPECT_EQ(OpenDescriptorCount(), fds);
    OtherHolder other(ports.Device(4));
    EXPECT_TRUE(other.Holding());
}

TEST(SerialPortDriver, AMissingOrHeldPortStaysClosed) {
    HeadlessApp app;
    // COM3 exists but is held by another, and COM4 is not there. Both failures look the same to
    // the caller: Connect returns false and no handle is kept.
    SocatPorts ports({{3, true}, {4, false}});
    OtherHolder other(ports.Device(3));
    ASSERT_TRUE(other.Holding());
    for (TComPortNumber port : {pnCOM3, pnCOM4}) {
        TSerialPortDriver driver(nullptr);
        driver.SetComPort(port);
        EXPECT_FALSE(driver.Connect()) << "COM" << port + 1;
        EXPECT_FALSE(driver.Connected());
        EXPECT_EQ(driver.ComHandle(), 0);
    }
}

TEST_F(SerialPortDriverOnCom3, WhatArrivedComesInOneCallAtTheNextPollingTick) {
    SerialDrvDeliveries got(driver);
    ASSERT_TRUE(driver.Connect());

    const std::string bytes = SerialDrvPattern(37);
    peer.Write(bytes);
    // All 37 bytes must be in the input queue before the clock moves, or the tick could find just
    // some of them.
    ASSERT_TRUE(WaitForLineInput(&driver, 37));
    app.RunUntilIdle();
    // The polling delay is 50 ms by default: nothing comes at 49 ms, and the delivery comes at 50.
    app.Advance(49);
    EXPECT_TRUE(got.Chunks.empty());
    app.Advance(1);
    ASSERT_EQ(got.Chunks.size(), 1u);
    EXPECT_EQ(got.Chunks[0], bytes);

    driver.Disconnect();
    peer.Write("late");
    app.Advance(500);
    EXPECT_EQ(got.Chunks.size(), 1u);
}

TEST(SerialPortDriver, AHandedOverPortIsPolledAndCanBeForgottenWithoutClosingIt) {
    HeadlessApp app;
    SocatPorts ports({{3, true}, {4, true}});
    PeerEnd peer(ports.Device(4) + "-peer");
    TSerialPortDriver driver(nullptr);
    driver.SetComPort(pnCOM3);
    ASSERT_TRUE(driver.Connect());
    // Kept so that closing it again can fail below, which shows that the driver had already closed
    // it.
    const HANDLE own = driver.ComHandle();
    const HANDLE given = CreateFile("COM4", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, 0);
    ASSERT_GE(given, 1);
    COMMTIMEOUTS atOnce;  // its opener's choice: reads return what is there
    atOnce.ReadIntervalTimeout = MAXDWORD;
    ASSERT_TRUE(SetCommTimeouts(given, &atOnce));
    SerialDrvDeliveries got(driver);

    driver.SetComHandle(given);  // the port it opened itself is closed
    EXPECT_EQ(driver.ComHandle(), given);
    EXPECT_FALSE(CloseHandle(own));
    peer.Write("hand");
    ASSERT_TRUE(WaitForLineInput(&driver, 4));
    app.Advance(50);
    EXPECT_EQ(got.Chunks, std::vector<std::string>{"hand"});

    // This value makes the driver drop the handle without closing it, so the port stays with the
    // one who opened it.
    driver.SetComHandle(INVALID_HANDLE_VALUE);
    EXPECT_FALSE(driver.Connected());
    peer.Write("kept");
    app.Advance(500);
    EXPECT_EQ(got.Chunks.size(), 1u);
    EXPECT_TRUE(CloseHandle(given));  // still open for whoever handed it over
}

struct SerialDrvShortPacketCase {
    TPacketMode Mode;
    std::vector<std::string> Packets;  // all that came, the short one last when passed
};

class SerialDrvShortPacket : public SerialPortDriverOnCom3,
                            public ::testing::WithParamInterface<SerialDrvShortPacketCase> {};

// Ten bytes in packets of four leave two over. The driver looks at the line on its 50 ms ticks, so
// the 300 ms time-out is not noticed when it runs out but at the next tick, when 342 ms have
// passed.
TEST_P(SerialDrvShortPacket, WholePacketsComeAtOnceAndTheRestWhenItsTimeoutRunsOut) {
    driver.SetPacketSize(4);
    driver.SetPacketTimeout(300);
    driver.SetPacketMode(GetParam().Mode);
    SerialDrvDeliveries got(driver);
    ASSERT_TRUE(driver.Connect());

    peer.Write("0123456789");
    ASSERT_TRUE(WaitForLineInput(&driver, 10));
    app.Advance(50);
    EXPECT_EQ(got.Chunks, (std::vector<std::string>{"0123", "4567"}));
    // The two left over count from one packet's time after the second packet's start
    // (4 ms a packet at 9600 baud): 292 ms have passed at 350, 342 at 400.
    app.Advance(300);
    EXPECT_EQ(got.Chunks.size(), 2u);
    app.Advance(50);
    EXPECT_EQ(got.Chunks, GetParam().Packets);
    // Passing delivers the short packet as a third entry; discarding delivers none, so there is no
    // third time to check.
    if (got.Chunks.size() == 3) {
        EXPECT_EQ(got.ElapsedTimes[2], 342u);
    }
    // In both modes the two bytes have left the input queue, so a discarded rest cannot become the
    // start of the next packet.
    DWORD errors = 0;
    COMSTAT stat;
    ClearCommError(driver.ComHandle(), &errors, &stat);
    EXPECT_EQ(stat.cbInQue, 0u);
}

INSTANTIATE_TEST_SUITE_P(Modes, SerialDrvShortPacket,
                         ::testing::Values(SerialDrvShortPacketCase{pmPass, {"0123", "4567", "89"}},
                                           SerialDrvShortPacketCase{pmDiscard, {"0123", "4567"}}),
                         [](const auto& info) { return info.param.Mode == pmPass ? "Passed" : "Discarded"; });

TEST_F(SerialPortDriverOnCom3, PacketSettingsKeepToTheirRulesAndABigPacketFitsWhileOpen) {

    // A time-out too short for the polling is raised. Both raised values here equal the polling
    // delay plus 250: 50 + 250 = 300 and, once the delay has grown, 200 + 250 = 450. Setting 0
    // switches the time-out off, which reads back as -1.
    driver.SetPacketTimeout(20);
    EXPECT_EQ(driver.PacketTimeout(), 300);
    driver.SetPacketTimeout(0);
    EXPECT_EQ(driver.PacketTimeout(), -1);
    driver.SetPacketTimeout(120);
    driver.SetComPortPollingDelay(200);  // the time-out is looked at again
    EXPECT_EQ(driver.PacketTimeout(), 450);
    driver.SetComPortPollingDelay(50);
    driver.SetPacketSize(0);
    EXPECT_EQ(driver.PacketSize(), -1);

    SerialDrvDeliveries got(driver);
    ASSERT_TRUE(driver.Connect());
    // The packet is larger than the default input buffer of 2048 bytes, so the buffer grows to
    // twice the packet, 6000 here, although the port is open. A whole packet has to fit before it
    // can be delivered in one call.
    driver.SetPacketSize(3000);
    EXPECT_EQ(driver.PacketSize(), 3000);
    EXPECT_EQ(driver.ComPortInBufSize(), 6000);
    const std::string bytes = SerialDrvPattern(3000);
    peer.Write(bytes);
    ASSERT_TRUE(WaitForLineInput(&driver, 3000));
    app.Advance(50);
    ASSERT_EQ(got.Chunks.size(), 1u);
    EXPECT_EQ(got.Chunks[0], bytes);
}

TEST_F(SerialPortDriverOnCom3, SendWritesEveryByteInOrderThroughASmallOutputQueue) {
    // The 300 bytes do not fit into a queue of 256, so they cannot all wait in it at once.
    driver.SetComPortOutBufSize(256);
    ASSERT_TRUE(driver.Connect());
    const std::string bytes = SerialDrvPattern(300);
    EXPECT_EQ(driver.SendData(bytes.data(), 300), 300);
    EXPECT_EQ(peer.Read(300), bytes);
    EXPECT_TRUE(driver.SendString("tail"));
    EXPECT_EQ(peer.Read(4), "tail");
}

TEST_F(SerialPortDriverOnCom3, SendToAFarEndThatNeverReadsGivesUpAfterTheOutputTimeout) {
    // Far shorter than the default of 4000 ms, because this wait runs on the real clock.
    driver.SetOutputTimeout(200);
    ASSERT_TRUE(driver.Connect());

    const std::string bytes = SerialDrvPattern(1 << 20);  // far more than the line holds
    const auto start = std::chrono::steady_clock::now();
    const Integer result = driver.SendData(bytes.data(), static_cast<DWORD>(bytes.size()));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    // A negative result means the sending was given up, and its absolute value is the count of
    // bytes that went out: -5000 would mean 5000 were written.
    ASSERT_LT(result, 0);
    const size_t sent = static_cast<size_t>(-result);
    ASSERT_LT(sent, bytes.size());

    // Exactly the bytes counted went out: once they are read, the next send follows them.
    EXPECT_EQ(peer.Read(sent), bytes.substr(0, sent));
    EXPECT_TRUE(driver.SendString("next"));
    EXPECT_EQ(peer.Read(4), "next");
}

TEST(SerialPortDriver, SpeedsAndReceiveTimes) {
    EXPECT_EQ(BaudRateOf(br110), 110u);
    EXPECT_EQ(BaudRateOf(br14400), 14400u);
    EXPECT_EQ(BaudRateOf(br56000), 56000u);
    EXPECT_EQ(BaudRateOf(br115200), 115200u);
    // A value past the last speed gives 0, and DelayForRX likewise gives 0 for a speed it does not
    // know.
    EXPECT_EQ(BaudRateOf(static_cast<TComPortBaudRate>(br115200 + 1)), 0u);
    // A byte takes ten bits on the line, so 96 bytes are 960 bits and last 100 ms at 9600 baud.
    // The result is rounded to the nearest millisecond: 8.33 gives 8 and 16.67 gives 17.
    EXPECT_EQ(DelayForRX(br9600, 96), 100u);
    EXPECT_EQ(DelayForRX(br1200, 1), 8u);
    EXPECT_EQ(DelayForRX(br600, 1), 17u);
    EXPECT_EQ(DelayForRX(static_cast<TComPortBaudRate>(200), 10), 0u);
}

}  // namespace SerialDrv

// The port availability probe and the dispatcher's device layer over pseudo-terminals.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/rtl/Handles.h"
#include "serial/SioSelCom.h"
#include "serial/SioWin32.h"
#include "tests/serial/SocatPorts.h"

namespace {
// Runs a test body once for each way of probing, and puts the defaults back afterwards.
class ProbeRoads : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { UseDispatcherForAvail = GetParam(); }
    // Both switches are global, so a value left behind would change how later tests probe.
    void TearDown() override {
        UseDispatcherForAvail = true;
        ShowPortsInUse = true;
    }
};

// Compares the four flag words and the output speed; control characters and input speed are not
// looked at.
bool SameLine(const termios& a, const termios& b) {
    return a.c_cflag == b.c_cflag && a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
           cfgetospeed(&a) == cfgetospeed(&b);
}
}  // namespace

TEST_P(ProbeRoads, NumbersWithoutAPortNameOpenNothing) {
    SocatPorts ports({{3, true}});
    // Counted after the ports are set up, so that whatever they hold open is part of the starting
    // figure.
    const int fds = OpenDescriptorCount();
    const int listed = PortListCount();
    // Zero and numbers too large for a port name must be turned down without a descriptor or a
    // port list entry staying behind.
    for (Cardinal n : {0u, 100000u, 4294967295u}) EXPECT_FALSE(IsPortAvailable(n)) << n;
    EXPECT_EQ(OpenDescriptorCount(), fds);
    EXPECT_EQ(PortListCount(), listed);
}

TEST_P(ProbeRoads, APresentPortIsFoundAndLeftAsItWas) {
    SocatPorts ports({{3, true}, {4, false}});
    // The speed is set before the probe, so a probe that left line settings of its own behind
    // would show up in the comparison.
    ASSERT_TRUE(ports.SetSpeed(3, B1200));
    const termios before = ports.Settings(3);

    EXPECT_TRUE(IsPortAvailable(3));
    EXPECT_TRUE(SameLine(ports.Settings(3), before));
    // Nothing is held afterwards: the port opens again at once.
    HANDLE again = CreateFile("COM3", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, 0);
    EXPECT_GE(again, 1);
    CloseHandle(again);

    EXPECT_FALSE(IsPortAvailable(4));  // mapped to a device that is not there
    EXPECT_FALSE(IsPortAvailable(5));  // not in the table
}

TEST_P(ProbeRoads, APortAnotherProgramHoldsCountsAsPresentUnlessInUsePortsAreHidden) {
    SocatPorts ports({{3, true}});
    OtherHolder holder(ports.Device(3));
    // Without a holder in place the open below would succeed, so the test stops here if it is
    // missing.
    ASSERT_TRUE(holder.Holding());

    TSioWin32Dispatcher dispatcher(nullptr);
    EXPECT_EQ(dispatcher.OpenCom("\\\\.\\COM3", 64, 64), -1);
    // Read straight after the failed open, before another call can replace the last error.
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_LT(dispatcher.ComHandle(), 0);

    // Access denied proves that a device is there, so the port counts as present until
    // ShowPortsInUse is turned off.
    EXPECT_TRUE(IsPortAvailable(3));
    ShowPortsInUse = false;
    EXPECT_FALSE(IsPortAvailable(3));
}

TEST_P(ProbeRoads, AFileThatIsNoTerminalIsNoPort) {
    // The table is set directly because the mapped path is an ordinary file: a probe may manage to
    // open it, but must then reject it and close it again.
    setenv("COM_PORTS", "COM11=/etc/hostname", 1);
    const int fds = OpenDescriptorCount();
    EXPECT_FALSE(IsPortAvailable(11));
    EXPECT_EQ(OpenDescriptorCount(), fds);
    setenv("COM_PORTS", "", 1);
}

// Each test of the fixture runs twice, with the flag true for probing through a dispatcher and
// false for a plain open.
INSTANTIATE_TEST_SUITE_P(Roads, ProbeRoads, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "ThroughDispatcher" : "PlainOpen"; });

TEST(PortProbe, ListingPortsFindsExactlyTheMappedOnesAndLeaksNothing) {
    SocatPorts ports({{2, true}, {17, true}});
    const int fds = OpenDescriptorCount();
    const int listed = PortListCount();
    std::vector<Cardinal> found;
    // Goes through numbers 1 to 254, nearly all of them unmapped, so a leak in the failing path
    // would add up and show in the counts below.
    for (Cardinal n = 1; n < 255; ++n)
        if (IsPortAvailable(n)) found.push_back(n);
    EXPECT_EQ(found, (std::vector<Cardinal>{2, 17}));
    EXPECT_EQ(OpenDescriptorCount(), fds);
    EXPECT_EQ(PortListCount(), listed);
}

TEST(PortProbe, NoResourcesForThePortsEventsCountsAsAbsent) {
    SocatPorts ports({{3, true}});
    TSioWin32Dispatcher dispatcher(nullptr);
    // Makes creating the port's event objects fail, although the device itself is there. The open
    // must then undo what it had begun: -8 comes back and no handle is kept.
    FailNextObjectCreations(1);
    EXPECT_EQ(dispatcher.OpenCom("\\\\.\\COM3", 64, 64), -8);
    EXPECT_LT(dispatcher.ComHandle(), 0);
    FailNextObjectCreations(2);
    EXPECT_FALSE(IsPortAvailable(3));
    // Clears what may be left of the two failures asked for, so the next probe meets none.
    FailNextObjectCreations(0);
    EXPECT_TRUE(IsPortAvailable(3));  // the failed opens held nothing
}

TEST(Dispatcher, PortListSlotsAreReusedAndTrailingHolesTrimmed) {
    // The slot numbers below assume an empty list, so the test cannot go on if an earlier
    // dispatcher is still registered.
    ASSERT_EQ(PortListCount(), 0);
    auto first = std::make_unique<TSioWin32Dispatcher>(nullptr);
    auto second = std::make_unique<TSioWin32Dispatcher>(nullptr);
    auto third = std::make_unique<TSioWin32Dispatcher>(nullptr);
    EXPECT_EQ(third->PortListIndex(), 2);
    EXPECT_EQ(first->NextTriggerHandle(), 1u);
    second.reset();
    // Freeing the middle dispatcher empties its slot but moves no other, so the index held by the
    // third stays valid.
    EXPECT_EQ(PortListEntry(1), nullptr);
    auto fourth = std::make_unique<TSioWin32Dispatcher>(nullptr);
    // The new dispatcher takes the free slot 1 instead of growing the list to a fourth.
    EXPECT_EQ(fourth->PortListIndex(), 1);

    fourth.reset();  // a hole in the middle stays
    EXPECT_EQ(PortListCount(), 3);
    third.reset();  // the last entry goes, and the hole before it
    // Slot 2 is freed while slot 1 is already empty, so both are trimmed and just the first
    // dispatcher's slot is left.
    EXPECT_EQ(PortListCount(), 1);

    SocatPorts ports({{3, true}});
    // Probing may register dispatchers for a moment; afterwards the list must be back to its
    // single entry.
    for (Cardinal n = 1; n <= 255; ++n) IsPortAvailable(n);
    EXPECT_EQ(PortListCount(), 1);
    EXPECT_EQ(PortListEntry(0), first.get());
    first.reset();
    EXPECT_EQ(PortListCount(), 0);
}

TEST(Dispatcher, HandleLookupAnswersOnlyForTheAskedClassAndForgetsAClosedPort) {
    SocatPorts ports({{3, true}});
    TSioWin32Dispatcher dispatcher(nullptr);
    const LongInt handle = dispatcher.OpenCom("\\\\.\\COM3", 64, 64);
    ASSERT_GE(handle, 1);
    EXPECT_EQ(GetTComRecPtr<TSioWin32Dispatcher>(handle), &dispatcher);
    // Asking for a base class finds the dispatcher too, while asking for the unrelated telephony
    // class below finds none.
    EXPECT_EQ(GetTComRecPtr<TSioBaseDispatcher>(handle), &dispatcher);
    // The cache now holds this handle; a lookup for another class still gets none.
    EXPECT_EQ(GetTComRecPtr<TSioTAPI32Dispatcher>(handle), nullptr);

    EXPECT_EQ(dispatcher.CloseCom(), 0);
    EXPECT_LT(dispatcher.ComHandle(), 0);
    // The lookups above have cached this handle, so closing must clear the cache as well, or a
    // dispatcher without a port would be handed out.
    EXPECT_EQ(GetTComRecPtr<TSioWin32Dispatcher>(handle), nullptr);
}

TEST(Dispatcher, DestroyingAnOpenDispatcherClosesItsPort) {
    SocatPorts ports({{3, true}});
    const int fds = OpenDescriptorCount();
    {
        TSioWin32Dispatcher dispatcher(nullptr);
        ASSERT_GE(dispatcher.OpenCom("\\\\.\\COM3", 64, 64), 1);
        // The dispatcher holds the port exclusively, so a second open fails. This shows that the
        // port really is open before the block ends.
        EXPECT_EQ(CreateFile("COM3", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, 0),
                  INVALID_HANDLE_VALUE);
    }
    // No CloseCom was called: the destructor alone has to give back the descriptors and the list
    // entry.
    EXPECT_EQ(OpenDescriptorCount(), fds);
    EXPECT_EQ(PortListCount(), 0);
    EXPECT_TRUE(IsPortAvailable(3));
}

// No call here raises or waits. Each one reports the missing port in its own way, by -1, a negated
// system error, 0 or false, so a caller must know which form belongs to which call.
TEST(Dispatcher, DeviceOperationsOnAnUnopenedPortFailByTheirResults) {
    TSioWin32Dispatcher dispatcher(nullptr);
    DCB dcb;
    COMSTAT stat;
    DWORD mask = 0;
    char buf[4] = {};
    EXPECT_EQ(dispatcher.GetComState(dcb), -1);
    // The error number is unsigned and is converted before the minus sign; negated as it is, it
    // would become a large positive number.
    EXPECT_EQ(dispatcher.SetComState(dcb), -static_cast<LongInt>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(dispatcher.FlushCom(0), -static_cast<LongInt>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(dispatcher.GetComError(stat), 0);
    EXPECT_EQ(stat.cbOutQue, 0u);
    EXPECT_EQ(dispatcher.ReadCom(buf, 4), 0);
    EXPECT_EQ(dispatcher.WriteCom("ab", 2), 0);  // no output ring to take the bytes
    EXPECT_FALSE(dispatcher.SetupCom(64, 64));
    EXPECT_FALSE(dispatcher.WaitComEvent(mask, nullptr));
    EXPECT_EQ(dispatcher.EscapeComFunction(SETDTR), 0);
    EXPECT_EQ(dispatcher.GetComEventMask(0), 0);
    EXPECT_EQ(dispatcher.ProcessCommunications(), 0);
    // Closing a port that was never opened gives -1, where closing an open one gives 0.
    EXPECT_EQ(dispatcher.CloseCom(), -1);
}

TEST(Dispatcher, AnOpenPortTakesLineSettingsAndFlushes) {
    SocatPorts ports({{3, true}});
    TSioWin32Dispatcher dispatcher(nullptr);
    ASSERT_GE(dispatcher.OpenCom("\\\\.\\COM3", 64, 64), 1);
    DCB dcb;
    // The current settings are read first, so the fields not changed below go back to the device
    // as they were.
    ASSERT_EQ(dispatcher.GetComState(dcb), 0);
    dcb.BaudRate = CBR_9600;
    dcb.ByteSize = 8;
    dcb.Parity = EVENPARITY;
    dcb.StopBits = ONESTOPBIT;
    EXPECT_EQ(dispatcher.SetComState(dcb), 0);
    // The speed is read from the terminal itself, so the setting must have reached the device and
    // not just the dispatcher. The cast gives the returned settings an address to pass for the
    // length of this statement.
    EXPECT_EQ(cfgetospeed(&static_cast<const termios&>(ports.Settings(3))), B9600);
    EXPECT_EQ(dispatcher.FlushCom(0), 0);
    EXPECT_TRUE(dispatcher.SetupCom(64, 64));
}

TEST(Dispatcher, ATelephonyPortWithoutAHandleReportsItsOwnError) {
    // Handle 0 stands for no handle, and opening then fails with -2007 and sets the last error to
    // 2007.
    TSioTAPI32Dispatcher none(nullptr, 0);
    EXPECT_EQ(none.OpenCom(nullptr, 0, 0), -2007);
    EXPECT_EQ(GetLastError(), 2007u);

    SocatPorts ports({{3, true}});
    // Ownership of this handle passes to the dispatcher below, so the test must not close it
    // itself.
    HANDLE port = CreateFile("COM3", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, 0);
    ASSERT_GE(port, 1);
    {
        TSioTAPI32Dispatcher given(nullptr, port);
        // No device name is needed: opening takes up the handle given to the constructor and
        // returns it.
        EXPECT_EQ(given.OpenCom(nullptr, 0, 0), static_cast<LongInt>(port));
        EXPECT_EQ(GetTComRecPtr<TSioTAPI32Dispatcher>(port), &given);
    }
    EXPECT_TRUE(IsPortAvailable(3));  // the dispatcher closed the handle it was given
}

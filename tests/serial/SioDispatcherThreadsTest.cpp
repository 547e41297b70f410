// An open port served by its three threads, on a pseudo-terminal whose far end the test
// plays.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/rtl/MainThread.h"
#include "platform/win/Timers.h"
#include "serial/SioSelCom.h"
#include "serial/SioWin32.h"
#include "tests/platform/win/TestWindows.h"
#include "tests/serial/SocatPorts.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/PumpUntil.h"

namespace {
const char* const kPort = "\\\\.\\COM3";

// The Win32 dispatcher with a look at what tests need to see.
class PortDispatcher : public TSioWin32Dispatcher {
public:
    PortDispatcher() : TSioWin32Dispatcher(nullptr) {}
    // As every layer does: the threads end before this class is taken apart.
    ~PortDispatcher() override { ShutDown(); }
    LongInt Open(Cardinal OutSize = 4096) { return InitPort(kPort, 19200, 0, 8, 1, 4096, OutSize, ipDTROn | ipRTSOn); }
    bool HasRings() {
        TSioLockGuard input(FInputLock);
        TSioLockGuard output(FOutputLock);
        return FInBuff != nullptr || FOutBuff != nullptr;
    }
    bool DeferredDone() const { return FDeferredDone; }
    // While the test holds the output lock the output thread cannot take bytes away.
    void LockOutput() { EnterCriticalSection(&FOutputLock); }
    void UnlockOutput() { LeaveCriticalSection(&FOutputLock); }
    // Puts the empty output ring's head and tail at Position.
    void PlaceOutputAt(Cardinal Position) {
        TSioLockGuard output(FOutputLock);
        FOutHead = FOutTail = Position;
    }
};

std::string BytePattern(size_t Length) {
    std::string s(Length, '\0');
    for (size_t i = 0; i < Length; ++i) s[i] = static_cast<char>(i * 7 + i / 251);
    return s;
}

// Takes every byte offered by the length trigger, on the thread that notifies.
class Collector {
public:
    explicit Collector(TSioBaseDispatcher& D) : FDispatcher(D) {}
    void Handle(UINT Msg, WPARAM Count, LPARAM) {
        if (Msg != SioTriggerAvail) return;
        std::string block(Count, '\0');
        if (FDispatcher.GetBlock(block.data(), static_cast<Cardinal>(Count)) != static_cast<LongInt>(Count)) return;
        std::lock_guard<std::mutex> guard(FLock);
        FGot += block;
        FMoreCame.notify_all();
    }
    TTriggerMethod Event() { return TTriggerMethod(this, &Collector::Handle); }
    // Waits until Count bytes have come (on a generous limit) and returns them.
    std::string WaitFor(size_t Count) {
        std::unique_lock<std::mutex> lock(FLock);
        FMoreCame.wait_for(lock, std::chrono::seconds(60), [&] { return FGot.size() >= Count; });
        return FGot;
    }

private:
    TSioBaseDispatcher& FDispatcher;
    std::mutex FLock;
    std::condition_variable FMoreCame;
    std::string FGot;
};
}  // namespace

TEST(SioDispatcherThreads, AnOpenPortRunsThreeThreadsAndClosingEndsThemAndLeavesNothing) {
    HeadlessApp app;
    SocatPorts ports({{3, true}});
    const int fds = OpenDescriptorCount();
    const int threads = ThreadCount();
    {
        PortDispatcher d;
        ASSERT_EQ(d.Open(), 0);
        EXPECT_TRUE(PumpUntil([&] { return d.ActiveThreads() == 3; }));
        EXPECT_TRUE(d.DispActive());
        EXPECT_TRUE(d.HasRings());
        try {
            d.StartDispatcher();
            ADD_FAILURE() << "a second start was accepted";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Dispatcher already started");
        }
        EXPECT_EQ(d.ActiveThreads(), 3);

        d.DonePort();
        EXPECT_TRUE(PumpUntil([&] { return d.ActiveThreads() == 0 && !d.DispActive(); }));
        EXPECT_FALSE(d.HasRings());
        EXPECT_LT(d.ComHandle(), 0);
    }
    EXPECT_TRUE(PumpUntil([&] { return OpenDescriptorCount() == fds && ThreadCount() == threads; }))
        << OpenDescriptorCount() << " descriptors, " << ThreadCount() << " threads";
    EXPECT_TRUE(IsPortAvailable(3));
}

TEST(SioDispatcherThreads, BytesFromThePeerArriveCompleteAndInOrder) {
    HeadlessApp app;
    SocatPorts ports({{3, true}});
    PeerEnd peer(ports.Device(3) + "-peer");
    PortDispatcher d;
    Collector collector(d);
    ASSERT_EQ(d.Open(), 0);
    d.ChangeLengthTrigger(1);
    d.RegisterEventTriggerHandler(collector.Event());

    // Far more than the input ring holds: the handler keeps taking what comes.
    const std::string sent = BytePattern(3 * 8192 + 123);
    peer.Write(sent);
    const std::string got = collector.WaitFor(sent.size());
    EXPECT_EQ(got.size(), sent.size());
    EXPECT_TRUE(got == sent);
    d.DonePort();
}

TEST(SioDispatcherThreads, TheOutputThreadDeliversEverythingInOrderAlsoAcrossTheRingsEnd) {
    HeadlessApp app;
    SocatPorts ports({{3, true}});
    PeerEnd peer(ports.Device(3) + "-peer");
    PortDispatcher d;
    ASSERT_EQ(d.Open(64), 0);

    // A full ring whose bytes wrap past its end.
    d.LockOutput();
    d.PlaceOutputAt(50);
    const std::string wrapped = BytePattern(64);
    EXPECT_EQ(d.PutString(wrapped), 0);
    EXPECT_EQ(d.OutBuffUsed(), 64u);
    EXPECT_EQ(d.PutChar('x'), ecOutputBufferTooSmall);
    d.UnlockOutput();
    EXPECT_EQ(peer.Read(64), wrapped);

    // A stream through the small ring, placed as room frees up; the peer reads on.
    const std::string sent = BytePattern(6000);
    std::string received;
    std::thread reader([&] { received = peer.Read(sent.size()); });
    for (size_t at = 0; at < sent.size();) {
        const Cardinal size = static_cast<Cardinal>(std::min<size_t>(1 + at % 40, sent.size() - at));
        const LongInt placed = d.PutBlock(sent.data() + at, size);
        if (placed == 0) at += size;
        else if (placed == ecOutputBufferTooSmall) std::this_thread::yield();  // the thread is still writing
        else FAIL() << placed;
    }
    reader.join();
    EXPECT_EQ(received.size(), sent.size());
    EXPECT_TRUE(received == sent);
    d.DonePort();
}

TEST(SioDispatcherThreads, TheLineTakesItsSettings) {
    HeadlessApp app;
    SocatPorts ports({{3, true}});
    {
        PortDispatcher d;
        ASSERT_EQ(d.Open(), 0);
        EXPECT_EQ(d.SetLine(9600, 2, 8, 1), 0);
        LongInt baud = 0;
        Cardinal parity = 0;
        ShortInt bits = 0, stop = 0;
        d.GetLine(baud, parity, bits, stop);
        EXPECT_EQ(baud, 9600);
        EXPECT_EQ(parity, 2u);
        EXPECT_EQ(bits, 8);
        EXPECT_EQ(stop, 1);
        d.DonePort();
    }
    EXPECT_EQ(cfgetospeed(&static_cast<const termios&>(ports.Settings(3))), B9600);
}

TEST(SioDispatcherThreads, ASynchronisedHandlerRunsOnTheMainThreadAndAPlainOneDoesNot) {
    HeadlessApp app;
    SocatPorts ports({{3, true}});
    PeerEnd peer(ports.Device(3) + "-peer");
    struct Handler {
        void Handle(UINT Msg, WPARAM, LPARAM) {
            if (Msg != SioTriggerAvail) return;
            OnMain = IsMainThread();
            Calls.fetch_add(1);
        }
        std::atomic<int> Calls{0};
        std::atomic<bool> OnMain{false};
    } synced, plain;
    PortDispatcher d;
    ASSERT_EQ(d.Open(), 0);
    d.ChangeLengthTrigger(1);
    d.RegisterSyncEventTriggerHandler(TTriggerMethod(&synced, &Handler::Handle));
    d.RegisterEventTriggerHandler(TTriggerMethod(&plain, &Handler::Handle));

    peer.Write("hi");
    EXPECT_TRUE(PumpUntil([&] { return synced.Calls > 0 && plain.Calls > 0; }));
    EXPECT_TRUE(synced.OnMain);
    EXPECT_FALSE(plain.OnMain);
    d.DonePort();
}

TEST(SioDispatcherThreads, ClosingFromInsideAHandlerLeavesTheReleaseToTheDispatchThread) {
    HeadlessApp app;
    SocatPorts ports({{3, true}});
    PeerEnd peer(ports.Device(3) + "-peer");
    PortDispatcher d;
    ASSERT_EQ(d.Open(), 0);
    d.ChangeLengthTrigger(1);
    bool handled = false, deferred = false, ringsKept = false;
    HWND window = testwin::Make(WS_POPUP, Bounds(0, 0, 10, 10), nullptr, [&](HWND, TMessage& m) {
        if (m.Msg != SioTriggerAvail || handled) return false;
        d.DonePort();
        handled = true;
        deferred = d.DeferredDone();
        ringsKept = d.HasRings();
        return true;
    });
    d.RegisterWndTriggerHandler(window);
    d.UpdateHandlerFlags(1);

    peer.Write("x");
    ASSERT_TRUE(PumpUntil([&] { return handled; }));
    EXPECT_TRUE(deferred);
    EXPECT_TRUE(ringsKept);
    EXPECT_LT(d.ComHandle(), 0);  // the port itself closed at once
    // Nothing on this thread releases the rest: the dispatch thread does as it ends.
    EXPECT_TRUE(PumpUntil([&] { return d.ActiveThreads() == 0 && !d.DispActive() && !d.HasRings(); }));
    DestroyWindow(window);
}

TEST(SioDispatcherThreads, TheDispatcherWindowBelongsToItsOwnersThreadWhereWindowHandlersAreNotified) {
    HeadlessApp app;
    SocatPorts ports({{3, true}});
    PeerEnd peer(ports.Device(3) + "-peer");
    const DWORD owner = GetCurrentThreadId();
    HWND own = nullptr;
    {
        PortDispatcher d;
        d.CreateDispatcherWindow();
        own = d.DispatcherWindow();
        ASSERT_TRUE(IsWindow(own));
        char cls[32] = {};
        GetClassName(own, cls, sizeof cls);
        EXPECT_STREQ(cls, "sioDispatch");
        TRect r;
        GetWindowRect(own, &r);
        EXPECT_EQ(r.Right - r.Left, 10);
        EXPECT_EQ(r.Bottom - r.Top, 10);
        EXPECT_FALSE(IsWindowVisible(own));
        EXPECT_EQ(GetWindowThreadProcessId(own, nullptr), owner);
        d.CreateDispatcherWindow();
        EXPECT_EQ(d.DispatcherWindow(), own) << "one window per dispatcher";

        // The dispatcher's window is the first window handler; one more makes the windows
        // told without the port component's handler, each on its own thread.
        std::atomic<int> told{0};
        std::atomic<bool> onOwner{true};
        HWND user = testwin::Make(WS_POPUP, Bounds(0, 0, 10, 10), nullptr, [&](HWND, TMessage& m) {
            if (m.Msg != SioTriggerAvail) return false;
            if (GetCurrentThreadId() != owner) onOwner = false;
            ++told;
            return true;
        });
        d.RegisterWndTriggerHandler(own);
        d.RegisterWndTriggerHandler(user);
        ASSERT_EQ(d.Open(), 0);
        SetTimer(own, 1, 60000, nullptr);
        d.ChangeLengthTrigger(1);
        peer.Write("x");
        EXPECT_TRUE(PumpUntil([&] { return told > 0; }));
        EXPECT_TRUE(onOwner);

        // Stopping the threads ends the window's timer; the window stays with the dispatcher.
        d.DonePort();
        EXPECT_FALSE(KillTimer(own, 1)) << "the timer was still running";
        EXPECT_TRUE(IsWindow(own));
        DestroyWindow(user);
    }
    EXPECT_FALSE(IsWindow(own)) << "the window goes with its dispatcher";
}

// The library's message-pumping waits, driven on the headless message loop.
#include <gtest/gtest.h>

#include <cstdint>

#include "serial/SioMisc.h"
#include "tests/platform/win/TestWindows.h"
#include "tests/support/HeadlessApp.h"

TEST(SioYield, OneMessageIsDispatchedPerCallAndReportedWithItsWindow) {
    HeadlessApp app;
    int seen = 0;
    HWND w = testwin::Make(WS_POPUP, Bounds(0, 0, 10, 10), nullptr, [&](HWND, TMessage& m) {
        if (m.Msg != WM_USER + 1) return false;
        ++seen;
        return true;
    });
    app.RunUntilIdle();
    PostMessage(w, WM_USER + 1, 0, 0);
    PostMessage(w, WM_USER + 1, 0, 0);

    LongInt r = SafeYield();
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(r & 0xFFFF, WM_USER + 1);
    EXPECT_EQ(static_cast<std::uintptr_t>(r) >> 16 & 0xFFFF, reinterpret_cast<std::uintptr_t>(w) & 0xFFFF);
    SafeYield();
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(SafeYield(), 0);
}

TEST(SioYield, AQuitMessageIsReportedAndLeftPending) {
    HeadlessApp app;
    app.RunUntilIdle();
    PostQuitMessage(7);
    EXPECT_EQ(SafeYield(), 18);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);

    // A yielding delay stops at the quit message; one that does not yield runs its time.
    std::uint64_t start = app.TestClock().Milliseconds();
    EXPECT_EQ(DelayTicks(100, true), 18);
    EXPECT_LT(app.TestClock().Milliseconds() - start, 100u * kSioMsPerTick);
    start = app.TestClock().Milliseconds();
    EXPECT_EQ(DelayTicks(10, false), 0);
    EXPECT_GE(app.TestClock().Milliseconds() - start, 10u * kSioMsPerTick);
    EXPECT_EQ(DelayTicks(0, true), 0);
    GetMessage(&msg, nullptr, 0, 0);  // the quit message is still there for the loop
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
}

// The message loop: timers on the test clock, one-pass pumping, nested modal loops,
// posting and sending across threads, errors that escape a message.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "platform/win/MessageBoxes.h"
#include "platform/ui/TimerComponent.h"
#include "tests/platform/win/TestWindows.h"
#include "tests/support/HeadlessApp.h"

using testwin::Make;

// Both timers start at clock time 0, so every tick must fall on a multiple of its own period.
TEST(MessageLoop, TimersFireAtTheirTimesInOrder) {
    HeadlessApp app;
    std::vector<std::pair<UINT_PTR, std::uint64_t>> fired;  // timer id, clock time
    HWND w = Make(WS_POPUP, Bounds(0, 0, 10, 10), nullptr, [&](HWND, TMessage& m) {
        if (m.Msg != WM_TIMER) return false;
        // The time is noted while the message is handled, so it shows where the clock stood at the
        // tick and not where Advance ended.
        fired.emplace_back(m.WParam, Clock().Milliseconds());
        return true;
    });
    SetTimer(w, 1, 10, nullptr);
    SetTimer(w, 2, 25, nullptr);

    app.Advance(100);

    int tens = 0, quarters = 0;
    for (size_t i = 0; i < fired.size(); ++i) {
        auto [id, at] = fired[i];
        (id == 1 ? tens : quarters)++;
        EXPECT_EQ(at % (id == 1 ? 10 : 25), 0u) << "timer " << id << " fired off its period at " << at;
        // Equal times are allowed: at 50 and at 100 both timers are due together.
        if (i > 0) {
            EXPECT_LE(fired[i - 1].second, at) << "out of time order";
        }
    }
    // 100 ms holds ten periods of 10, and the 25 ms timer ticks at 25, 50, 75 and 100.
    EXPECT_EQ(tens, 10);
    EXPECT_EQ(quarters, 4);

    KillTimer(w, 1);
    fired.clear();
    // The clock goes from 100 to 150, which brings the ticks at 125 and 150.
    app.Advance(50);
    EXPECT_EQ(fired.size(), 2u);  // only the 25 ms timer is left
}

TEST(MessageLoop, TimersDoNotPileUpWhileTheLoopIsBusy) {
    HeadlessApp app;
    int ticks = 0;
    HWND w = Make(WS_POPUP, Bounds(0, 0, 10, 10), nullptr, [&](HWND, TMessage& m) {
        if (m.Msg == WM_TIMER) ++ticks;
        return m.Msg == WM_TIMER;
    });
    SetTimer(w, 7, 10, nullptr);
    // Moving the clock itself, not through app.Advance, lets time pass without any message being
    // handled.
    app.TestClock().Advance(95);  // nine periods go by without the loop running
    app.RunUntilIdle();
    // The due times 10 to 90 collapse into a single WM_TIMER, since a timer has at most one tick
    // waiting.
    EXPECT_EQ(ticks, 1);
}

TEST(MessageLoop, ATimerStaysOnItsScheduleAfterALateTick) {
    HeadlessApp app;
    std::vector<std::uint64_t> fired;
    HWND w = Make(WS_POPUP, Bounds(0, 0, 10, 10), nullptr, [&](HWND, TMessage& m) {
        if (m.Msg != WM_TIMER) return false;
        // Noted before the handler moves the clock, so each entry is the time its tick began.
        fired.push_back(Clock().Milliseconds());
        // The third tick begins at 30 and ends at 55, past the due times 40 and 50. The late tick
        // then begins at 55 and ends at 59, just in time for the one due at 60.
        if (fired.size() == 3) app.TestClock().Advance(25);  // one tick's work overruns two periods
        else app.TestClock().Advance(4);                     // the others take part of a period
        return true;
    });
    SetTimer(w, 1, 10, nullptr);
    app.Advance(100);
    // The ticks at 40 and 50 are past when the loop is free again: one late tick for
    // them, then the 10 ms schedule from the start goes on.
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{10, 20, 30, 55, 60, 70, 80, 90, 100}));
}

TEST(MessageLoop, ATimerKeepsFiringInsideANestedModalLoop) {
    HeadlessApp app;
    int ticks = 0;
    // Stays -1 if the modal loop never comes back.
    int ticksInModal = -1;
    HWND w = Make(WS_POPUP, Bounds(0, 0, 10, 10), nullptr, [&](HWND, TMessage& m) {
        if (m.Msg == WM_TIMER) {
            ++ticks;
            return true;
        }
        if (m.Msg == WM_USER) {
            // As a modal box would: a loop of its own until five more ticks came.
            int start = ticks;
            // The loop dispatches WM_TIMER to this same handler while the WM_USER call is still on
            // the stack. The condition sees the new ticks because it holds the counter by
            // reference.
            Application->ModalLoop([&] { return ticks >= start + 5; });
            ticksInModal = ticks - start;
            return true;
        }
        return false;
    });
    SetTimer(w, 1, 10, nullptr);
    PostMessage(w, WM_USER, 0, 0);
    app.RunUntilIdle();
    EXPECT_EQ(ticksInModal, 5);
    // WM_USER is handled at time 0, so five ticks of 10 ms leave the clock at 50.
    EXPECT_EQ(Clock().Milliseconds(), 50u);  // the waits took test time only
}

TEST(MessageLoop, ProcessMessagesHandlesExactlyWhatWasPending) {
    HeadlessApp app;
    std::vector<WPARAM> seen;
    HWND w = Make(WS_POPUP, Bounds(0, 0, 10, 10), nullptr, [&](HWND h, TMessage& m) {
        if (m.Msg != WM_USER) return false;
        seen.push_back(m.WParam);
        // The new message joins the queue behind 2 and 3. A pass that ran until the queue was
        // empty would handle it too, and the first check below would then see 99.
        if (m.WParam == 1) PostMessage(h, WM_USER, 99, 0);  // queued during the pass
        return true;
    });
    // Handles whatever creating the window may have queued, so the passes below start from an
    // empty queue.
    app.RunUntilIdle();

    Application->ProcessMessages();  // nothing waits: returns at once
    EXPECT_TRUE(seen.empty());

    for (WPARAM i = 1; i <= 3; ++i) PostMessage(w, WM_USER, i, 0);
    Application->ProcessMessages();
    EXPECT_EQ(seen, (std::vector<WPARAM>{1, 2, 3}));
    Application->ProcessMessages();
    EXPECT_EQ(seen, (std::vector<WPARAM>{1, 2, 3, 99}));
}

TEST(MessageLoop, NestedModalLoopsEndInNestingOrder) {
    HeadlessApp app;
    bool outerDone = false, innerDone = false;
    std::vector<String> order;
    HWND w = Make(WS_POPUP, Bounds(0, 0, 10, 10), nullptr, [&](HWND h, TMessage& m) {
        switch (m.Msg) {
        case WM_USER:  // opens the outer loop
            // Posted before the loop is entered, because ModalLoop returns only when its condition
            // holds. The outer loop picks the message up and so opens the inner loop on top of
            // itself.
            PostMessage(h, WM_USER + 1, 0, 0);
            Application->ModalLoop([&] { return outerDone; });
            order.push_back("outer");
            return true;
        case WM_USER + 1:  // opens the inner loop, then both are told to end, outer first
            PostMessage(h, WM_USER + 2, 0, 0);
            Application->ModalLoop([&] { return innerDone; });
            order.push_back("inner");
            return true;
        case WM_USER + 2:
            // Both conditions become true in one message, yet the outer loop can't test its own
            // until the inner handler has returned to it. That is why "inner" is logged first.
            outerDone = true;
            innerDone = true;
            return true;
        default:
            return false;
        }
    });
    PostMessage(w, WM_USER, 0, 0);
    app.RunUntilIdle();
    EXPECT_EQ(order, (std::vector<String>{"inner", "outer"}));
}

TEST(MessageLoop, QuitInsideTheInnerLoopEndsBothLoopsAndRun) {
    HeadlessApp app;
    auto* form = app.CreateForm<testwin::TTestForm>();
    // Run needs a main form to show, and the last check of the test uses this one.
    ASSERT_EQ(Application->MainForm(), form);
    std::vector<String> order;
    HWND w = Make(WS_POPUP, Bounds(0, 0, 10, 10), nullptr, [&](HWND h, TMessage& m) {
        if (m.Msg == WM_USER) {
            PostMessage(h, WM_USER + 1, 0, 0);
            // The condition is never true, so only the quit message can end this loop, and the
            // inner one as well.
            Application->ModalLoop([] { return false; });
            order.push_back("outer");
            return true;
        }
        if (m.Msg == WM_USER + 1) {
            // Posted before the inner loop starts, so it is the innermost loop that meets the quit
            // first. The quit must then still reach the outer loop and Run, or one of them would
            // wait forever.
            PostQuitMessage(0);
            Application->ModalLoop([] { return false; });
            order.push_back("inner");
            return true;
        }
        return false;
    });
    PostMessage(w, WM_USER, 0, 0);
    // Run takes the place of RunUntilIdle here because its own return is part of what is tested.
    Application->Run();
    order.push_back("run");
    EXPECT_EQ(order, (std::vector<String>{"inner", "outer", "run"}));
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(IsWindowVisible(form->FormHandle()));  // Run showed the main form
}

TEST(MessageLoop, PostsFromAnotherThreadAreHandledOnTheMainThreadInOrder) {
    HeadlessApp app;
    const DWORD mainThread = GetCurrentThreadId();
    std::vector<WPARAM> seen;
    bool allOnMain = true;
    HWND w = Make(WS_POPUP, Bounds(0, 0, 10, 10), nullptr, [&](HWND, TMessage& m) {
        if (m.Msg != WM_USER) return false;
        // Once false it stays false, so one message handled on a wrong thread is enough to fail
        // the test.
        allOnMain = allOnMain && GetCurrentThreadId() == mainThread;
        seen.push_back(m.WParam);
        return true;
    });
    constexpr WPARAM count = 500;
    std::thread poster([&] {
        for (WPARAM i = 0; i < count; ++i) PostMessage(w, WM_USER, i, 0);
        // The end mark is posted last by the same thread, so it comes out of the queue after all
        // 500 messages. It belongs to no window, and the loop below stops on it without
        // dispatching it.
        PostThreadMessage(mainThread, WM_USER + 1, 0, 0);
    });
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0) && msg.message != WM_USER + 1) DispatchMessage(&msg);
    poster.join();
    // Must stop the test on a mismatch, since the loop below indexes seen up to count.
    ASSERT_EQ(seen.size(), count);
    for (WPARAM i = 0; i < count; ++i) ASSERT_EQ(seen[i], i);
    EXPECT_TRUE(allOnMain);
}

TEST(MessageLoop, SendFromAnotherThreadWaitsUntilTheMainThreadHandledIt) {
    HeadlessApp app;
    const DWORD mainThread = GetCurrentThreadId();
    // Atomic because the sender sets it while the main thread may be reading it in the handler.
    std::atomic<bool> senderReturned{false};
    bool returnedEarly = false;
    DWORD handledOn = 0;
    HWND w = Make(WS_POPUP, Bounds(0, 0, 10, 10), nullptr, [&](HWND, TMessage& m) {
        if (m.Msg != WM_USER) return false;
        handledOn = GetCurrentThreadId();
        // If this reads true, SendMessage came back before its message was handled.
        returnedEarly = senderReturned.load();
        m.Result = static_cast<LRESULT>(m.WParam * 2);
        return true;
    });
    LRESULT answer = 0;
    std::thread sender([&] {
        // A sent message is handled inside the main thread's GetMessage call and isn't returned by
        // it, so the loop below only ever has to look for the end mark. The handler's Result, 21 *
        // 2, comes back as the answer.
        answer = SendMessage(w, WM_USER, 21, 0);
        senderReturned = true;
        PostThreadMessage(mainThread, WM_USER + 1, 0, 0);
    });
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0) && msg.message != WM_USER + 1) DispatchMessage(&msg);
    // answer is a plain variable written by the sender; the join orders that write before the read
    // below.
    sender.join();
    EXPECT_EQ(answer, 42);
    EXPECT_EQ(handledOn, mainThread);
    EXPECT_FALSE(returnedEarly);
}

TEST(MessageLoop, ASubclassSeesEveryMessageFirstAndCanPassItOn) {
    HeadlessApp app;
    std::vector<String> log;
    HWND w = Make(WS_POPUP, Bounds(0, 0, 10, 10), nullptr, [&](HWND, TMessage& m) {
        // Messages below WM_USER go to DefWindowProc, which keeps creation and destruction out of
        // the log.
        if (m.Msg < WM_USER) return false;
        log.push_back("class " + std::to_string(m.Msg - WM_USER));
        m.Result = 7;
        return true;
    });
    WNDPROC original = nullptr;
    // The lambda holds original by reference, because the old procedure is known only when
    // SetWindowLongPtr has put this one in its place.
    WNDPROC sub = MakeObjectInstance([&](TMessage& m) {
        if (m.Msg >= WM_USER) log.push_back("sub " + std::to_string(m.Msg - WM_USER));
        // Returning without CallWindowProc keeps the message from the class handler, so the log
        // has no "class 2".
        if (m.Msg == WM_USER + 2) return;  // swallowed
        m.Result = CallWindowProc(original, w, m.Msg, m.WParam, m.LParam);
    });
    original = reinterpret_cast<WNDPROC>(SetWindowLongPtr(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(sub)));

    // The 7 is set by the class handler and travels back through CallWindowProc and m.Result.
    EXPECT_EQ(SendMessage(w, WM_USER + 1, 0, 0), 7);
    PostMessage(w, WM_USER + 2, 0, 0);
    app.RunUntilIdle();
    EXPECT_EQ(log, (std::vector<String>{"sub 1", "class 1", "sub 2"}));

    // The order matters: DestroyWindow still sends messages to the window, so the class procedure
    // goes back first and sub is freed only when nothing can call it.
    SetWindowLongPtr(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    DestroyWindow(w);
    FreeObjectInstance(sub);
}

TEST(MessageLoop, AnEscapedErrorShowsTheErrorBoxAndTheLoopGoesOn) {
    HeadlessApp app;
    Application->SetTitle("Конфигуратор");
    std::vector<int> handled;
    HWND w = Make(WS_POPUP, Bounds(0, 0, 10, 10), nullptr, [&](HWND, TMessage& m) {
        if (m.Msg != WM_USER) return false;
        handled.push_back(static_cast<int>(m.WParam));
        // Each of the first three messages leaves the handler by a different kind of error; the
        // fourth returns normally and shows that the loop survived them.
        if (m.WParam == 1) throw EConvertError("Нет связи с устройством");
        if (m.WParam == 2) Abort();
        if (m.WParam == 3) throw std::runtime_error("foreign");
        return true;
    });
    for (int i = 1; i <= 4; ++i) PostMessage(w, WM_USER, static_cast<WPARAM>(i), 0);
    // The boxes open inside RunUntilIdle, so their answers must be ready beforehand. Two are
    // enough: the first serves message 1 and the second message 3, as the abort opens no box.
    app.AnswerNextBox(IDOK, "Нет связи");
    app.AnswerNextBox(IDOK);
    app.RunUntilIdle();

    EXPECT_EQ(handled, (std::vector<int>{1, 2, 3, 4}));
    ASSERT_EQ(app.Boxes().size(), 2u);  // the silent abort shows nothing
    // The thrown text has no full stop at its end; the box shows it with one.
    EXPECT_EQ(app.Boxes()[0].Text, "Нет связи с устройством.");
    EXPECT_EQ(app.Boxes()[0].Caption, "Конфигуратор");
    EXPECT_EQ(app.Boxes()[0].Icon(), static_cast<UINT>(MB_ICONSTOP));
    EXPECT_EQ(app.Boxes()[0].Buttons(), static_cast<UINT>(MB_OK));
    EXPECT_EQ(app.Boxes()[1].Text, "Внутренняя ошибка (foreign)");  // a library's error says why too
}

TEST(MessageLoop, OnExceptionReplacesTheErrorBox) {
    HeadlessApp app;
    String caught;
    // The handler takes the error in place of the box, so no answer is prepared, and the text
    // arrives just as it was thrown.
    Application->OnException = [&](TObject*, Exception* E) { caught = E->Message(); };
    HWND w = Make(WS_POPUP, Bounds(0, 0, 10, 10), nullptr, [&](HWND, TMessage& m) {
        if (m.Msg == WM_USER) throw Exception("Сбой!");
        return false;
    });
    PostMessage(w, WM_USER, 0, 0);
    app.RunUntilIdle();
    EXPECT_EQ(caught, "Сбой!");
    EXPECT_TRUE(app.Boxes().empty());
}

TEST(MessageLoop, PeekMessageTakesByRangeAndWindowAndCanLeaveTheMessage) {
    HeadlessApp app;
    HWND a = Make(WS_POPUP, Bounds(0, 0, 10, 10));
    HWND b = Make(WS_POPUP, Bounds(0, 0, 10, 10));
    // Clears what creation may have queued, so the peeks below find only the four posted messages.
    app.RunUntilIdle();
    PostMessage(a, WM_USER + 1, 0, 0);
    PostMessage(b, WM_USER + 5, 0, 0);
    PostMessage(a, WM_USER + 3, 0, 0);
    PostThreadMessage(GetCurrentThreadId(), WM_USER + 4, 0, 0);

    MSG m;
    // The queue holds a+1, b+5, a+3 and the thread's +4. The range passes over +1 and stops at +5,
    // which stays in place.
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_USER + 3, WM_USER + 5, PM_NOREMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 5));  // first in posting order within the range
    // The window filter now skips b's +5, although it is in the range and was posted earlier.
    ASSERT_TRUE(PeekMessage(&m, a, WM_USER + 3, WM_USER + 5, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 3));
    // A window handle of -1 picks only messages posted to the thread itself, and a range of 0 to 0
    // means no limit.
    ASSERT_TRUE(PeekMessage(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 4));  // the thread's own message
    EXPECT_EQ(m.hwnd, nullptr);

    std::vector<UINT> rest;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) rest.push_back(m.message - WM_USER);
    // The +5 is still here because the first peek left it in the queue.
    EXPECT_EQ(rest, (std::vector<UINT>{1, 5}));
}

TEST(MessageLoop, PeekMessageCanHandleOnlyWhatOtherThreadsSent) {
    HeadlessApp app;
    std::atomic<bool> handled{false};
    HWND w = Make(WS_POPUP, Bounds(0, 0, 10, 10), nullptr, [&](HWND, TMessage& m) {
        if (m.Msg != WM_USER) return false;
        handled = true;
        return true;
    });
    app.RunUntilIdle();
    // This one must stay unseen while the loop below looks for sent messages only.
    PostMessage(w, WM_USER + 1, 0, 0);
    std::thread sender([&] { SendMessage(w, WM_USER, 0, 0); });
    MSG m;
    bool retrieved = false;
    // The sender is a real thread, so the limit is measured in real time and not on the test
    // clock.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // PeekMessage stands to the left of ||, so it is called on every pass even after retrieved
    // became true. Handling a sent message happens inside the call and doesn't count as retrieving
    // one.
    while (!handled && std::chrono::steady_clock::now() < limit)
        retrieved = PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE) || retrieved;
    sender.join();
    EXPECT_TRUE(handled);
    EXPECT_FALSE(retrieved);
    // The posted message is still there, and only it.
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 1));
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST(MessageLoop, TTimerCallsOnTimerWhileEnabledAndReportsErrors) {
    HeadlessApp app;
    TTimer timer(nullptr);
    timer.SetInterval(100);
    int ticks = 0;
    timer.OnTimer = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &timer);
        // The count goes up before the throw, so the failing tick is counted as well.
        if (++ticks == 3) throw Exception("Ошибка таймера");
    };
    app.AnswerNextBox(IDOK, "Ошибка таймера");
    // Ticks fall at 100, 200 and 300. The error of the third ends in the box and doesn't escape
    // from Advance.
    app.Advance(350);
    EXPECT_EQ(ticks, 3);
    timer.SetEnabled(false);
    app.Advance(500);
    EXPECT_EQ(ticks, 3);
    // The clock stands at 850 now. The old schedule would tick at 900, after 50 ms, but the fresh
    // period ends at 950, so 99 ms bring nothing and one more brings the fourth tick.
    timer.SetEnabled(true);  // starts a fresh period
    app.Advance(99);
    EXPECT_EQ(ticks, 3);
    app.Advance(1);
    EXPECT_EQ(ticks, 4);
}

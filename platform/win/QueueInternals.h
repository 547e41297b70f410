#pragma once
// The per-thread queue behind the message functions. Shared by the window table,
// painting, timers and the test driver; not for code above the platform layer.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/win/MessageQueue.h"

struct TSentMessage;

class TMessageQueue {
public:
    explicit TMessageQueue(DWORD threadId) : ThreadId(threadId) {}
    ~TMessageQueue();
    TMessageQueue(const TMessageQueue&) = delete;
    TMessageQueue& operator=(const TMessageQueue&) = delete;

    struct TPosted {
        MSG Msg;
        std::uint64_t Seq = 0;
    };
    struct TTimer {
        HWND Window = nullptr;
        UINT_PTR Id = 0;
        UINT Interval = 0;
        TIMERPROC Proc = nullptr;
        std::uint64_t Due = 0;
        std::uint64_t Order = 0;
    };

    const DWORD ThreadId;

    // Shared with other threads, under Lock.
    std::mutex Lock;
    std::condition_variable Signal;
    std::deque<TPosted> Posted;
    std::deque<std::shared_ptr<TSentMessage>> Sent;
    std::uint64_t NextSeq = 1;
    bool QuitPosted = false;
    int QuitCode = 0;
    // Set by a wake-up under Lock; read without it by the owner's first look before a wait.
    std::atomic<bool> Woken{false};
    // Whether Sent, and Posted or QuitPosted, hold anything: kept with every change under
    // Lock (NoteWaiting), read without it. The owner's look for messages takes the lock
    // only when there is something to take; a message queued by another thread meanwhile
    // is seen by its wait, which looks under the lock.
    std::atomic<bool> SentWaiting{false};
    std::atomic<bool> PostedWaiting{false};
    void NoteWaiting() {
        SentWaiting.store(!Sent.empty(), std::memory_order_release);
        PostedWaiting.store(!Posted.empty() || QuitPosted, std::memory_order_release);
    }
    // The owner sleeps in poll on the display's descriptor and WakeDescriptor: a wake-up
    // writes to that descriptor as well as signalling. Set by the owner under Lock before
    // it sleeps, so that a message queued after the owner's last look under Lock finds it
    // set; cleared when the sleep ends.
    std::atomic<bool> PollingDescriptors{false};

    // Windows of the thread that may wait for WM_PAINT: each window whose update area
    // is not empty is here (wintable::TWindow::PaintListed), once; painted, hidden and
    // destroyed windows leave when the queue next looks for one to paint. PaintWaiting:
    // whether the list holds any, kept with it under Lock and read without it, so that a
    // look with no window invalidated takes no lock.
    std::vector<HWND> PaintPending;
    std::atomic<bool> PaintWaiting{false};

    // The owning thread's own.
    std::vector<TTimer> Timers;
    // Until when (the clock's performance ticks) the display need not be asked for events:
    // the loop's last sleep ended for a timer with nothing on the display's descriptor, and
    // what comes on it meanwhile is read before the loop sleeps again, or once this passes
    // while the loop is kept busy. 0: the display is asked at every look.
    std::uint64_t DisplayQuietUntil = 0;
    std::uint64_t NextTimerOrder = 1;
    UINT_PTR NextThreadTimerId = 1;
    DWORD LastMessageTime = 0;
    DWORD LastMessagePos = 0;
    int InSend = 0;

    // Appends a message; thread-safe; wakes the owner.
    void Post(const MSG& Msg);
    // Wakes the owner from its wait (call without holding Lock).
    void Notify();
    // The descriptor that becomes readable when the owner is woken while it polls
    // (made on first use by the owner; -1 where none can be made), and the owner's
    // taking of the wake-ups it holds.
    int WakeDescriptor();
    void DrainWakeDescriptor();
    // Removes every posted message of a window (it is being destroyed).
    void DropMessagesOf(HWND hWnd);
    // The earliest due time among the timers, or UINT64_MAX.
    std::uint64_t NextTimerDue() const;

private:
    int FWakeFd = -2;  // -2: not made yet
};

// The calling thread's queue (made on first use), and any thread's by id.
TMessageQueue& CurrentQueue();
std::shared_ptr<TMessageQueue> CurrentQueueShared();
std::shared_ptr<TMessageQueue> QueueOfThread(DWORD ThreadId);
// Forgets every message, timer and quit request of the calling thread's queue; for a
// test that starts from a clean loop.
void ResetCurrentQueue();

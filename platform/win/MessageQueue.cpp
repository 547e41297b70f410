#include "platform/win/MessageQueue.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <new>
#include <poll.h>
#include <sys/eventfd.h>
#include <typeinfo>
#include <unistd.h>
#include <unordered_map>

#include "platform/rtl/Clock.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/win/Backend.h"
#include "platform/win/Input.h"
#include "platform/win/PaintInternals.h"
#include "platform/win/QueueInternals.h"
#include "platform/win/WindowCharset.h"
#include "platform/win/WindowTable.h"

// A message sent to a window of another thread, waiting for that thread to handle it.
struct TSentMessage {
    HWND Window = nullptr;
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    bool Wide = false;  // sent by SendMessageW: its text is UTF-16
    LRESULT Result = 0;
    bool Done = false;  // under Sender->Lock
    std::shared_ptr<TMessageQueue> Sender;
};

struct TMessagePass::TState {
    std::uint64_t SeqLimit = 0;
    std::uint64_t TimeLimit = 0;
    std::vector<HWND> Painted;
    bool DisplayPolled = false;
};

namespace {


std::mutex& QueuesLock() {
    static std::mutex m;
    return m;
}
std::unordered_map<DWORD, std::shared_ptr<TMessageQueue>>& Queues() {
    static std::unordered_map<DWORD, std::shared_ptr<TMessageQueue>> q;
    return q;
}

// A thread's queue is made on first use and forgotten when the thread ends.
struct TQueueHolder {
    std::shared_ptr<TMessageQueue> Queue;
    ~TQueueHolder() {
        if (Queue) {
            std::lock_guard<std::mutex> g(QueuesLock());
            Queues().erase(Queue->ThreadId);
        }
    }
};
thread_local TQueueHolder tQueue;

std::atomic<TExternalWorkHook> gExternalWork{nullptr};
std::atomic<const std::atomic<bool>*> gExternalWorkQueued{nullptr};

void RunExternalWork() {
    if (TExternalWorkHook hook = gExternalWork.load(std::memory_order_acquire)) {
        const std::atomic<bool>* queued = gExternalWorkQueued.load(std::memory_order_acquire);
        if (queued == nullptr || queued->load(std::memory_order_acquire)) hook();
    }
}

// The first time on a timer's schedule (due, due + interval, ...) that lies after now.
std::uint64_t NextDueAfter(std::uint64_t due, UINT interval, std::uint64_t now) {
    const std::uint64_t step = std::max<UINT>(interval, 1);
    if (due > now) return due + step;
    return due + ((now - due) / step + 1) * step;
}

constexpr std::uint64_t TicksPerMillisecond = 10000;  // the clock's performance ticks

DWORD PackedCursorPos() {
    TPoint p;
    GetCursorPos(&p);
    return static_cast<DWORD>(MAKELONG(static_cast<Word>(p.X), static_cast<Word>(p.Y)));
}

LRESULT CallWindow(HWND h, UINT m, WPARAM w, LPARAM l, bool wide) {
    wintable::TWindow* win = wintable::Find(h);
    if (win == nullptr) return 0;
    return wintable::Deliver(win->Proc, win->WideProc, wide, h, m, w, l);
}

// The message as posted to a window: a character for the window's kind.
MSG PostedTo(HWND h, UINT m, WPARAM w, LPARAM l, bool wide) {
    MSG msg;
    msg.hwnd = h;
    msg.message = m;
    msg.wParam = wintable::CharParamFor(m, w, wide, wintable::IsWide(h));
    msg.lParam = l;
    msg.time = GetTickCount();
    return msg;
}

void Complete(TSentMessage& s) {
    {
        std::lock_guard<std::mutex> g(s.Sender->Lock);
        s.Done = true;
    }
    s.Sender->Signal.notify_all();
}

// Handles every message other threads have sent to this thread's windows.
bool HandleSentMessages(TMessageQueue& q) {
    bool any = false;
    while (q.SentWaiting.load(std::memory_order_acquire)) {
        std::shared_ptr<TSentMessage> s;
        {
            std::lock_guard<std::mutex> g(q.Lock);
            if (q.Sent.empty()) break;
            s = q.Sent.front();
            q.Sent.pop_front();
            q.NoteWaiting();
        }
        any = true;
        ++q.InSend;
        // The sender is released also when the call raises, before the error goes on
        // through this thread.
        TScopeExit releaseSender([&] {
            --q.InSend;
            Complete(*s);
        });
        s->Result = CallWindow(s->Window, s->Msg, s->WParam, s->LParam, s->Wide);
    }
    return any;
}

// The clock as one look reads it: once, when first needed.
class TLookTime {
public:
    std::uint64_t Ticks() {
        if (!FRead) FTicks = Clock().PerformanceTicks(), FRead = true;
        return FTicks;
    }

private:
    std::uint64_t FTicks = 0;
    bool FRead = false;
};

const HWND ThreadOnly = reinterpret_cast<HWND>(-1);

bool InRange(UINT m, UINT min, UINT max) { return (min == 0 && max == 0) || (m >= min && m <= max); }
bool ForWindow(HWND h, HWND filter) { return filter == nullptr || (filter == ThreadOnly ? h == nullptr : h == filter); }

// What a look finds before the timers: the first posted message the caller asks for, the
// display's events turned into messages, the quit request, a window to paint.
[[gnu::noinline]] bool PeekQueued(TMessageQueue& q, MSG* msg, HWND filter, UINT min, UINT max, bool take,
                                  TMessagePass::TState* pass, TLookTime& time) {
    // The first posted message the caller asks for; its place in the posting order.
    auto posted = [&](std::uint64_t* seq) {
        if (!q.PostedWaiting.load(std::memory_order_acquire)) return false;
        std::lock_guard<std::mutex> g(q.Lock);
        for (auto it = q.Posted.begin(); it != q.Posted.end(); ++it) {
            if (pass != nullptr && it->Seq >= pass->SeqLimit) continue;
            if (!ForWindow(it->Msg.hwnd, filter) || !InRange(it->Msg.message, min, max)) continue;
            *msg = it->Msg;
            *seq = it->Seq;
            if (take) {
                q.Posted.erase(it);
                q.NoteWaiting();
            }
            return true;
        }
        return false;
    };
    std::uint64_t seq = 0;
    bool found = posted(&seq);
    // The display is read only when nothing posted is waiting: its next input event is
    // routed (to the window with the focus then) after the input before it, and the
    // characters a key-down typed, have been handled: input goes where it belongs when
    // it is taken. A pass reads the display once: what the display gives
    // later is posted after the pass began and waits for the next pass anyway. Other
    // looks leave it alone for a moment after a sleep that ended with nothing on it: what
    // comes meanwhile ends the next sleep at once.
    if (!found && (pass != nullptr ? !pass->DisplayPolled
                                   : q.DisplayQuietUntil == 0 || time.Ticks() >= q.DisplayQuietUntil)) {
        if (TDisplayBackend* b = DisplayBackend()) b->PollEvents();
        if (pass != nullptr) pass->DisplayPolled = true;
        q.DisplayQuietUntil = 0;
        found = posted(&seq);
    }
    if (!found && q.PostedWaiting.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> g(q.Lock);
        if (q.QuitPosted && InRange(WM_QUIT, min, max) && (filter == nullptr || filter == ThreadOnly)) {
            *msg = MSG{};
            msg->message = WM_QUIT;
            msg->wParam = static_cast<WPARAM>(q.QuitCode);
            msg->time = GetTickCount();
            if (take) {
                q.QuitPosted = false;
                q.NoteWaiting();
            }
            return true;
        }
    }
    if (found) {
        if (take) {
            TrackInputMessage(*msg, seq);
            q.LastMessageTime = msg->time;
            q.LastMessagePos = PackedCursorPos();
        }
        return true;
    }

    if (InRange(WM_PAINT, min, max) && filter != ThreadOnly && q.PaintWaiting.load(std::memory_order_acquire)) {
        HWND p = paintint::NextWindowToPaint(q, filter, pass != nullptr ? &pass->Painted : nullptr);
        if (p != nullptr) {
            *msg = MSG{};
            msg->hwnd = p;
            msg->message = WM_PAINT;
            msg->time = GetTickCount();
            if (pass != nullptr) pass->Painted.push_back(p);
            return true;
        }
    }
    return false;
}

// The tick of the timer due first (of those due when a pass began, for a pass).
bool TakeDueTimer(TMessageQueue& q, MSG* msg, HWND filter, bool take, TMessagePass::TState* pass, TLookTime& time) {
    if (q.Timers.empty()) return false;
    const std::uint64_t now = time.Ticks() / TicksPerMillisecond;
    const std::uint64_t limit = pass != nullptr ? std::min(now, pass->TimeLimit) : now;
    TMessageQueue::TTimer* due = nullptr;
    for (auto& t : q.Timers) {
        if (t.Due > limit || !ForWindow(t.Window, filter)) continue;
        if (due == nullptr || t.Due < due->Due || (t.Due == due->Due && t.Order < due->Order)) due = &t;
    }
    if (due == nullptr) return false;
    *msg = MSG{};
    msg->hwnd = due->Window;
    msg->message = WM_TIMER;
    msg->wParam = due->Id;
    msg->lParam = reinterpret_cast<LPARAM>(due->Proc);
    msg->time = static_cast<DWORD>(now);
    // Timers keep their schedule: the next tick is due one period after this one was,
    // so late handling does not push every later tick back. Ticks that are already past
    // are skipped: one message for however many went by.
    if (take) due->Due = NextDueAfter(due->Due, due->Interval, now);
    return true;
}

bool Peek(TMessageQueue& q, MSG* msg, HWND filter, UINT min, UINT max, UINT remove, TMessagePass::TState* pass) {
    if (q.SentWaiting.load(std::memory_order_acquire)) HandleSentMessages(q);
    RunExternalWork();
    TLookTime time;
    const bool take = (remove & PM_REMOVE) != 0;
    // Most looks come right after a sleep that ended for a timer, with nothing posted and
    // no window to paint: the display need not be asked yet, and the timers are all there
    // is to look at.
    const bool timersAlone = pass == nullptr && !q.PostedWaiting.load(std::memory_order_acquire) &&
                             !q.PaintWaiting.load(std::memory_order_acquire) && q.DisplayQuietUntil != 0 &&
                             time.Ticks() < q.DisplayQuietUntil;
    if (!timersAlone && PeekQueued(q, msg, filter, min, max, take, pass, time)) return true;
    return InRange(WM_TIMER, min, max) && TakeDueTimer(q, msg, filter, take, pass, time);
}

bool Wait(TMessageQueue& q) {
    q.DisplayQuietUntil = 0;
    if (q.SentWaiting.load(std::memory_order_acquire) && HandleSentMessages(q)) return true;
    if (q.PaintWaiting.load(std::memory_order_acquire) && paintint::NextWindowToPaint(q, nullptr, nullptr) != nullptr)
        return true;
    const std::uint64_t due = q.NextTimerDue();
    TClock& clock = Clock();
    const std::uint64_t now = clock.PerformanceTicks() / TicksPerMillisecond;
    if (due <= now) return true;
    // What is queued already ends the wait before the look under the lock below.
    if (q.PostedWaiting.load(std::memory_order_acquire) || q.Woken.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> g(q.Lock);
        q.Woken = false;
        return true;
    }
    // Input held back for a loop like this one comes before any timer.
    if (TInputFeeder& feeder = InputFeeder(); feeder && feeder()) return true;
    if (due != std::numeric_limits<std::uint64_t>::max() && typeid(clock) != typeid(RealClock)) {
        // A test's clock: the wait for the next timer takes no real time.
        clock.Sleep(static_cast<std::uint32_t>(std::min<std::uint64_t>(due - now, 0x7FFFFFFF)));
        return true;
    }
    // The display's events come on a descriptor of their own: the thread that serves the
    // display sleeps in poll on it and on the queue's wake-up descriptor at once, until
    // the next timer is due.
    int displayFd = -1;
    TDisplayBackend* display = DisplayBackend();
    if (display != nullptr && !display->WaitDescriptor(&displayFd)) return true;
    auto ready = [&] { return !q.Posted.empty() || !q.Sent.empty() || q.QuitPosted || q.Woken; };
    std::unique_lock<std::mutex> lk(q.Lock);
    if (ready()) {
        q.Woken = false;
        return true;
    }
    // The sleep counts from now: the display's flush above may have taken a while, and a
    // timer that fell due meanwhile ends the wait at once.
    const std::uint64_t sleepFrom = clock.PerformanceTicks();
    if (due <= sleepFrom / TicksPerMillisecond) return true;
    if (displayFd >= 0 && q.WakeDescriptor() >= 0) {
        q.PollingDescriptors = true;
        lk.unlock();
        pollfd fds[2] = {{displayFd, POLLIN, 0}, {q.WakeDescriptor(), POLLIN, 0}};
        // Woken when the timer falls due, not up to a millisecond after: the time left
        // is counted from the clock's finer ticks (100 ns), not from whole milliseconds.
        timespec left{};
        const timespec* timeout = nullptr;
        const std::uint64_t dueTicks = std::min<std::uint64_t>(due, std::uint64_t{1} << 40) * TicksPerMillisecond;
        if (due != std::numeric_limits<std::uint64_t>::max()) {
            const std::uint64_t ticks = dueTicks > sleepFrom ? dueTicks - sleepFrom : 0;
            left.tv_sec = static_cast<time_t>(ticks / 10000000);
            left.tv_nsec = static_cast<long>(ticks % 10000000 * 100);
            timeout = &left;
        }
        const int ready = ppoll(fds, 2, timeout, nullptr);
        q.PollingDescriptors = false;
        if (ready == 0) {
            // The timer fell due and nothing came: the looks that follow need not ask
            // the display for a moment.
            q.DisplayQuietUntil = dueTicks + DisplayQuietMicroseconds * TicksPerMillisecond / 1000;
            display->DescriptorQuiet();
        } else if ((fds[1].revents & POLLIN) != 0) {
            lk.lock();
            q.DrainWakeDescriptor();
            q.Woken = false;
        }
        return true;
    }
    if (due == std::numeric_limits<std::uint64_t>::max())
        q.Signal.wait(lk, ready);
    else
        q.Signal.wait_for(lk, std::chrono::milliseconds(due - sleepFrom / TicksPerMillisecond), ready);
    q.Woken = false;
    return true;
}

LRESULT SendAcross(const std::shared_ptr<TMessageQueue>& target, HWND h, UINT m, WPARAM w, LPARAM l, long timeoutMs,
                   bool* completed, bool wide = false) {
    auto me = CurrentQueueShared();
    auto s = std::make_shared<TSentMessage>();
    s->Window = h;
    s->Msg = m;
    s->WParam = w;
    s->LParam = l;
    s->Wide = wide;
    s->Sender = me;
    {
        std::lock_guard<std::mutex> g(target->Lock);
        target->Sent.push_back(s);
        target->NoteWaiting();
    }
    target->Notify();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0L, timeoutMs));
    std::unique_lock<std::mutex> lk(me->Lock);
    while (!s->Done) {
        if (!me->Sent.empty()) {
            // Messages sent to us meanwhile are handled, so two threads sending to
            // each other do not wait for ever.
            lk.unlock();
            HandleSentMessages(*me);
            lk.lock();
            continue;
        }
        if (timeoutMs >= 0) {
            if (me->Signal.wait_until(lk, deadline) == std::cv_status::timeout && !s->Done) {
                *completed = false;
                return 0;
            }
        } else {
            me->Signal.wait(lk);
        }
    }
    *completed = true;
    return s->Result;
}

}  // namespace

// ---- the queue object -----------------------------------------------------------------

void TMessageQueue::Post(const MSG& Msg) {
    {
        std::lock_guard<std::mutex> g(Lock);
        Posted.push_back({Msg, NextSeq++});
        NoteWaiting();
    }
    Notify();
}

void TMessageQueue::Notify() {
    // What the caller queued under Lock before this is seen by the owner's look under Lock
    // before it sleeps, or the owner set PollingDescriptors under Lock before that look.
    if (PollingDescriptors.load()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t n = write(FWakeFd, &one, sizeof one);
    }
    Signal.notify_all();
}

int TMessageQueue::WakeDescriptor() {
    if (FWakeFd == -2) FWakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return FWakeFd;
}

void TMessageQueue::DrainWakeDescriptor() {
    std::uint64_t count = 0;
    if (FWakeFd >= 0) [[maybe_unused]] ssize_t n = read(FWakeFd, &count, sizeof count);
}

TMessageQueue::~TMessageQueue() {
    if (FWakeFd >= 0) close(FWakeFd);
}

void TMessageQueue::DropMessagesOf(HWND hWnd) {
    std::lock_guard<std::mutex> g(Lock);
    Posted.erase(std::remove_if(Posted.begin(), Posted.end(), [&](const TPosted& p) { return p.Msg.hwnd == hWnd; }),
                 Posted.end());
    NoteWaiting();
}

std::uint64_t TMessageQueue::NextTimerDue() const {
    std::uint64_t due = std::numeric_limits<std::uint64_t>::max();
    for (const auto& t : Timers) due = std::min(due, t.Due);
    return due;
}

std::shared_ptr<TMessageQueue> CurrentQueueShared() {
    if (!tQueue.Queue) {
        tQueue.Queue = std::make_shared<TMessageQueue>(GetCurrentThreadId());
        std::lock_guard<std::mutex> g(QueuesLock());
        Queues()[tQueue.Queue->ThreadId] = tQueue.Queue;
    }
    return tQueue.Queue;
}

TMessageQueue& CurrentQueue() {
    if (tQueue.Queue) return *tQueue.Queue;
    return *CurrentQueueShared();
}

std::shared_ptr<TMessageQueue> QueueOfThread(DWORD ThreadId) {
    std::lock_guard<std::mutex> g(QueuesLock());
    auto it = Queues().find(ThreadId);
    return it == Queues().end() ? nullptr : it->second;
}

void ResetCurrentQueue() {
    TMessageQueue& q = CurrentQueue();
    std::deque<std::shared_ptr<TSentMessage>> sent;
    {
        std::lock_guard<std::mutex> g(q.Lock);
        q.Posted.clear();
        sent.swap(q.Sent);
        q.QuitPosted = false;
        q.QuitCode = 0;
        q.Woken = false;
        q.NoteWaiting();
    }
    for (auto& s : sent) Complete(*s);
    q.Timers.clear();
    q.NextThreadTimerId = 1;
}

// ---- posting and sending ---------------------------------------------------------------------

namespace {
BOOL PostAs(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, bool wide) {
    if (hWnd == nullptr) return PostThreadMessage(GetCurrentThreadId(), Msg, wParam, lParam);
    auto q = wintable::QueueOf(hWnd);
    if (!q) return FALSE;
    q->Post(PostedTo(hWnd, Msg, wParam, lParam, wide));
    return TRUE;
}

LRESULT SendAs(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, bool wide) {
    // A window of this thread is called straight away: its queue is not needed.
    wintable::TWindow* w = wintable::Find(hWnd);
    if (w == nullptr) return 0;
    if (w->ThreadId == GetCurrentThreadId()) return wintable::Deliver(w->Proc, w->WideProc, wide, hWnd, Msg, wParam, lParam);
    auto q = wintable::QueueOf(hWnd);
    if (!q) return 0;
    bool completed = false;
    return SendAcross(q, hWnd, Msg, wParam, lParam, -1, &completed, wide);
}
}  // namespace

BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) { return PostAs(hWnd, Msg, wParam, lParam, false); }

BOOL PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) { return PostAs(hWnd, Msg, wParam, lParam, true); }

BOOL PostThreadMessage(DWORD ThreadId, UINT Msg, WPARAM wParam, LPARAM lParam) {
    auto q = ThreadId == GetCurrentThreadId() ? CurrentQueueShared() : QueueOfThread(ThreadId);
    if (!q) return FALSE;
    MSG m;
    m.message = Msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = GetTickCount();
    q->Post(m);
    return TRUE;
}

LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) { return SendAs(hWnd, Msg, wParam, lParam, false); }

LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) { return SendAs(hWnd, Msg, wParam, lParam, true); }

LRESULT SendMessageTimeout(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, UINT, UINT Timeout, UINT_PTR* Result) {
    auto q = wintable::QueueOf(hWnd);
    if (!q) return 0;
    LRESULT r = 0;
    bool completed = true;
    if (q->ThreadId == GetCurrentThreadId())
        r = CallWindow(hWnd, Msg, wParam, lParam, false);
    else
        r = SendAcross(q, hWnd, Msg, wParam, lParam, static_cast<long>(Timeout), &completed);
    if (!completed) return 0;
    if (Result != nullptr) *Result = static_cast<UINT_PTR>(r);
    return 1;
}

BOOL InSendMessage() { return CurrentQueue().InSend > 0 ? TRUE : FALSE; }

// ---- retrieving -----------------------------------------------------------------------------

BOOL PeekMessage(MSG* Msg, HWND hWnd, UINT Min, UINT Max, UINT RemoveMsg) {
    if (Msg == nullptr) return FALSE;
    if ((RemoveMsg & PM_QS_SENDMESSAGE) != 0) {
        HandleSentMessages(CurrentQueue());
        return FALSE;
    }
    return Peek(CurrentQueue(), Msg, hWnd, Min, Max, RemoveMsg, nullptr) ? TRUE : FALSE;
}

BOOL GetMessage(MSG* Msg, HWND hWnd, UINT Min, UINT Max) {
    if (Msg == nullptr) return -1;
    TMessageQueue& q = CurrentQueue();
    while (!Peek(q, Msg, hWnd, Min, Max, PM_REMOVE, nullptr)) Wait(q);
    return Msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL WaitMessage() { return Wait(CurrentQueue()) ? TRUE : FALSE; }

BOOL TranslateMessage(const MSG* Msg) {
    if (Msg == nullptr || (Msg->message != WM_KEYDOWN && Msg->message != WM_SYSKEYDOWN)) return FALSE;
    // Control with a key types the control characters of the key's code whatever the
    // layout; otherwise the characters the display composed win over the Latin guess.
    WideString chars;
    const bool control = GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0;
    if (control || !TypedCharsOf(*Msg, &chars)) {
        unsigned char ch = CharForKey(static_cast<Word>(Msg->wParam));
        if (ch != 0) chars.assign(1, static_cast<char16_t>(ch));
    }
    if (chars.empty()) return FALSE;
    const UINT message = Msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // A window of the narrow kind gets one character for a surrogate pair.
    const bool wide = wintable::IsWide(Msg->hwnd);
    std::vector<MSG> typed;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (!wide && chars[i] >= 0xDC00 && chars[i] <= 0xDFFF && i > 0 && chars[i - 1] >= 0xD800 && chars[i - 1] <= 0xDBFF)
            continue;
        MSG c = PostedTo(Msg->hwnd, message, chars[i], Msg->lParam, true);
        c.time = Msg->time;
        c.pt = Msg->pt;
        typed.push_back(c);
    }
    TMessageQueue& q = CurrentQueue();
    std::lock_guard<std::mutex> g(q.Lock);
    // The very next messages, in this pass too.
    for (auto it = typed.rbegin(); it != typed.rend(); ++it) q.Posted.push_front({*it, 0});
    q.NoteWaiting();
    return TRUE;
}

LRESULT DispatchMessage(const MSG* Msg) {
    if (Msg == nullptr) return 0;
    if (Msg->message == WM_TIMER && Msg->lParam != 0) {
        auto proc = reinterpret_cast<TIMERPROC>(Msg->lParam);
        proc(Msg->hwnd, WM_TIMER, Msg->wParam, GetTickCount());
        return 0;
    }
    if (Msg->hwnd == nullptr) return 0;
    wintable::TWindow* w = wintable::Find(Msg->hwnd);
    if (w == nullptr || w->ThreadId != GetCurrentThreadId()) return 0;
    return CallWindowProc(w->Proc, Msg->hwnd, Msg->message, Msg->wParam, Msg->lParam);
}

void PostQuitMessage(int ExitCode) {
    TMessageQueue& q = CurrentQueue();
    {
        std::lock_guard<std::mutex> g(q.Lock);
        q.QuitPosted = true;
        q.QuitCode = ExitCode;
        q.NoteWaiting();
    }
    q.Notify();
}

DWORD GetMessageTime() { return CurrentQueue().LastMessageTime; }
DWORD GetMessagePos() { return CurrentQueue().LastMessagePos; }

// ---- passes and wake-ups ------------------------------------------------------------------------

TMessagePass::TMessagePass() : FState(new (FRoom) TState) {
    static_assert(sizeof(TState) <= sizeof FRoom && alignof(TState) <= 16);
    TMessageQueue& q = CurrentQueue();
    std::lock_guard<std::mutex> g(q.Lock);
    FState->SeqLimit = q.NextSeq;
    FState->TimeLimit = Clock().Milliseconds();
}

TMessagePass::~TMessagePass() { FState->~TState(); }

bool TMessagePass::Next(MSG* Msg) { return Peek(CurrentQueue(), Msg, nullptr, 0, 0, PM_REMOVE, FState); }

void WakeThread(DWORD ThreadId) {
    auto q = QueueOfThread(ThreadId);
    if (!q) return;
    {
        std::lock_guard<std::mutex> g(q->Lock);
        q->Woken = true;
    }
    q->Notify();
}

void SetExternalWorkHook(TExternalWorkHook Hook, const std::atomic<bool>* Queued) {
    gExternalWorkQueued.store(Queued, std::memory_order_release);
    gExternalWork.store(Hook, std::memory_order_release);
}

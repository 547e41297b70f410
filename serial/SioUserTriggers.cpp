// The dispatcher's triggers and the handlers they notify: the trigger store, the
// matching of received bytes, and the delivery of notifications, during which handlers
// read bytes without consuming them.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/rtl/Threads.h"
#include "platform/win/MessageQueue.h"
#include "serial/SioUser.h"

namespace {
// The dispatcher whose trigger handler this thread is running, if any.
thread_local const TSioBaseDispatcher* tHandlerOf = nullptr;

// Marks this thread as inside one of a dispatcher's handlers while it lasts.
class THandlerScope {
public:
    // Remembers the mark it replaces, so scopes nest: when a handler of one dispatcher leads to a
    // handler of another on the same thread, the outer mark returns once the inner handler ends.
    explicit THandlerScope(const TSioBaseDispatcher* Dispatcher) : FOuter(tHandlerOf) { tHandlerOf = Dispatcher; }
    ~THandlerScope() { tHandlerOf = FOuter; }
    // A copy would put the outer mark back a second time, possibly while another scope is in
    // force.
    THandlerScope(const THandlerScope&) = delete;
    THandlerScope& operator=(const THandlerScope&) = delete;

private:
    const TSioBaseDispatcher* FOuter;
};

// The cast is unchecked, so an item must really be a T. That holds as long as each list takes
// items of one type only.
template <class T>
T* As(const std::unique_ptr<TSioListItem>& Item) {
    return static_cast<T*>(Item.get());
}

// Clones the items, so the two lists share nothing and either can be cleared without harming the
// other.
template <class T>
void CopyList(const TSioItemList& From, TSioItemList& To) {
    To.clear();
    for (const auto& item : From) To.push_back(std::make_unique<T>(*As<T>(item)));
}

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// bytes above 127 are where char is signed.
char Upper(char C) { return static_cast<char>(std::toupper(static_cast<unsigned char>(C))); }

// Advances the partial matches of a data trigger by one received byte; true when the
// byte completes the pattern. Several partial matches proceed side by side, and at most
// one new one starts per byte.
bool MatchByte(TDataTrigger& T, char Byte) {
    const char b = T.IgnoreCase ? Upper(Byte) : Byte;
    bool started = false;
    // Each slot of Matches counts how many pattern characters one attempt has matched. For "aab"
    // and the input "aaab", the second byte takes slot 0 to 2 and starts slot 1. The third sets
    // slot 0 back to 1 and takes slot 1 to 2, and the final "b" completes slot 1. A single counter
    // that fell back to 1 would miss this match.
    for (Cardinal k = 0; k < T.Len; ++k) {
        Cardinal& counter = T.Matches[k];
        // Slot 0 is always tried. Any other idle slot is used only when the byte can begin the
        // pattern and no slot has begun with it yet.
        if (k > 0 && counter == 0 && (started || b != T.Pattern[0])) continue;
        if (T.Pattern[counter] == b) {
            if (++counter == T.Len) {
                // All attempts are dropped on a match, so matches do not overlap: "aa" fires once
                // in "aaa", and the third byte begins a new attempt.
                T.Matches.fill(0);
                return true;
            }
        } else if (b == T.Pattern[0]) {
            counter = 1;
            started = true;
        } else {
            counter = 0;
        }
        if (counter == 1) started = true;
    }
    return false;
}

// The port's index goes in the high word and the data in the low one: index 2 with data 5 gives
// 0x20005.
LPARAM SecondValue(LongInt PortIndex, Word Data) {
    return static_cast<LPARAM>((static_cast<Cardinal>(PortIndex) << 16) + Data);
}
}  // namespace

// ---- Trigger store ------------------------------------------------------------------------

Cardinal TSioBaseDispatcher::GetTriggerHandle() {
    TSioLockGuard state(FStateLock);
    // Handles are multiples of 8, from 8 to 32760, which leaves the low three bits free for the
    // type of a status trigger. Numbers below 8 are never given out, so 0 can mean failure and 1
    // can stand for the length trigger.
    if (FNextTriggerHandle < 4096) return FNextTriggerHandle++ * 8;
    // Every number was given out once: take the smallest one no trigger holds now.
    for (Cardinal handle = 8; handle / 8 <= 4096; handle += 8) {
        auto holds = [handle](const TSioItemList& List, auto HandleOf) {
            return std::any_of(List.begin(), List.end(), [&](const auto& Item) { return HandleOf(Item) == handle; });
        };
        const bool used =
            holds(FTimerTriggers, [](const auto& I) { return As<TTimerTrigger>(I)->Handle; }) ||
            holds(FDataTriggers, [](const auto& I) { return As<TDataTrigger>(I)->Handle; }) ||
            holds(FStatusTriggers, [](const auto& I) { return As<TStatusTrigger>(I)->Handle & ~Cardinal{7}; });
        if (!used) return handle;
    }
    return 0;
}

LongInt TSioBaseDispatcher::AddTimerTrigger() {
    TSioLockGuard state(FStateLock);
    const Cardinal handle = GetTriggerHandle();
    if (handle == 0) return ecNoMoreTriggers;
    auto trigger = std::make_unique<TTimerTrigger>();
    trigger->Handle = handle;
    FTimerTriggers.push_back(std::move(trigger));
    AddDispatchEntry(dtTriggerAlloc, dstTimerTrigger, handle, nullptr, 0);
    return static_cast<LongInt>(handle);
}

// The pattern is stored in upper case when case is ignored, because MatchByte converts only the
// received byte. Len is given apart from the text, so a pattern may contain zero bytes;
// AddDataTrigger stops at the first one.
LongInt TSioBaseDispatcher::AddDataTriggerLen(const char* Data, bool IgnoreCase, Cardinal Len) {
    if (Len > kSioMaxTriggerLen) return ecTriggerTooLong;
    TSioLockGuard state(FStateLock);
    const Cardinal handle = GetTriggerHandle();
    if (handle == 0) return ecNoMoreTriggers;
    auto trigger = std::make_unique<TDataTrigger>();
    trigger->Handle = handle;
    trigger->Len = Len;
    trigger->IgnoreCase = IgnoreCase;
    for (Cardinal i = 0; i < Len; ++i) trigger->Pattern[i] = IgnoreCase ? Upper(Data[i]) : Data[i];
    // Logged before the trigger is moved into the list, since the pointer is null after the move.
    AddDispatchEntry(dtTriggerAlloc, dstDataTrigger, handle, trigger->Pattern.data(), Len);
    FDataTriggers.push_back(std::move(trigger));
    return static_cast<LongInt>(handle);
}

LongInt TSioBaseDispatcher::AddDataTrigger(const char* Data, bool IgnoreCase) {
    return AddDataTriggerLen(Data, IgnoreCase, static_cast<Cardinal>(std::strlen(Data)));
}

LongInt TSioBaseDispatcher::AddStatusTrigger(Cardinal SType) {
    if (SType >= 6) return ecBadArgument;
    TSioLockGuard state(FStateLock);
    // The type sits in the low bits: number 3 with type 2 gives 24 | 2 = 26. When GetTriggerHandle
    // returns 0, only the type is left, which is below 8 and so shows the failure.
    const Cardinal handle = GetTriggerHandle() | SType;
    if (handle < 8) return ecNoMoreTriggers;
    auto trigger = std::make_unique<TStatusTrigger>();
    trigger->Handle = handle;
    trigger->Type = SType;
    FStatusTriggers.push_back(std::move(trigger));
    const Byte type = static_cast<Byte>(SType);
    AddDispatchEntry(dtTriggerAlloc, dstStatusTrigger, handle, &type, 1);
    return static_cast<LongInt>(handle);
}

// Zero Ticks on activation restarts the timer with the length it had before. A timer stops being
// active when it fires, so it has to be activated again for each further run.
LongInt TSioBaseDispatcher::SetTimerTrigger(Cardinal Handle, LongInt Ticks, bool Activate) {
    TSioLockGuard state(FStateLock);
    for (const auto& item : FTimerTriggers) {
        TTimerTrigger* t = As<TTimerTrigger>(item);
        if (t->Handle != Handle) continue;
        if (Activate) {
            if (Ticks != 0) t->Ticks = Ticks;
            NewTimer(t->ET, t->Ticks);
        }
        t->Active = Activate;
        if (Activate) AddDispatchEntry(dtTriggerDataChange, dstTimerTrigger, Handle, &t->Ticks, 4);
        else AddDispatchEntry(dtTriggerDataChange, dstTimerTrigger, Handle, "Deactivated", 11);
        return ecOK;
    }
    return ecBadTriggerHandle;
}

LongInt TSioBaseDispatcher::ExtendTimer(Cardinal Handle, LongInt Ticks) {
    TSioLockGuard state(FStateLock);
    for (const auto& item : FTimerTriggers) {
        TTimerTrigger* t = As<TTimerTrigger>(item);
        if (t->Handle != Handle) continue;
        // Adds in 64 bits, so the sum can't overflow before it is capped at kSioMaxTicks after the
        // start of the timer.
        t->ET.ExpireTicks = static_cast<LongInt>(
            std::min<Int64>(static_cast<Int64>(t->ET.ExpireTicks) + Ticks, t->ET.StartTicks + Int64{kSioMaxTicks}));
        return ecOK;
    }
    return ecBadTriggerHandle;
}

LongInt TSioBaseDispatcher::TimerTicksRemaining(Cardinal Handle, LongInt& TicksRemaining) {
    TSioLockGuard state(FStateLock);
    TicksRemaining = 0;
    for (const auto& item : FTimerTriggers) {
        TTimerTrigger* t = As<TTimerTrigger>(item);
        if (t->Handle != Handle) continue;
        TicksRemaining = RemainingTime(t->ET);
        return ecOK;
    }
    return ecBadTriggerHandle;
}

// Sets the condition and arms the trigger. Hit is not cleared here: a trigger that has fired stays
// silent, even when armed again, until ResetStatusHits is called.
LongInt TSioBaseDispatcher::SetStatusTrigger(Cardinal Handle, Cardinal Value, bool Activate) {
    TSioLockGuard state(FStateLock);
    for (const auto& item : FStatusTriggers) {
        TStatusTrigger* t = As<TStatusTrigger>(item);
        if (t->Handle != Handle) continue;
        if (Activate) {
            switch (t->Type) {
            case stModem:
                // The lines to watch, and their state now.
                t->Data = static_cast<Word>(((Value & 0xFF) << 8) | (Value & FModemStatus & 0xFF));
                break;
            case stLine: {
                // The low four bits of Value select the errors to watch: 5 selects overrun and
                // framing errors. CheckStatusTriggers tests the resulting mask against FLastError.
                Word bits = 0;
                if (Value & 1) bits |= CE_OVERRUN;
                if (Value & 2) bits |= CE_RXPARITY;
                if (Value & 4) bits |= CE_FRAME;
                if (Value & 8) bits |= CE_BREAK;
                t->Data = bits;
                break;
            }
            case stOutBuffFree:
            case stOutBuffUsed: t->Data = static_cast<Word>(Value); break;
            default: break;
            }
        }
        t->Armed = Activate;
        const Cardinal data = t->Data;
        AddDispatchEntry(dtTriggerDataChange, dstStatusTrigger, Handle, &data, 4);
        return ecOK;
    }
    return ecBadTriggerHandle;
}

void TSioBaseDispatcher::ChangeLengthTrigger(Cardinal Length) {
    TSioLockGuard state(FStateLock);
    FLenTrigger = Length;
    AddDispatchEntry(dtTriggerDataChange, dstAvailTrigger, Length, nullptr, 0);
}

// Handle 1 means the length trigger, which is a plain count and in no list, so setting the count
// to 0 turns it off.
LongInt TSioBaseDispatcher::RemoveTrigger(Cardinal Handle) {
    if (Handle == 1) {
        TSioLockGuard state(FStateLock);
        FLenTrigger = 0;
        return ecOK;
    }
    LongInt kind = 0;
    TSioListItem* item = nullptr;
    return FindTriggerFromHandle(Handle, true, kind, item);
}

// Numbering starts again at 1, so handles given out before this call can come to name new
// triggers. Callers must forget the old ones.
void TSioBaseDispatcher::RemoveAllTriggers() {
    TSioLockGuard state(FStateLock);
    FLenTrigger = 0;
    FTimerTriggers.clear();
    FDataTriggers.clear();
    FStatusTriggers.clear();
    FNextTriggerHandle = 1;
}

// Finds a trigger of any kind, and removes it when asked. Kind becomes 2 for a timer, 3 for data
// and 4 for status. Item is set only when the trigger stays, as a removed one is freed here. That
// pointer holds no longer than the trigger stays in its list.
LongInt TSioBaseDispatcher::FindTriggerFromHandle(Cardinal Handle, bool Remove, LongInt& Kind, TSioListItem*& Item) {
    TSioLockGuard state(FStateLock);
    Kind = 0;
    Item = nullptr;
    if (Handle < 2) return ecBadTriggerHandle;
    struct TSearch {
        TSioItemList* List;
        LongInt Kind;
        Byte Subtype;
    };
    const TSearch searches[] = {{&FTimerTriggers, 2, dstTimer}, {&FStatusTriggers, 4, dstStatusTrigger},
                                {&FDataTriggers, 3, dstData}};
    for (const TSearch& s : searches) {
        for (auto it = s.List->begin(); it != s.List->end(); ++it) {
            Cardinal handle = 0;
            if (s.Kind == 2) handle = As<TTimerTrigger>(*it)->Handle;
            else if (s.Kind == 4) handle = As<TStatusTrigger>(*it)->Handle;
            else handle = As<TDataTrigger>(*it)->Handle;
            // The low three bits are ignored for data triggers, so 41 finds the data trigger 40. A
            // status trigger needs its exact handle, type bits included.
            const bool found = s.Kind == 3 ? handle == (Handle & ~Cardinal{7}) : handle == Handle;
            if (!found) continue;
            Kind = s.Kind;
            if (!Remove) {
                Item = it->get();
                return ecOK;
            }
            if (s.Kind == 4) {
                const Byte type = static_cast<Byte>(As<TStatusTrigger>(*it)->Type);
                AddDispatchEntry(dtTriggerDispose, s.Subtype, handle, &type, 1);
            } else {
                AddDispatchEntry(dtTriggerDispose, s.Subtype, handle, nullptr, 0);
            }
            // Erasing makes the iterator invalid, so the search has to end here.
            s.List->erase(it);
            return ecOK;
        }
    }
    return ecBadTriggerHandle;
}

// Takes full copies, including running timers, partial matches and armed states, so later changes
// to the live triggers do not reach the save.
void TSioBaseDispatcher::SaveTriggers(TTriggerSave& Save) {
    TSioLockGuard state(FStateLock);
    Save.LenTrigger = FLenTrigger;
    CopyList<TTimerTrigger>(FTimerTriggers, Save.Timers);
    CopyList<TDataTrigger>(FDataTriggers, Save.Data);
    CopyList<TStatusTrigger>(FStatusTriggers, Save.Status);
}

// Replaces the present triggers altogether: those added since the save are dropped. The save is
// only copied from and can be used again.
void TSioBaseDispatcher::RestoreTriggers(const TTriggerSave& Save) {
    TSioLockGuard state(FStateLock);
    FLenTrigger = Save.LenTrigger;
    CopyList<TTimerTrigger>(Save.Timers, FTimerTriggers);
    CopyList<TDataTrigger>(Save.Data, FDataTriggers);
    CopyList<TStatusTrigger>(Save.Status, FStatusTriggers);
}

// Takes no lock, as it touches only the caller's save and none of the dispatcher's lists.
void TSioBaseDispatcher::ClearSaveBuffers(TTriggerSave& Save) {
    Save.Timers.clear();
    Save.Data.clear();
    Save.Status.clear();
}

// Lets triggers that have fired take part in CheckStatusTriggers again, but only those that
// SetStatusTrigger has armed anew.
void TSioBaseDispatcher::ResetStatusHits() {
    TSioLockGuard state(FStateLock);
    for (const auto& item : FStatusTriggers) As<TStatusTrigger>(item)->Hit = false;
    FGlobalStatHit = false;
}

// Forgets half-matched patterns, so bytes from before the call can't complete one together with
// bytes that come after it.
void TSioBaseDispatcher::ResetDataTriggers() {
    TSioLockGuard state(FStateLock);
    for (const auto& item : FDataTriggers) {
        As<TDataTrigger>(item)->Matches.fill(0);
        As<TDataTrigger>(item)->Matched = false;
    }
}

// ---- Handlers -----------------------------------------------------------------------------

void TSioBaseDispatcher::RegisterWndTriggerHandler(HWND Window) {
    TSioLockGuard state(FStateLock);
    auto handler = std::make_unique<TWndTriggerHandler>();
    handler->Window = Window;
    // Adding during a notification is allowed: the list may move its pointers, but the records
    // SendNotify points to stay in place. The new handler is first called at the next
    // notification.
    FWndTriggerHandlers.push_back(std::move(handler));
    FHandlerServiceNeeded = true;
    AddDispatchEntry(dtTriggerHandlerAlloc, dstWndHandler, static_cast<Cardinal>(reinterpret_cast<std::uintptr_t>(Window)),
                     nullptr, 0);
}

void TSioBaseDispatcher::RegisterProcTriggerHandler(TTriggerProc Proc) {
    TSioLockGuard state(FStateLock);
    auto handler = std::make_unique<TProcTriggerHandler>();
    handler->Proc = Proc;
    FProcTriggerHandlers.push_back(std::move(handler));
    FHandlerServiceNeeded = true;
    AddDispatchEntry(dtTriggerHandlerAlloc, dstProcHandler, 0, nullptr, 0);
}

void TSioBaseDispatcher::RegisterEventTriggerHandler(const TTriggerMethod& Event) {
    TSioLockGuard state(FStateLock);
    auto handler = std::make_unique<TEventTriggerHandler>();
    handler->Event = Event;
    FEventTriggerHandlers.push_back(std::move(handler));
    FHandlerServiceNeeded = true;
    AddDispatchEntry(dtTriggerHandlerAlloc, dstEventHandler, 0, nullptr, 0);
}

void TSioBaseDispatcher::RegisterSyncEventTriggerHandler(const TTriggerMethod& Event) {
    TSioLockGuard state(FStateLock);
    auto handler = std::make_unique<TEventTriggerHandler>();
    handler->Event = Event;
    // Makes SendNotify run the handler on the main thread and wait for it, instead of calling it
    // on the notifying thread.
    handler->Sync = true;
    FEventTriggerHandlers.push_back(std::move(handler));
    FHandlerServiceNeeded = true;
    AddDispatchEntry(dtTriggerHandlerAlloc, dstEventHandler, 1, nullptr, 0);
}

namespace {
// Takes the first handler the test picks out of its list: freed at once, or marked and
// left for the end of the notification being delivered.
template <class THandler, class TTest>
bool DropHandler(TSioItemList& List, bool Delivering, bool& DeferredRemoval, TTest IsIt) {
    for (auto it = List.begin(); it != List.end(); ++it) {
        THandler* h = As<THandler>(*it);
        // Records already marked are passed over, so a handler registered twice and removed twice
        // during one notification loses both entries.
        if (h->Deleted || !IsIt(*h)) continue;
        // SendNotify holds plain pointers to the records while it delivers, so freeing one now
        // would leave it a dangling pointer.
        if (Delivering) {
            h->Deleted = true;
            DeferredRemoval = true;
        } else {
            List.erase(it);
        }
        return true;
    }
    return false;
}
}  // namespace

void TSioBaseDispatcher::DeregisterWndTriggerHandler(HWND Window) {
    TSioLockGuard state(FStateLock);
    const bool found = DropHandler<TWndTriggerHandler>(FWndTriggerHandlers, FHandlerRunning, FDeferredRemoval,
                                        [Window](const TWndTriggerHandler& H) { return H.Window == Window; });
    if (found)
        AddDispatchEntry(dtTriggerHandlerDispose, dstWndHandler,
                         static_cast<Cardinal>(reinterpret_cast<std::uintptr_t>(Window)), nullptr, 0);
    // A removal during a notification leaves the flags alone, because the record is still in the
    // list. SendNotify updates them at its end, once the marked records are freed.
    if (!found || !FHandlerRunning) UpdateHandlerFlags(0);
}

void TSioBaseDispatcher::DeregisterProcTriggerHandler(TTriggerProc Proc) {
    TSioLockGuard state(FStateLock);
    const bool found = DropHandler<TProcTriggerHandler>(FProcTriggerHandlers, FHandlerRunning, FDeferredRemoval,
                                         [Proc](const TProcTriggerHandler& H) { return H.Proc == Proc; });
    if (found)
        AddDispatchEntry(dtTriggerHandlerDispose, dstProcHandler, 0, nullptr, 0);
    if (!found || !FHandlerRunning) UpdateHandlerFlags(0);
}

void TSioBaseDispatcher::DeregisterEventTriggerHandler(const TTriggerMethod& Event) {
    TSioLockGuard state(FStateLock);
    const bool found = DropHandler<TEventTriggerHandler>(FEventTriggerHandlers, FHandlerRunning, FDeferredRemoval,
                                          [&Event](const TEventTriggerHandler& H) { return H.Event == Event; });
    if (found)
        AddDispatchEntry(dtTriggerHandlerDispose, dstEventHandler, 0, nullptr, 0);
    if (!found || !FHandlerRunning) UpdateHandlerFlags(0);
}

// Works out whether notifications have anyone to go to: 0 counts afresh, 1 notes that the port
// handler was installed, 2 that it was removed. A single window handler does not count by itself,
// only two or more, and SendNotify applies the same test.
void TSioBaseDispatcher::UpdateHandlerFlags(LongInt FlagUpdate) {
    TSioLockGuard state(FStateLock);
    const bool hasHandlers =
        FWndTriggerHandlers.size() > 1 || !FProcTriggerHandlers.empty() || !FEventTriggerHandlers.empty();
    switch (FlagUpdate) {
    case 0: FHandlerServiceNeeded = hasHandlers || FPortHandlerInstalled; break;
    case 1:
        FPortHandlerInstalled = true;
        FHandlerServiceNeeded = true;
        break;
    case 2:
        FPortHandlerInstalled = false;
        FHandlerServiceNeeded = hasHandlers;
        break;
    default: break;
    }
}

void TSioBaseDispatcher::FreeDeletedHandlers() {
    for (TSioItemList* list : {&FWndTriggerHandlers, &FProcTriggerHandlers, &FEventTriggerHandlers}) {
        // Runs from the back, so erasing an item does not shift those still to be looked at. The
        // caller holds FStateLock, as no lock is taken here.
        for (auto i = list->size(); i-- > 0;) {
            const TSioListItem* item = (*list)[i].get();
            bool deleted = false;
            if (auto* w = dynamic_cast<const TWndTriggerHandler*>(item)) deleted = w->Deleted;
            else if (auto* p = dynamic_cast<const TProcTriggerHandler*>(item)) deleted = p->Deleted;
            else if (auto* e = dynamic_cast<const TEventTriggerHandler*>(item)) deleted = e->Deleted;
            if (deleted) list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// ---- Notification -------------------------------------------------------------------------

bool TSioBaseDispatcher::InHandler() const {
    // A window's handler runs in its procedure on the window's thread, which is then
    // answering the message the notification sent.
    return tHandlerOf == this || (FNotifyingWindow && InSendMessage());
}

// Calls the event handlers, then the procedures, then the windows, with no lock held, so that
// handlers can use the dispatcher and other threads can go on. For SioTriggerAvail, TriggerHandle
// carries the number of bytes announced instead of a handle. The result is true when there is
// nobody to notify, and false when delivery was stopped or the announced bytes were not taken
// exactly.
bool TSioBaseDispatcher::SendNotify(UINT Msg, WPARAM TriggerHandle, Word Data) {
    // The handlers as they are now. Their records stay where they are until the
    // notification ends: one deregistered meanwhile is only marked, and is skipped.
    std::vector<TEventTriggerHandler*> events;
    std::vector<TProcTriggerHandler*> procs;
    std::vector<TWndTriggerHandler*> windows;
    {
        TSioLockGuard state(FStateLock);
        if (!FHandlerServiceNeeded) return true;
        FHandlerRunning = true;
        for (const auto& item : FEventTriggerHandlers) events.push_back(As<TEventTriggerHandler>(item));
        for (const auto& item : FProcTriggerHandlers) procs.push_back(As<TProcTriggerHandler>(item));
        if (FWndTriggerHandlers.size() > 1 || FPortHandlerInstalled)
            for (const auto& item : FWndTriggerHandlers) windows.push_back(As<TWndTriggerHandler>(item));
    }
    auto live = [this](const auto* Handler) {
        TSioLockGuard state(FStateLock);
        return !Handler->Deleted;
    };
    const bool receiving = Msg == SioTriggerAvail || Msg == SioTriggerData;
    {
        TSioLockGuard input(FInputLock);
        FMaxGetCount = 0;
        FGetCount = 0;
        FEventBusy = receiving;
    }
    const LPARAM second = SecondValue(FPortListIndex, Data);

    // Each handler starts reading at the tail; the most any of them took is consumed.
    bool stopped = false;
    // Taking the largest count lets every handler see the same bytes: when one reads 10 and
    // another 4, 10 are consumed, not 14. Once FDeferredDone is set, the remaining handlers are
    // not called and nothing is consumed here.
    auto afterHandler = [this, &stopped] {
        if (FDeferredDone) {
            stopped = true;
            return;
        }
        TSioLockGuard input(FInputLock);
        FMaxGetCount = std::max(FMaxGetCount, FGetCount);
        FGetCount = 0;
    };
    // Runs on the normal way out and after an exception alike. Otherwise FHandlerRunning would
    // stay set, and deregistered handlers would be marked for good but not freed.
    auto finish = [this, &stopped] {
        {
            TSioLockGuard input(FInputLock);
            EndInputHold();
            if (!stopped) FGetCount = 0;
        }
        TSioLockGuard state(FStateLock);
        FHandlerRunning = false;
        if (FDeferredRemoval) {
            FreeDeletedHandlers();
            FDeferredRemoval = false;
            UpdateHandlerFlags(0);
        }
    };
    try {
        for (TEventTriggerHandler* h : events) {
            if (stopped) break;
            if (!live(h)) continue;
            const TTriggerMethod event = h->Event;
            // The scope is opened inside the call, because the mark belongs to a thread and a
            // synchronized handler runs on another one. Capturing locals by reference works
            // because Synchronize returns only after the call has run.
            auto call = [&] {
                THandlerScope inside(this);
                event(Msg, TriggerHandle, second);
            };
            if (h->Sync) TThread::Synchronize(call);
            else call();
            afterHandler();
        }
        for (TProcTriggerHandler* h : procs) {
            if (stopped) break;
            if (!live(h) || h->Proc == nullptr) continue;
            {
                THandlerScope inside(this);
                h->Proc(Msg, TriggerHandle, second);
            }
            afterHandler();
        }
        for (TWndTriggerHandler* h : windows) {
            if (stopped) break;
            if (!live(h)) continue;
            UINT_PTR answer = 0;
            // A window that does not answer in time is skipped this once. One of this
            // thread's own is called at once, inside the scope.
            FNotifyingWindow = true;
            {
                THandlerScope inside(this);
                // Waits at most 3000 milliseconds for each window, so one that hangs delays the
                // port but can't block it for ever.
                SendMessageTimeout(h->Window, Msg, TriggerHandle, second, SMTO_BLOCK, 3000, &answer);
            }
            FNotifyingWindow = false;
            afterHandler();
        }
    } catch (...) {
        FNotifyingWindow = false;
        finish();
        throw;
    }

    bool complete = !stopped;
    if (!stopped && receiving) {
        TSioLockGuard input(FInputLock);
        EndInputHold();
        // Limited to the bytes really waiting, so the tail can't run past the head.
        const Cardinal taken = std::min(FMaxGetCount, InUsedCount());
        FInTail = (FInTail + taken) % kSioInBuffSize;
        // Once a byte has been taken the buffer can't be full any more. When none was taken the
        // flag must stay as it is.
        if (taken != 0) FInBuffFull = false;
        // With 20 bytes announced, a largest read of 12 gives false, and so does one of 25.
        if (Msg == SioTriggerAvail && FMaxGetCount != TriggerHandle) complete = false;
    }
    finish();
    return complete;
}

// Fires at most one trigger per call, the first in the list whose condition holds. The lock is
// given up before SendNotify, since a handler on another thread may need it while this one waits.
bool TSioBaseDispatcher::CheckStatusTriggers() {
    {
        TSioLockGuard state(FStateLock);
        if (FStatusTriggers.empty()) return false;
    }
    // The buffer counts are read before the state lock: they need the output lock.
    const Cardinal used = OutBuffUsed();
    const Cardinal free = OutBuffFree();
    Cardinal handle = 0;
    Word value = 0;
    {
        TSioLockGuard state(FStateLock);
        for (const auto& item : FStatusTriggers) {
            TStatusTrigger* t = As<TStatusTrigger>(item);
            if (!t->Armed || t->Hit) continue;
            bool fires = false;
            switch (t->Type) {
            // The high byte of Data is the mask, the low byte the state when armed. Value 0x30
            // armed while the status is 0x10 gives 0x3010. If the status becomes 0x30, the
            // difference 0x20 lies within the mask and the trigger fires.
            case stModem: fires = (((t->Data & 0xFF) ^ FModemStatus) & (t->Data >> 8)) != 0; break;
            case stLine:
                fires = (t->Data & FLastError) != 0;
                // The mask gives way to the errors found, so the lines to watch have to be set
                // again when the trigger is armed anew.
                if (fires) t->Data = static_cast<Word>(FLastError);
                break;
            case stOutBuffFree:
                fires = free >= t->Data;
                value = static_cast<Word>(free);
                break;
            case stOutBuffUsed:
                fires = used <= t->Data;
                value = static_cast<Word>(used);
                break;
            // Reading the flag also clears it, so each time it is set it fires one trigger only,
            // even when several wait for it.
            case stOutSent: fires = FOutSent.exchange(false); break;
            default: break;
            }
            if (!fires) {
                // The buffer cases set the value before it is known whether they fire. Without
                // this, a later modem or line trigger would report a count that is not its own.
                value = 0;
                continue;
            }
            t->Armed = false;
            t->Hit = true;
            FGlobalStatHit = true;
            handle = t->Handle;
            AddDispatchEntry(dtTrigger, dstStatus, handle, nullptr, 0);
            break;
        }
    }
    if (handle == 0) return false;
    return SendNotify(SioTriggerStatus, handle, value);
}

bool TSioBaseDispatcher::CheckTimerTriggers() {
    Cardinal handle = 0;
    {
        TSioLockGuard state(FStateLock);
        for (const auto& item : FTimerTriggers) {
            TTimerTrigger* t = As<TTimerTrigger>(item);
            if (!t->Active || !TimerExpired(t->ET)) continue;
            // Cleared before the notification goes out, so a handler can start the same timer
            // again and the new run is kept.
            t->Active = false;
            handle = t->Handle;
            AddDispatchEntry(dtTrigger, dstTimer, handle, nullptr, 0);
            // One timer per call. Others that have expired stay active and are found by later
            // calls.
            break;
        }
    }
    if (handle == 0) return false;
    return SendNotify(SioTriggerTimer, handle, 0);
}

// Scans the bytes not yet looked at, up to the first that completes a pattern. Bytes ahead of the
// pattern can be announced first, then each matched trigger. With no match the length trigger is
// tried. FLastTail marks how far the scan has come, and FNotifyTail where the last length
// notification was made.
bool TSioBaseDispatcher::CheckReceiveTriggers() {
    struct TMatch {
        Cardinal Handle, Len;
    };
    std::vector<TMatch> matched;
    Cardinal before = 0;  // bytes waiting ahead of the matched pattern
    bool notifyAvail = false;
    Cardinal availCount = 0;
    {
        // The input lock is taken before the state lock. Code that needs both must keep this
        // order, or two threads could block each other.
        TSioLockGuard input(FInputLock);
        TSioLockGuard state(FStateLock);
        if (FInBuff == nullptr) return false;
        Cardinal longest = 0;
        Cardinal pos = FLastTail;
        bool found = false;
        while (pos != FInHead && !found) {
            const char byte = FInBuff[pos];
            // The loop goes on after a match, so every trigger sees the same bytes and several can
            // match on one of them.
            for (const auto& item : FDataTriggers) {
                TDataTrigger* t = As<TDataTrigger>(item);
                if (t->Len == 0) continue;
                t->Matched = t->Matched || MatchByte(*t, byte);
                if (t->Matched) {
                    found = true;
                    longest = std::max(longest, t->Len);
                }
            }
            if (!found) pos = (pos + 1) % kSioInBuffSize;
        }
        if (found) {
            // Bytes waiting up to and including the matched one (none when the
            // application has read past it meanwhile).
            const Cardinal distance = (pos + kSioInBuffSize - FInTail) % kSioInBuffSize;
            const Cardinal upTo = distance < InUsedCount() ? distance + 1 : 0;
            // With the tail at 0, a pattern of length 3 ending at position 24 gives upTo 25 and
            // before 22. A length trigger of 10 then fires, as 25 is at least 3 + 10, and
            // announces 22 bytes, which leaves the pattern for its own notification.
            before = upTo - std::min(upTo, longest);
            if (FLenTrigger != 0 && FNotifyTail != pos && upTo >= longest + FLenTrigger) {
                notifyAvail = true;
                FNotifyTail = pos;
                AddDispatchEntry(dtTrigger, dstAvail, before, nullptr, 0);
            }
            // Notified from the last data trigger to the first.
            for (auto it = FDataTriggers.rbegin(); it != FDataTriggers.rend(); ++it) {
                TDataTrigger* t = As<TDataTrigger>(*it);
                if (!t->Matched) continue;
                t->Matched = false;
                // Handle and length are copied, because the trigger may be removed by a handler
                // before its own turn comes.
                matched.push_back({t->Handle, t->Len});
            }
            FLastTail = (pos + 1) % kSioInBuffSize;
        } else {
            FLastTail = FInHead;
            const Cardinal used = InUsedCount();
            // Without the test against FNotifyTail, the same waiting bytes would be announced on
            // every call until they were read.
            if (FLenTrigger == 0 || FNotifyTail == FLastTail || used < FLenTrigger) return false;
            FNotifyTail = FLastTail;
            availCount = used;
            AddDispatchEntry(dtTrigger, dstAvail, used, nullptr, 0);
        }
    }
    if (matched.empty()) return SendNotify(SioTriggerAvail, availCount, 0);
    bool result = true;
    if (notifyAvail) result = SendNotify(SioTriggerAvail, before, 0);
    for (const TMatch& m : matched) {
        {
            TSioLockGuard state(FStateLock);
            AddDispatchEntry(dtTrigger, dstData, m.Handle, nullptr, 0);
        }
        // Sent even if an earlier notification was incomplete. The result of the last one is what
        // the caller gets.
        result = SendNotify(SioTriggerData, m.Handle, static_cast<Word>(m.Len));
    }
    return result;
}

// The first check that returns true ends the pass, and the rest wait for the next call. A check
// that returns false, because nothing fired or a notification was incomplete, lets the next one
// run.
bool TSioBaseDispatcher::CheckTriggers() {
    return CheckTimerTriggers() || CheckStatusTriggers() || CheckReceiveTriggers();
}

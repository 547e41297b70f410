/*
 * Drives many timers from a single Windows timer. A pool owns a hidden window whose WM_TIMER
 * messages advance a tick count, and each enabled item whose divisor divides the count fires its
 * own handler or, without one, the pool's. Item intervals are therefore multiples of the pool's
 * step. TZEVTimer sits on top and runs either on an item of the application's pool or on a TTimer
 * of its own, hiding the difference from its users. Handlers may remove timers while a pass is
 * running, so events are called through copies.
 */
#include "controls/base/ZEVTimer.h"

#include <algorithm>
#include <climits>

#include "controls/base/ZEVClass.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/Application.h"
#include "platform/ui/TimerComponent.h"
#include "platform/win/Timers.h"
#include "platform/win/Windows.h"

namespace {

// Timer ids belong to a window and each pool has its own window, so pools can share this number.
constexpr UINT_PTR PoolTimerId = 1;
const char* const NoTimers = "Not enough timers available";

// Keeps a flag set for the length of a scope, whatever leaves it.
class TFlagScope {
public:
    explicit TFlagScope(bool& Flag) : FFlag(Flag) { FFlag = true; }
    // Clears the flag instead of restoring its former value, so scopes on the same flag must not
    // be nested.
    ~TFlagScope() { FFlag = false; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& FFlag;
};

} // namespace

// ---- TZEVTimerItem ----

TZEVTimerItem::TZEVTimerItem(TZEVTimerPool* Pool, TList* List, Word Ident) : FPool(Pool), FList(List), FIdent(Ident) {
    if (Pool == nullptr || List == nullptr) throw EInvalidOperation(ClassName() + ": Invalid Owner or List");
    // Kept at 1 or more because HandleTimers takes the tick count modulo this value.
    FDivisor = std::max(1, FInterval / Pool->MinInterval());
}

// An item takes itself off the list, so deleting it is all the pool has to do; the list must
// outlive its items.
TZEVTimerItem::~TZEVTimerItem() { FList->Remove(this); }

void TZEVTimerItem::SetEnabled(bool Value) {
    // An item with a call count of 0 has no firings to give and cannot be switched on.
    if (Value == FEnabled || (Value && FCallCount == 0)) return;
    FEnabled = Value;
    FCounter = 0;
}

void TZEVTimerItem::SetInterval(Word Value) {
    const Word step = FPool->MinInterval();
    // Values that do not fit the step are ignored without an error. With a step of 1000, 1500
    // changes nothing, 3000 gives a divisor of 3, and 0 passes the test and becomes one step.
    if (Value == FInterval || Value % step != 0) return;
    FInterval = Value == 0 ? step : Value;
    FDivisor = FInterval / step;
    FCounter = 0;
}

void TZEVTimerItem::SetCallCount(Integer Value) {
    // Any negative count becomes -1, which the counter never reaches, so the item fires without
    // limit.
    FCallCount = std::max(Value, -1);
    if (FCallCount == 0) SetEnabled(false);
}

void TZEVTimerItem::Timer() {
    if (!FEnabled) return;
    FCounter = FCounter == INT_MAX ? 0 : FCounter + 1;
    // The field is set directly because SetEnabled would also reset FCounter, which is still
    // passed to the pool's event below. Clearing it before the call lets the handler switch the
    // item on again.
    if (FCounter == FCallCount) FEnabled = false;  // the last firing still happens
    // The handler may free this item: it runs on copies, and nothing of the item is
    // touched after it.
    if (OnTimer) {
        TNotifyEvent event = OnTimer;
        event(FPool);
    } else if (FPool->OnTimer) {
        TZEVTimerPoolEvent event = FPool->OnTimer;
        event(FPool, FIdent, FCounter);
    }
}

// ---- TZEVTimerPool ----

TZEVTimerPool::TZEVTimerPool(TComponent* AOwner) : TZEVTimerPool(AOwner, 1000) {}

TZEVTimerPool::TZEVTimerPool(TComponent* AOwner, TZEVTimerInterval MinInterval)
    : TZEVCustomComponent(AOwner), FMinInterval(std::max<TZEVTimerInterval>(MinInterval, 1)) {}

TZEVTimerPool::~TZEVTimerPool() {
    ClearTimers();
    if (FWindow != nullptr) DeallocateHWnd(FWindow);
}

const TPropList& TZEVTimerPool::PublishedProperties() const {
    using P = TZEVTimerPool;
    static const TPropList list = TPublisher<P>(TZEVCustomComponent::PublishedProperties())
                                      .Str("About", &P::About, &P::SetAbout)
                                      .Stored(false)
                                      .Integer("MinInterval", &P::MinInterval, &P::SetMinInterval, 1000)
                                      .List();
    return list;
}

void TZEVTimerPool::SetMinInterval(TZEVTimerInterval Value) {
    // Accepted only while the component is being loaded: existing items have worked out their
    // divisors from the old step.
    if (Value >= 1 && ComponentState().contains(csLoading)) FMinInterval = Value;
}

int TZEVTimerPool::AddTimer(Word Ident, Word Interval, const TNotifyEvent& Event) {
    if (FItems.Count() > 0) {
        const int existing = IndexOf(Ident);
        if (existing >= 0) throw EListError(Format("List index out of bounds (%d)", existing));
    }
    // Stricter than the item's SetInterval: a wrong interval raises an exception here, before
    // anything is created.
    if (Interval < FMinInterval || Interval % FMinInterval != 0)
        throw Exception("Interval not compatible with MinInterval property!");
    auto* item = new TZEVTimerItem(this, &FItems, Ident);
    const int index = FItems.Add(item);
    item->SetInterval(Interval);
    item->OnTimer = Event;
    // Restarts the Windows timer and the tick count, so the phase of the items already in the pool
    // starts over too.
    UpdateMainTimer(true);
    return index;
}

int TZEVTimerPool::AddTimerExt(Word Ident, Word Interval, Integer CallCount, bool Enabled, const TNotifyEvent& Event) {
    const int index = AddTimer(Ident, Interval, Event);
    TZEVTimerItem* item = Item(index);
    // The count goes first, as SetEnabled refuses to switch on an item whose count is 0.
    item->SetCallCount(CallCount);
    item->SetEnabled(Enabled);
    return index;
}

void TZEVTimerPool::RemoveTimer(Word Ident) {
    // While this flag is set HandleTimers skips its pass, so no item fires during the removal.
    TFlagScope updating(FUpdating);
    const int index = IndexOf(Ident);
    if (index < 0) return;
    TZEVTimerItem* item = Item(index);
    item->FEnabled = false;
    item->OnTimer = nullptr;
    delete item;
    if (FItems.Count() == 0) UpdateMainTimer(false);
}

void TZEVTimerPool::ClearTimers() {
    UpdateMainTimer(false);
    // Runs from the end because each deleted item leaves the list and would shift the positions
    // after it.
    for (int i = FItems.Count() - 1; i >= 0; --i) delete Item(i);
}

TZEVTimerItem* TZEVTimerPool::GetTimer(Word Ident) const {
    const int index = IndexOf(Ident);
    return index >= 0 ? Item(index) : nullptr;
}

int TZEVTimerPool::IndexOf(Word Ident) const {
    for (int i = 0; i < FItems.Count(); ++i)
        if (Item(i)->Ident() == Ident) return i;
    return -1;
}

int TZEVTimerPool::GetActiveTimers() const {
    int active = 0;
    for (int i = 0; i < FItems.Count(); ++i)
        if (Item(i)->Enabled()) ++active;
    return active;
}

void TZEVTimerPool::HandleTimers() {
    if (FUpdating) return;
    // The list is read afresh at each position: a handler may remove items. A failing
    // handler is reported and the pass goes on, so the items after it still run and the
    // tick count still advances.
    for (int i = 0; i < FItems.Count(); ++i) {
        TZEVTimerItem* item = Item(i);
        // With a step of 1000 an interval of 3000 is due at ticks 3, 6 and 9. The count is shared,
        // so an item switched on just before tick 6 fires there without waiting its full interval.
        if (!item->Enabled() || FTick % item->FDivisor != 0) continue;
        try {
            item->Timer();
        } catch (...) {
            Application->HandleException(this);
        }
    }
    FTick = FTick == INT_MAX ? 0 : FTick + 1;
}

void TZEVTimerPool::UpdateMainTimer(bool Run) {
    if (ComponentState().contains(csDesigning)) return;
    // A window someone else destroyed is made again.
    if (Run && (FWindow == nullptr || !IsWindow(FWindow))) {
        if (FWindow != nullptr) DeallocateHWnd(FWindow);
        FWindow = AllocateHWnd([this](TMessage& Message) { WndProc(Message); });
    }
    // The old timer is always stopped first; without an enabled item it then stays off.
    if (FWindow != nullptr && IsWindow(FWindow)) KillTimer(FWindow, PoolTimerId);
    FActive = false;
    if (Run && GetActiveTimers() > 0) {
        if (SetTimer(FWindow, PoolTimerId, FMinInterval, nullptr) == 0) throw EOutOfResources(NoTimers);
        FTick = 1;
        FActive = true;
    }
}

void TZEVTimerPool::WndProc(TMessage& Message) {
    if (Message.Msg != WM_TIMER) {
        Message.Result = DefWindowProc(FWindow, Message.Msg, Message.WParam, Message.LParam);
        return;
    }
    // A tick that arrives while a handler still runs (one that pumps messages) is dropped.
    if (FInTimer) return;
    TFlagScope inTimer(FInTimer);
    try {
        HandleTimers();
    } catch (...) {
        Application->HandleException(this);
    }
}

// ---- TZEVTimer ----

TZEVTimer::TZEVTimer(Word Interval, const TNotifyEvent& OnTimer, bool Enabled, bool Pooled)
    : OnTimer(OnTimer), FPooled(Pooled), FEnabled(Enabled), FInterval(Interval) {
    UpdateTimer();
}

TZEVTimer::~TZEVTimer() { RemoveTimer(); }

// Pooled timers run on the pool's step: an interval is rounded up to its next multiple
// (down to the last one when that would not fit).
Word TZEVTimer::PoolInterval(Word Value) const {
    const int step = ZEVApplication->TimerPool()->MinInterval();
    // With a step of 1000, 1500 becomes 2000. 65500 would become 66000, which a Word cannot hold,
    // so it falls back to 65000.
    int rounded = (Value + step - 1) / step * step;
    if (rounded > 0xFFFF) rounded -= step;
    return static_cast<Word>(rounded);
}

void TZEVTimer::UpdateTimer() {
    // The old timer goes first, so a switch between the two kinds never leaves both running.
    RemoveTimer();
    if (FPooled) {
        const Word ident = ZEVApplication->AddTimer(PoolInterval(FInterval), [this](TObject* Sender) { Timer(Sender); });
        // Ident 0 stands for "no pool timer" in this class, so it cannot be kept as a valid one.
        if (ident == 0) throw EOutOfResources(NoTimers);
        FIdent = ident;
        ZEVApplication->GetTimer(FIdent)->SetEnabled(FEnabled);
    } else {
        FTimer = new TTimer(nullptr);
        // Stays off until interval and handler are set, so that it starts only once and fully set
        // up.
        FTimer->SetEnabled(false);
        FTimer->SetInterval(FInterval);
        FTimer->OnTimer = [this](TObject* Sender) { Timer(Sender); };
        FTimer->SetEnabled(FEnabled);
    }
}

void TZEVTimer::RemoveTimer() {
    if (FIdent != 0) {
        if (TZEVTimerItem* item = ZEVApplication->GetTimer(FIdent)) {
            item->SetEnabled(false);
            // The handler holds a pointer to this object, so it is cut off before the item is
            // removed.
            item->OnTimer = nullptr;
        }
        ZEVApplication->RemoveTimer(FIdent);
        FIdent = 0;
    }
    if (FTimer != nullptr) {
        FTimer->SetEnabled(false);
        delete FTimer;
        FTimer = nullptr;
    }
}

void TZEVTimer::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    if (FTimer != nullptr) FTimer->SetEnabled(Value);
    if (FIdent != 0)
        if (TZEVTimerItem* item = ZEVApplication->GetTimer(FIdent)) item->SetEnabled(Value);
}

void TZEVTimer::SetInterval(Word Value) {
    if (Value == FInterval) return;
    // Keeps the interval as requested; only the pool item gets the rounded one, so a later switch
    // to an own timer uses the exact value.
    FInterval = Value;
    if (FTimer != nullptr) FTimer->SetInterval(Value);
    // The pool takes only multiples of its step: the new interval is rounded as at the start.
    if (FIdent != 0)
        if (TZEVTimerItem* item = ZEVApplication->GetTimer(FIdent)) item->SetInterval(PoolInterval(Value));
}

void TZEVTimer::SetGlobal(bool Value) {
    if (Value == FPooled) return;
    FPooled = Value;
    UpdateTimer();
}

void TZEVTimer::Timer(TObject*) {
    if (!OnTimer) return;
    // The handler may delete this timer, so it runs on a copy and nothing of the object is used
    // afterwards. It receives this timer as sender, not the pool.
    TNotifyEvent event = OnTimer;
    event(this);
}

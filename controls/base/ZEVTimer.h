#pragma once
// Many logical timers on one window timer: a pool ticks every MinInterval milliseconds
// and fires each item whose interval the tick count has reached. The library timer
// (TZEVTimer) runs either on the application object's pool, its interval rounded up to
// the pool's 50 ms, or on a window timer of its own.
#include <functional>

#include "controls/base/Zevbase.h"
#include "platform/rtl/Lists.h"
#include "platform/win/WinTypes.h"

class TTimer;
class TZEVTimerPool;

using TZEVTimerInterval = Word;
using TZEVTimerPoolEvent = std::function<void(TObject* Sender, Word Ident, Integer Counter)>;

// One logical timer of a pool; it joins the pool's list when made and leaves it when freed.
class TZEVTimerItem : public TObject {
public:
    // Raises EInvalidOperation without a pool or a list.
    TZEVTimerItem(TZEVTimerPool* Pool, TList* List, Word Ident);
    ~TZEVTimerItem() override;

    Word Ident() const { return FIdent; }
    bool Enabled() const { return FEnabled; }
    // Switching on is refused while CallCount is 0; a change starts counting anew.
    void SetEnabled(bool Value);
    Word Interval() const { return FInterval; }
    // Takes only multiples of the pool's MinInterval (0 counts as MinInterval).
    void SetInterval(Word Value);
    // -1 fires without end; after CallCount firings the item switches itself off.
    Integer CallCount() const { return FCallCount; }
    void SetCallCount(Integer Value);
    Integer Counter() const { return FCounter; }
    // One firing: counts, switches off at CallCount, then tells OnTimer (or the pool's).
    void Timer();

    TNotifyEvent OnTimer;

private:
    friend class TZEVTimerPool;
    TZEVTimerPool* FPool;
    TList* FList;
    Word FIdent;
    Integer FCallCount = -1;
    Integer FCounter = 0;
    bool FEnabled = true;
    Word FInterval = 1000;
    Integer FDivisor = 1;
};

class TZEVTimerPool : public TZEVCustomComponent {
public:
    explicit TZEVTimerPool(TComponent* AOwner);
    TZEVTimerPool(TComponent* AOwner, TZEVTimerInterval MinInterval);
    ~TZEVTimerPool() override;
    const TPropList& PublishedProperties() const override;

    TZEVTimerInterval MinInterval() const { return FMinInterval; }
    // Changes only while the pool is being loaded.
    void SetMinInterval(TZEVTimerInterval Value);

    // The new item's list index. Raises for an identifier already there, and for an
    // interval below MinInterval or not a multiple of it.
    int AddTimer(Word Ident, Word Interval, const TNotifyEvent& Event);
    int AddTimerExt(Word Ident, Word Interval, Integer CallCount, bool Enabled, const TNotifyEvent& Event);
    void RemoveTimer(Word Ident);
    void ClearTimers();
    TZEVTimerItem* GetTimer(Word Ident) const;
    int IndexOf(Word Ident) const;
    int GetCount() const { return FItems.Count(); }
    int GetActiveTimers() const;
    bool HasTimerProc() const { return static_cast<bool>(OnTimer); }
    // Fires the items due at this tick, then counts the tick.
    void HandleTimers();
    // Starts the window timer when Run and an item is enabled; stops it otherwise.
    void UpdateMainTimer(bool Run);

    TZEVTimerPoolEvent OnTimer;

private:
    friend class TZEVTimerItem;
    void WndProc(TMessage& Message);
    TZEVTimerItem* Item(int Index) const { return static_cast<TZEVTimerItem*>(FItems.Items(Index)); }

    TZEVTimerInterval FMinInterval = 1000;
    TList FItems;
    HWND FWindow = nullptr;
    Integer FTick = 0;
    bool FActive = false;
    bool FInTimer = false;
    bool FUpdating = false;
};

class TZEVTimer : public TObject {
public:
    TZEVTimer(Word Interval, const TNotifyEvent& OnTimer, bool Enabled, bool Pooled);
    ~TZEVTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    // The interval as given; a pooled timer runs at it rounded up to the pool's step.
    Word Interval() const { return FInterval; }
    void SetInterval(Word Value);
    bool Global() const { return FPooled; }
    void SetGlobal(bool Value);
    Word Ident() const { return FIdent; }
    // Registers the timer anew; raises EOutOfResources when the pool has no room.
    void UpdateTimer();
    void RemoveTimer();
    void Timer(TObject* Sender);

    TNotifyEvent OnTimer;

private:
    Word PoolInterval(Word Value) const;

    TTimer* FTimer = nullptr;
    Word FIdent = 0;
    bool FPooled;
    bool FEnabled;
    Word FInterval;
};

#pragma once
// Window timers (WM_TIMER on the layer's clock) and the timer component.
#include "platform/rtl/Component.h"
#include "platform/ui/Messages.h"

constexpr UINT USER_TIMER_MINIMUM = 10;
constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

// Starts (or restarts) timer IDEvent of a window; it posts WM_TIMER every Elapse ms
// (at least 10), never more than one waiting at a time. With no window the timer
// belongs to the thread and gets an id of its own, which is answered. 0 on failure.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR IDEvent, UINT Elapse, TIMERPROC TimerFunc);
BOOL KillTimer(HWND hWnd, UINT_PTR IDEvent);

// A component that calls OnTimer every Interval ms while Enabled.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    Cardinal Interval() const { return FInterval; }
    void SetInterval(Cardinal Value);  // 0 stops the timer

    TNotifyEvent OnTimer;

protected:
    virtual void Timer();

private:
    void UpdateTimer();
    void WndProc(TMessage& Msg);

    bool FEnabled = true;
    Cardinal FInterval = 1000;
    HWND FWindowHandle = nullptr;
};

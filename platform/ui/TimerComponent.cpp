/*
 * Calls OnTimer from a timer on the component's own window. The constructor makes the window and
 * starts the timer; later changes go through UpdateTimer, and WM_TIMER returns through WndProc to
 * Timer.
 */
#include "platform/ui/TimerComponent.h"

#include "platform/ui/Application.h"

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
    FWindowHandle = AllocateHWnd([this](TMessage& Msg) { WndProc(Msg); });
    UpdateTimer();
}

TTimer::~TTimer() {
    // Once disabled, UpdateTimer just kills the timer and cannot throw; this has to happen while
    // the window still exists.
    FEnabled = false;
    UpdateTimer();
    DeallocateHWnd(FWindowHandle);
}

void TTimer::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    UpdateTimer();
}

void TTimer::SetInterval(Cardinal Value) {
    if (Value == FInterval) return;
    FInterval = Value;
    UpdateTimer();
}

void TTimer::Timer() {
    if (OnTimer) OnTimer(this);
}

// The timer runs while enabled with an interval; every change starts the period anew.
void TTimer::UpdateTimer() {
    KillTimer(FWindowHandle, 1);
    if (FInterval != 0 && FEnabled && SetTimer(FWindowHandle, 1, FInterval, nullptr) == 0)
        throw EOutOfResources("Not enough timers available");
}

void TTimer::WndProc(TMessage& Msg) {
    if (Msg.Msg == WM_TIMER) {
        try {
            Timer();
        } catch (...) {
            // An exception from OnTimer is handed to Application instead of leaving the window
            // procedure.
            Application->HandleException(this);
        }
        return;
    }
    Msg.Result = DefWindowProc(FWindowHandle, Msg.Msg, Msg.WParam, Msg.LParam);
}

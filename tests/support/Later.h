#pragma once
// Runs an action once from the message loop after a while, or once something has
// happened: a user's answer to a box or dialog that a test has opened and is waiting in.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "platform/ui/TimerComponent.h"

inline void Later(TComponent* Owner, int Ms, std::function<void()> Action) {
    auto* t = new TTimer(Owner);
    t->SetInterval(static_cast<Cardinal>(Ms));
    t->OnTimer = [t, Action](TObject*) {
        t->SetEnabled(false);
        Action();
    };
}

// Runs Action once from the message loop as soon as Ready holds, looked at on every turn
// of a 1 ms timer: waiting for what the program does in that loop (requests it sends and
// handles there) rather than for a span of time. After Turns turns without it the wait
// fails and Action runs anyway, so that a modal window it closes does not hang the test.
inline void WhenReady(TComponent* Owner, std::function<bool()> Ready, std::function<void()> Action,
                      int Turns = 100000) {
    auto* t = new TTimer(Owner);
    t->SetInterval(1);
    auto left = std::make_shared<int>(Turns);
    t->OnTimer = [t, Ready, Action, left](TObject*) {
        const bool ready = Ready();
        if (!ready && --*left > 0) return;
        t->SetEnabled(false);
        if (!ready) ADD_FAILURE() << "what the test waited for did not happen";
        Action();
    };
}

#pragma once
// Runs an action once from the message loop after a while: a user's answer to a box or
// dialog that a test has opened and is waiting in.
#include <functional>

#include "platform/ui/TimerComponent.h"

inline void Later(TComponent* Owner, int Ms, std::function<void()> Action) {
    auto* t = new TTimer(Owner);
    t->SetInterval(static_cast<Cardinal>(Ms));
    t->OnTimer = [t, Action](TObject*) {
        t->SetEnabled(false);
        Action();
    };
}

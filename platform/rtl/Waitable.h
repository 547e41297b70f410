#pragma once
// Objects a thread can wait for through WaitForSingleObject/WaitForMultipleObjects.
// Every state change happens under one process-wide lock and wakes every waiter, who
// then looks again; that keeps waits on several objects simple and exact.
#include <mutex>
#include <thread>

#include "platform/rtl/Handles.h"

class TWaitableObject : public THandleObject {
public:
    // Both are called with WaitLock() held.
    virtual bool IsSignalled(std::thread::id Waiter) const = 0;
    // Takes what a satisfied wait takes: an auto-reset event resets, a mutex is owned.
    virtual void Acquire(std::thread::id) {}
};

std::mutex& WaitLock();
// Wakes every waiter; call after changing a state under WaitLock() (and after
// releasing it).
void NotifyWaiters();

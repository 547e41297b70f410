#pragma once
// The seam between worker threads and the user-interface thread. Workers queue calls
// for the main thread; the message loop runs them on each pass (RunMainThreadQueue)
// and is woken through the wake hook when it sleeps. Waits on the main thread keep
// the user interface alive by calling PumpMessagesOnce, which the message loop
// replaces with one pass of itself.
#include <atomic>
#include <functional>

#include "platform/rtl/Types.h"

// True on the user-interface thread: the thread that started the program, unless
// MakeCurrentThreadMain moved the role.
bool IsMainThread();
void MakeCurrentThreadMain();

// Queues a call for the main thread (from any thread) and wakes the loop.
void QueueOnMainThread(std::function<void()> Call);
// Runs, on the main thread, the calls queued so far, in order; returns how many ran.
// A call that raises stops the run; the calls after it stay queued.
int RunMainThreadQueue();
// Set while calls are queued, before the wake hook is called: a loop asks it at every
// look for messages before it runs the queue.
const std::atomic<bool>& MainThreadCallsQueued();
// Waits up to RealMs milliseconds of real time for a call to be queued; true when
// one is waiting. Used by idle loops and tests.
bool WaitForMainThreadWork(DWORD RealMs);
// Wakes a WaitForMainThreadWork (and the wake hook) without queueing anything.
void WakeMainThread();

// One pass of the message loop: the installed hook or, without one, the queued calls.
void PumpMessagesOnce();
// Installs the pass (null restores the default).
void SetMessagePumpHook(std::function<void()> Hook);
// Installs what wakes a message loop sleeping in a wait; called after each queueing.
void SetMainThreadWakeHook(std::function<void()> Hook);

// Called on the main thread before it blocks without serving the loop (a sleep, a wait
// on a socket): the installed hook sends the display what was drawn, so that it shows
// while the thread waits.
void BeforeMainThreadBlocks();
void SetMainThreadBlockHook(std::function<void()> Hook);

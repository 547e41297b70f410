#include "platform/win/MainThreadLink.h"

#include "platform/rtl/MainThread.h"
#include "platform/win/Backend.h"
#include "platform/win/MessageQueue.h"

void LinkMainThreadToMessageLoop(void (*PumpOnce)()) {
    static const bool linked = [PumpOnce] {
        const DWORD mainThread = GetCurrentThreadId();
        // Each retrieval of the main thread's loop runs the calls queued for it.
        SetExternalWorkHook([] { return IsMainThread() && RunMainThreadQueue() > 0; }, &MainThreadCallsQueued());
        // Queueing wakes the loop when it sleeps in GetMessage or WaitMessage.
        SetMainThreadWakeHook([mainThread] { WakeThread(mainThread); });
        // A wait on the main thread runs one pass of the loop at a time.
        SetMessagePumpHook(PumpOnce);
        // A wait that does not serve the loop first sends what was drawn.
        SetMainThreadBlockHook([] {
            if (TDisplayBackend* b = DisplayBackend()) b->Flush();
        });
        return true;
    }();
    (void)linked;
}

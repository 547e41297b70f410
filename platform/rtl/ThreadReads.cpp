/*
 * Measures a thread's reads as a difference of two counts; Begin stores the base before the thread
 * number that SoFar tests first.
 */
#include "platform/rtl/ThreadReads.h"

#include <algorithm>

#include "platform/rtl/WorkBeside.h"

void TThreadReads::Begin() {
    const int thread = ThisThreadNumber();
    FBefore = ThreadBytesRead(thread);
    FThread = thread;
}

Int64 TThreadReads::SoFar() {
    const int thread = FThread;
    if (thread == 0) return FTold;
    const Int64 now = ThreadBytesRead(thread);
    if (now >= 0) FTold = std::max(FTold, now - FBefore);
    return FTold;
}

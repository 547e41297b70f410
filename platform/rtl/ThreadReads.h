#pragma once
// How far a thread's work that reads its own data has come, asked by another thread while
// it runs: the bytes the working thread has read through the system since its work began,
// as the system tells them (WorkBeside.h).
#include <atomic>

#include "platform/rtl/Types.h"

class TThreadReads {
public:
    // On the working thread, as its work begins.
    void Begin();
    // On the asking thread (one only): the bytes read since Begin, 0 before it. Never
    // fewer than it answered before: once the working thread has ended, the system no
    // longer tells its reads, and the count last told stands.
    Int64 SoFar();

private:
    std::atomic<Int64> FBefore{0};
    std::atomic<int> FThread{0};
    Int64 FTold = 0;
};

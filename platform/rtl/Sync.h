#pragma once
// Synchronisation objects: re-entrant critical sections, events, mutexes (named ones
// tell a second copy of the program that the first runs), waits with time-outs, and
// interlocked counters.
#include "platform/rtl/Handles.h"
#include "platform/rtl/Types.h"

using LONG = std::int32_t;

inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_ABANDONED = 0x80;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
inline constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

// A lock the owning thread may enter again; each Enter needs its Leave.
struct CRITICAL_SECTION {
    void* Lock = nullptr;
};
void InitializeCriticalSection(CRITICAL_SECTION* Section);
void EnterCriticalSection(CRITICAL_SECTION* Section);
BOOL TryEnterCriticalSection(CRITICAL_SECTION* Section);
void LeaveCriticalSection(CRITICAL_SECTION* Section);
void DeleteCriticalSection(CRITICAL_SECTION* Section);

// Events: manual-reset ones stay signalled until reset; auto-reset ones let exactly one
// wait through and reset. Returns 0 on failure (last error set). Names are not shared.
HANDLE CreateEvent(void* Security, BOOL ManualReset, BOOL InitialState, const char* Name);
BOOL SetEvent(HANDLE Event);
BOOL ResetEvent(HANDLE Event);

// A mutex owned by one thread at a time (re-entrant for its owner). A named one is
// one object for the whole user session: creating an existing name returns a new
// handle to it with the last error ERROR_ALREADY_EXISTS, also when another process
// holds it. Returns 0 on failure.
HANDLE CreateMutex(void* Security, BOOL InitialOwner, const char* Name);
BOOL ReleaseMutex(HANDLE Mutex);

// Waits until the object (one, or any/all of several) is signalled or Milliseconds
// have passed on the layer's clock. Returns WAIT_OBJECT_0 + index, WAIT_TIMEOUT, or
// WAIT_FAILED with the last error set. Under a test clock a wait on the main thread
// moves the clock on as Sleep does, while other threads wait for the test to move it.
DWORD WaitForSingleObject(HANDLE Handle, DWORD Milliseconds);
DWORD WaitForMultipleObjects(DWORD Count, const HANDLE* Handles, BOOL WaitAll, DWORD Milliseconds);

LONG InterlockedIncrement(volatile LONG* Addend);
LONG InterlockedDecrement(volatile LONG* Addend);
LONG InterlockedExchange(volatile LONG* Target, LONG Value);

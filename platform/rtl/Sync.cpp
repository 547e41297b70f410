/*
 * Keeps the state of events and mutexes as plain fields guarded by one process-wide lock,
 * WaitLock(), with one condition variable shared by the waits. A wait looks up its handles, then
 * tests and takes the objects in TrySatisfy under that lock, sleeping between tries. SetEvent and
 * ReleaseMutex change the state under the same lock and then wake the waiters, which test again.
 * Named mutexes add a map for this process and a locked file for others. Critical sections and
 * interlocked counters use neither the lock nor the condition variable.
 */
#include "platform/rtl/Sync.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/rtl/Clock.h"
#include "platform/rtl/FileLocks.h"
#include "platform/rtl/LastError.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/Waitable.h"

namespace {
// Allocated once and not destroyed, so a thread still waiting while statics are torn down at exit
// does not lose it.
std::condition_variable& WaitChanged() {
    static auto* cv = new std::condition_variable;
    return *cv;
}
}  // namespace

// Also guards the map of named mutexes. It is not recursive: code that holds it must not call
// SetEvent, ReleaseMutex or a wait.
std::mutex& WaitLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

// Wakes all, because waiters on different objects share the condition variable and a single
// wake-up could go to one whose object did not change.
void NotifyWaiters() { WaitChanged().notify_all(); }

// ---- critical sections ----

void InitializeCriticalSection(CRITICAL_SECTION* Section) { Section->Lock = new std::recursive_mutex; }

void EnterCriticalSection(CRITICAL_SECTION* Section) { static_cast<std::recursive_mutex*>(Section->Lock)->lock(); }

BOOL TryEnterCriticalSection(CRITICAL_SECTION* Section) {
    return static_cast<std::recursive_mutex*>(Section->Lock)->try_lock() ? 1 : 0;
}

// Must run on the thread that entered, once per successful enter: two enters need two leaves
// before another thread gets in.
void LeaveCriticalSection(CRITICAL_SECTION* Section) { static_cast<std::recursive_mutex*>(Section->Lock)->unlock(); }

// No thread may still hold the section. It must be initialized again before further use, as the
// functions above do not test Lock for null.
void DeleteCriticalSection(CRITICAL_SECTION* Section) {
    delete static_cast<std::recursive_mutex*>(Section->Lock);
    Section->Lock = nullptr;
}

// ---- events ----

namespace {
class TEvent : public TWaitableObject {
public:
    TEvent(bool manual, bool initial) : FManual(manual), FSignalled(initial) {}
    bool IsSignalled(std::thread::id) const override { return FSignalled; }
    // Runs under WaitLock() straight after the test, so of two threads woken by one SetEvent the
    // first clears the flag and the second goes on waiting. Being a flag and not a count, two sets
    // before a wait let only one through.
    void Acquire(std::thread::id) override {
        if (!FManual) FSignalled = false;
    }
    void Set(bool on) { FSignalled = on; }

private:
    bool FManual;
    bool FSignalled;
};

BOOL ChangeEvent(HANDLE Event, bool on) {
    auto event = FindHandleOf<TEvent>(Event);
    if (!event) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    {
        // Changing the flag under the lock means a waiter cannot miss it between its test and its
        // sleep.
        std::lock_guard<std::mutex> guard(WaitLock());
        event->Set(on);
    }
    // A reset cannot satisfy a wait, so it wakes nobody.
    if (on) NotifyWaiters();
    return 1;
}
}  // namespace

HANDLE CreateEvent(void*, BOOL ManualReset, BOOL InitialState, const char*) {
    if (ObjectCreationFails()) return 0;
    SetLastError(ERROR_SUCCESS);
    return AddHandle(std::make_shared<TEvent>(ManualReset != 0, InitialState != 0));
}

BOOL SetEvent(HANDLE Event) { return ChangeEvent(Event, true); }

BOOL ResetEvent(HANDLE Event) { return ChangeEvent(Event, false); }

// ---- mutexes ----

namespace {
// The part of a mutex that every handle to it shares. A named one also holds a shared
// lock on a file named for it, so another process creating the name sees it exists.
class TMutexCore {
public:
    // Runs when the last TMutex sharing this core goes. The exclusive lock can be had only when no
    // other process still holds its shared one.
    ~TMutexCore() {
        if (FFile < 0) return;
        // The last holder anywhere removes the file, so none are left behind.
        if (TryFileLock(FFile, LOCK_EX) == TFileLock::Taken) unlink(FPath.c_str());
        close(FFile);
    }
    // Meaningful only while Count is above 0; Count is how many times the owner has taken the
    // mutex.
    std::thread::id Owner;
    int Count = 0;
    // Stays -1 for an unnamed mutex and when the file could not be used.
    int FFile = -1;
    std::string FPath;
};

// Each CreateMutex makes its own TMutex, but those for one name share a core, so a mutex taken
// through one handle can be released through another.
class TMutex : public TWaitableObject {
public:
    explicit TMutex(std::shared_ptr<TMutexCore> core) : FCore(std::move(core)) {}
    bool IsSignalled(std::thread::id waiter) const override {
        return FCore->Count == 0 || FCore->Owner == waiter;
    }
    void Acquire(std::thread::id waiter) override {
        FCore->Owner = waiter;
        ++FCore->Count;
    }
    TMutexCore& Core() { return *FCore; }

private:
    std::shared_ptr<TMutexCore> FCore;
};

// Weak pointers, so the map does not keep a mutex alive. An entry whose core is gone locks to null
// and CreateMutex fills it again.
std::map<std::string, std::weak_ptr<TMutexCore>>& NamedMutexes() {
    static auto* names = new std::map<std::string, std::weak_ptr<TMutexCore>>;
    return *names;
}

// The file that stands for a named mutex across processes of this user.
std::string MutexFileName(const std::string& name) {
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    std::string path = (dir != nullptr && *dir != '\0') ? dir : "/tmp";
    path += "/kvr-mutex-" + std::to_string(getuid()) + "-";
    static const char hex[] = "0123456789abcdef";
    // Other bytes become % and two hex digits: "My App" gives "My%20App", and a slash gives "%2f",
    // so the name stays one path component. As % is escaped too, different names cannot share a
    // file.
    for (unsigned char c : name) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_') {
            path += static_cast<char>(c);
        } else {
            path += '%';
            path += hex[c >> 4];
            path += hex[c & 15];
        }
    }
    return path;
}

// Opens the name's file with a shared lock; reports whether another process held it.
// Where the file cannot be opened or its lock fails, the mutex is this process's alone.
int OpenMutexFile(const std::string& path, bool& existed) {
    // Close-on-exec matters because a started program would otherwise inherit the descriptor and
    // keep the lock after this process ends.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    // An exclusive try fails while any other process holds the file shared, which is how an
    // earlier creator is noticed.
    const TFileLock lock = TryFileLock(fd, LOCK_EX);
    if (lock == TFileLock::Failed) {
        close(fd);
        return -1;
    }
    existed = lock == TFileLock::Held;
    // Held shared from here on, so that the next copy finds it held.
    if (lock != TFileLock::Unkept && flock(fd, LOCK_SH) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}
}  // namespace

HANDLE CreateMutex(void*, BOOL InitialOwner, const char* Name) {
    if (ObjectCreationFails()) return 0;
    std::shared_ptr<TMutexCore> core;
    bool existed = false;
    if (Name != nullptr && *Name != '\0') {
        // Held over lookup and creation, so two threads creating the same name get one core.
        std::lock_guard<std::mutex> guard(WaitLock());
        auto& names = NamedMutexes();
        core = names[Name].lock();
        if (core) {
            existed = true;
        } else {
            core = std::make_shared<TMutexCore>();
            core->FPath = MutexFileName(Name);
            core->FFile = OpenMutexFile(core->FPath, existed);
            names[Name] = core;
        }
    } else {
        core = std::make_shared<TMutexCore>();
    }
    auto mutex = std::make_shared<TMutex>(core);
    // Ownership is given only for a new mutex; a caller that finds it existing must wait for it.
    if (InitialOwner && !existed) {
        std::lock_guard<std::mutex> guard(WaitLock());
        mutex->Acquire(std::this_thread::get_id());
    }
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return AddHandle(std::move(mutex));
}

BOOL ReleaseMutex(HANDLE Mutex) {
    auto mutex = FindHandleOf<TMutex>(Mutex);
    if (!mutex) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    {
        std::lock_guard<std::mutex> guard(WaitLock());
        TMutexCore& core = mutex->Core();
        // Only the owning thread may release, and not more often than it took the mutex.
        if (core.Count == 0 || core.Owner != std::this_thread::get_id()) {
            SetLastError(ERROR_NOT_OWNER);
            return 0;
        }
        // After two takes Count is 2, so the first release leaves 1 and the owner keeps it; the
        // second clears Owner to an id no running thread has.
        if (--core.Count == 0) core.Owner = std::thread::id();
    }
    NotifyWaiters();
    return 1;
}

// ---- waits ----

namespace {
bool OnRealClock() { return dynamic_cast<RealClock*>(&Clock()) != nullptr; }

// Takes the objects when the wait is satisfied; returns the wait's result or
// WAIT_TIMEOUT when it is not (yet). Called with WaitLock() held.
DWORD TrySatisfy(const std::vector<std::shared_ptr<TWaitableObject>>& objects, bool all) {
    const std::thread::id self = std::this_thread::get_id();
    // All are tested before any is taken, so a failed try leaves nothing half acquired.
    if (all) {
        for (const auto& o : objects)
            if (!o->IsSignalled(self)) return WAIT_TIMEOUT;
        for (const auto& o : objects) o->Acquire(self);
        return WAIT_OBJECT_0;
    }
    // The lowest signalled index wins and only that object is taken. Indexes end at 63, so a
    // result cannot be mistaken for WAIT_TIMEOUT, 258.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]->IsSignalled(self)) {
            objects[i]->Acquire(self);
            return WAIT_OBJECT_0 + static_cast<DWORD>(i);
        }
    }
    return WAIT_TIMEOUT;
}
}  // namespace

DWORD WaitForMultipleObjects(DWORD Count, const HANDLE* Handles, BOOL WaitAll, DWORD Milliseconds) {
    if (Count == 0 || Count > MAXIMUM_WAIT_OBJECTS || Handles == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // The shared pointers keep the objects alive for the length of the wait.
    std::vector<std::shared_ptr<TWaitableObject>> objects;
    for (DWORD i = 0; i < Count; ++i) {
        auto object = FindHandleOf<TWaitableObject>(Handles[i]);
        if (!object) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        objects.push_back(std::move(object));
    }

    const bool all = WaitAll != 0;
    std::unique_lock<std::mutex> lock(WaitLock());
    DWORD result = TrySatisfy(objects, all);
    // A time-out of 0 is a plain poll and does not sleep.
    if (result != WAIT_TIMEOUT || Milliseconds == 0) return result;

    if (Milliseconds == INFINITE) {
        while ((result = TrySatisfy(objects, all)) == WAIT_TIMEOUT) WaitChanged().wait(lock);
        return result;
    }

    if (OnRealClock()) {
        // Fixed once, so wake-ups meant for other objects do not lengthen the wait.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(Milliseconds);
        while ((result = TrySatisfy(objects, all)) == WAIT_TIMEOUT) {
            // The state may have changed while the lock was being regained, so a time-out still
            // gets one last try.
            if (WaitChanged().wait_until(lock, deadline) == std::cv_status::timeout)
                return TrySatisfy(objects, all);
        }
        return result;
    }

    // A test clock: the time-out is counted on it. The main thread moves it on in
    // small steps, giving other threads a real moment to signal before each step.
    const std::uint64_t deadline = Clock().Milliseconds() + Milliseconds;
    const bool main = IsMainThread();
    for (;;) {
        // A real pause that releases the lock, letting other threads signal.
        WaitChanged().wait_for(lock, std::chrono::milliseconds(main ? 1 : 2));
        if ((result = TrySatisfy(objects, all)) != WAIT_TIMEOUT) return result;
        std::uint64_t now = Clock().Milliseconds();
        // Checked after the objects, so a signal that arrives by the deadline beats the time-out.
        if (now >= deadline) return WAIT_TIMEOUT;
        if (main) {
            // Released while the clock moves, so other threads can signal meanwhile. With 25 ms
            // left, the sleeps asked for are 10, 10 and 5 if each moves the clock by that much.
            lock.unlock();
            Clock().Sleep(static_cast<std::uint32_t>(std::min<std::uint64_t>(deadline - now, 10)));
            lock.lock();
        }
    }
}

DWORD WaitForSingleObject(HANDLE Handle, DWORD Milliseconds) {
    return WaitForMultipleObjects(1, &Handle, 0, Milliseconds);
}

// ---- interlocked counters ----

LONG InterlockedIncrement(volatile LONG* Addend) { return __atomic_add_fetch(Addend, 1, __ATOMIC_SEQ_CST); }

// Returns the new value, so when several threads count down to 0 exactly one of them sees 0.
LONG InterlockedDecrement(volatile LONG* Addend) { return __atomic_sub_fetch(Addend, 1, __ATOMIC_SEQ_CST); }

// Unlike the two above, returns the value held before.
LONG InterlockedExchange(volatile LONG* Target, LONG Value) {
    return __atomic_exchange_n(Target, Value, __ATOMIC_SEQ_CST);
}

/*
 * Maps handle numbers to shared objects in one table that a mutex guards. AddHandle stores a
 * reference under a fresh number, FindHandle hands out a further reference, and CloseHandle takes
 * the entry out before it closes the object. The same lock guards the counter of creations that
 * are to fail on purpose.
 */
#include "platform/rtl/Handles.h"

#include <mutex>
#include <unordered_map>

#include "platform/rtl/LastError.h"

namespace {
struct HandleTable {
    std::mutex Lock;
    std::unordered_map<HANDLE, std::shared_ptr<THandleObject>> Objects;
    HANDLE Next = 1;
    int FailuresPending = 0;
};

HandleTable& Table() {
    static HandleTable* table = new HandleTable;  // outlives every static that closes handles
    return *table;
}
}  // namespace

HANDLE AddHandle(std::shared_ptr<THandleObject> Object) {
    HandleTable& t = Table();
    std::lock_guard<std::mutex> guard(t.Lock);
    // Handles are not reused soon, so a stale handle does not reach a new object.
    while (t.Objects.count(t.Next) != 0) ++t.Next;
    HANDLE h = t.Next++;
    t.Objects.emplace(h, std::move(Object));
    return h;
}

std::shared_ptr<THandleObject> FindHandle(HANDLE Handle) {
    HandleTable& t = Table();
    std::lock_guard<std::mutex> guard(t.Lock);
    auto it = t.Objects.find(Handle);
    return it == t.Objects.end() ? nullptr : it->second;
}

BOOL CloseHandle(HANDLE Handle) {
    // Declared outside the locked block so that Close, and the destructor if this is the last
    // reference, run with the table unlocked. The mutex is not recursive, so an object that used
    // the table while closing would otherwise block itself.
    std::shared_ptr<THandleObject> object;
    {
        HandleTable& t = Table();
        std::lock_guard<std::mutex> guard(t.Lock);
        auto it = t.Objects.find(Handle);
        if (it != t.Objects.end()) {
            object = std::move(it->second);
            t.Objects.erase(it);
        }
    }
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    object->Close();
    return 1;
}

void FailNextObjectCreations(int Count) {
    HandleTable& t = Table();
    std::lock_guard<std::mutex> guard(t.Lock);
    // A negative count becomes 0, because ObjectCreationFails stops only at exactly 0 and would
    // count down from -1 without reaching it.
    t.FailuresPending = Count < 0 ? 0 : Count;
}

bool ObjectCreationFails() {
    HandleTable& t = Table();
    std::lock_guard<std::mutex> guard(t.Lock);
    if (t.FailuresPending == 0) return false;
    --t.FailuresPending;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return true;
}

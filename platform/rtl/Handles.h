#pragma once
// One table for every kernel-like object the program holds by handle: devices,
// sockets, events, mutexes and threads. A valid handle is 1 or more, never a raw file
// descriptor; INVALID_HANDLE_VALUE is -1; CloseHandle closes any of them.
#include <cstdint>
#include <memory>

#include "platform/rtl/Types.h"

using HANDLE = std::intptr_t;
inline constexpr HANDLE INVALID_HANDLE_VALUE = -1;

// An object reachable through a handle. The table holds one reference per handle;
// a call that is using the object keeps it alive through its own reference.
class THandleObject {
public:
    THandleObject() = default;
    THandleObject(const THandleObject&) = delete;
    THandleObject& operator=(const THandleObject&) = delete;
    virtual ~THandleObject() = default;

    // Called once by CloseHandle, after the handle left the table: ends pending work
    // so that callers still holding the object see it closed.
    virtual void Close() {}
};

// Enters an object in the table and returns its new handle.
HANDLE AddHandle(std::shared_ptr<THandleObject> Object);
// The object behind a handle, or null when the handle is not open.
std::shared_ptr<THandleObject> FindHandle(HANDLE Handle);
template <typename T>
std::shared_ptr<T> FindHandleOf(HANDLE Handle) {
    return std::dynamic_pointer_cast<T>(FindHandle(Handle));
}

// Closes any handle; FALSE with ERROR_INVALID_HANDLE when it is not open.
BOOL CloseHandle(HANDLE Handle);

// Makes the next Count creations of events, mutexes and threads fail as if the
// system were out of resources, so the callers' failure roads can be tested.
void FailNextObjectCreations(int Count);
// Consumes one pending failure; true when this creation is to fail (the last error is
// then ERROR_NOT_ENOUGH_MEMORY).
bool ObjectCreationFails();

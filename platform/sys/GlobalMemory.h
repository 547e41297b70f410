#pragma once
// Blocks of global memory: what the clipboard, drag and drop and the stream over memory
// hand from one side to another. A block is reached through its handle and locked to get
// at its bytes. A handle is a number looked up in a table, never the block's address, so
// a freed or made-up handle is merely invalid; this holds for fixed blocks too, which are
// reached through GlobalLock like movable ones. Blocks may be used from any thread.
#include <cstddef>

#include "platform/rtl/Types.h"

using HGLOBAL = void*;
using SIZE_T = std::size_t;

enum : unsigned {
    GMEM_FIXED = 0x0000, GMEM_MOVEABLE = 0x0002, GMEM_ZEROINIT = 0x0040, GMEM_SHARE = 0x2000,
    GMEM_DDESHARE = 0x2000, GHND = GMEM_MOVEABLE | GMEM_ZEROINIT, GPTR = GMEM_FIXED | GMEM_ZEROINIT,
    GMEM_LOCKCOUNT = 0x00FF, GMEM_INVALID_HANDLE = 0x8000,
};

// A new block of Bytes bytes (zeroed with GMEM_ZEROINIT); null with
// ERROR_NOT_ENOUGH_MEMORY when it cannot be had.
HGLOBAL GlobalAlloc(unsigned Flags, SIZE_T Bytes);
// The block's bytes, counting one more lock; null for an invalid handle or an empty block.
void* GlobalLock(HGLOBAL Block);
// Drops a lock: TRUE while locks remain; FALSE with ERROR_SUCCESS when the last went,
// with ERROR_NOT_LOCKED when there was none.
BOOL GlobalUnlock(HGLOBAL Block);
// The block's size; 0 for an invalid handle.
SIZE_T GlobalSize(HGLOBAL Block);
// A new size (the new part zeroed with GMEM_ZEROINIT); the same handle, or null when the
// block is locked or the memory cannot be had (the block stays as it was).
HGLOBAL GlobalReAlloc(HGLOBAL Block, SIZE_T Bytes, unsigned Flags);
// The block's lock count (GMEM_LOCKCOUNT bits); GMEM_INVALID_HANDLE for a handle that is
// not a block.
unsigned GlobalFlags(HGLOBAL Block);
// Null when the block was freed; the handle itself when it is not a block.
HGLOBAL GlobalFree(HGLOBAL Block);

inline constexpr DWORD ERROR_NOT_LOCKED = 158;

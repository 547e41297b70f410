/*
 * Keeps memory blocks in a table under handles, which are plain numbers and not the addresses of
 * the bytes. A caller turns a handle into a pointer with GlobalLock and ends that use with
 * GlobalUnlock; while a lock is held, GlobalReAlloc refuses the block. Each entry point takes the
 * table's one mutex, which guards the entries and their lock counts but not a caller's use of the
 * bytes. An unknown handle fails through Find, which sets ERROR_INVALID_HANDLE.
 */
#include "platform/sys/GlobalMemory.h"

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>

#include "platform/rtl/LastError.h"

namespace {

struct TBlock {
    std::unique_ptr<Byte[]> Data;
    SIZE_T Size = 0;
    int Locks = 0;
};

struct TBlockTable {
    std::mutex Lock;
    std::map<std::uintptr_t, TBlock> Blocks;
    std::uintptr_t Next = 0x1000;
};

TBlockTable& Table() {
    static TBlockTable table;
    return table;
}

// Called with the table's lock held. The pointer lasts until its entry is erased, since map
// entries stay put while others come and go.
TBlock* Find(TBlockTable& table, HGLOBAL handle) {
    auto it = table.Blocks.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it != table.Blocks.end()) return &it->second;
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

// A buffer of Bytes, zeroed or not; null when the memory cannot be had.
std::unique_ptr<Byte[]> Allocate(SIZE_T bytes, bool zero) {
    if (bytes == 0) return nullptr;
    Byte* p = zero ? new (std::nothrow) Byte[bytes]() : new (std::nothrow) Byte[bytes];
    return std::unique_ptr<Byte[]>(p);
}

} // namespace

HGLOBAL GlobalAlloc(unsigned Flags, SIZE_T Bytes) {
    TBlock block;
    block.Data = Allocate(Bytes, (Flags & GMEM_ZEROINIT) != 0);
    if (Bytes != 0 && !block.Data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    block.Size = Bytes;
    TBlockTable& table = Table();
    std::lock_guard<std::mutex> guard(table.Lock);
    std::uintptr_t handle = table.Next;
    // A freed number is not put back for use, so a stale handle finds no entry rather than a newer
    // block.
    table.Next += 8;
    table.Blocks.emplace(handle, std::move(block));
    return reinterpret_cast<HGLOBAL>(handle);
}

void* GlobalLock(HGLOBAL Block) {
    TBlockTable& table = Table();
    std::lock_guard<std::mutex> guard(table.Lock);
    TBlock* b = Find(table, Block);
    // A block of zero bytes has a handle but no data: it answers null with its lock count and the
    // last error unchanged.
    if (b == nullptr || !b->Data) return nullptr;
    ++b->Locks;
    return b->Data.get();
}

BOOL GlobalUnlock(HGLOBAL Block) {
    TBlockTable& table = Table();
    std::lock_guard<std::mutex> guard(table.Lock);
    TBlock* b = Find(table, Block);
    if (b == nullptr) return 0;
    if (b->Locks == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return 0;
    }
    if (--b->Locks > 0) return 1;
    // Zero is the answer both for the last unlock and for a failure; the last error tells them
    // apart. After two locks the first unlock answers 1, the second 0 with ERROR_SUCCESS.
    SetLastError(ERROR_SUCCESS);
    return 0;
}

SIZE_T GlobalSize(HGLOBAL Block) {
    TBlockTable& table = Table();
    std::lock_guard<std::mutex> guard(table.Lock);
    TBlock* b = Find(table, Block);
    return b != nullptr ? b->Size : 0;
}

HGLOBAL GlobalReAlloc(HGLOBAL Block, SIZE_T Bytes, unsigned Flags) {
    TBlockTable& table = Table();
    std::lock_guard<std::mutex> guard(table.Lock);
    TBlock* b = Find(table, Block);
    if (b == nullptr) return nullptr;
    // A locked block's bytes stay where its holder sees them: it cannot change size.
    if (b->Locks > 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // The old bytes are let go only once the new buffer is had and filled, so a failed allocation
    // leaves the block as it was.
    std::unique_ptr<Byte[]> data = Allocate(Bytes, (Flags & GMEM_ZEROINIT) != 0);
    if (Bytes != 0 && !data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (data && b->Data) std::memcpy(data.get(), b->Data.get(), std::min(Bytes, b->Size));
    b->Data = std::move(data);
    b->Size = Bytes;
    return Block;
}

unsigned GlobalFlags(HGLOBAL Block) {
    TBlockTable& table = Table();
    std::lock_guard<std::mutex> guard(table.Lock);
    TBlock* b = Find(table, Block);
    // The count stops at 255, so a block locked 300 times answers 255.
    return b == nullptr ? unsigned{GMEM_INVALID_HANDLE} : static_cast<unsigned>(std::min(b->Locks, 0xFF));
}

HGLOBAL GlobalFree(HGLOBAL Block) {
    TBlockTable& table = Table();
    std::lock_guard<std::mutex> guard(table.Lock);
    // A failure answers the handle itself, success null.
    if (Find(table, Block) == nullptr) return Block;
    table.Blocks.erase(reinterpret_cast<std::uintptr_t>(Block));
    return nullptr;
}

/*
 * Takes global memory blocks through allocating, locking, resizing and freeing by handle. Bytes
 * are reached through a lock, and the lock count decides whether a resize is allowed. Several
 * results are ambiguous alone, so the tests read the last error right after the call.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/rtl/LastError.h"
#include "platform/sys/GlobalMemory.h"

namespace {

TEST(GlobalMemory, AMovableSharedZeroedBlockLocksToItsBytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 16u);
    auto* bytes = static_cast<Byte*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(bytes[i], 0) << i;
    std::memcpy(bytes, "text", 5);
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 1u);
    // False here means that the last lock is gone, not failure; ERROR_SUCCESS tells the two apart.
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);

    // The bytes stay with the block between locks.
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(block)), "text");
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemory, LocksNestAndALockedBlockKeepsItsSize) {
    HGLOBAL block = GlobalAlloc(GHND, 4);
    void* first = GlobalLock(block);
    EXPECT_EQ(GlobalLock(block), first);
    // Two locks are held, so pointers are in use and a resize that might move the bytes is
    // refused.
    EXPECT_EQ(GlobalReAlloc(block, 64, 0), nullptr);
    EXPECT_EQ(GlobalSize(block), 4u);
    EXPECT_TRUE(GlobalUnlock(block));   // one lock left
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_FALSE(GlobalUnlock(block));  // none left to drop
    EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);

    ASSERT_EQ(GlobalReAlloc(block, 64, GMEM_ZEROINIT), block);
    EXPECT_EQ(GlobalSize(block), 64u);
    GlobalFree(block);
}

TEST(GlobalMemory, AFreedOrMadeUpHandleIsInvalidEverywhere) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
    ASSERT_EQ(GlobalFree(block), nullptr);
    HGLOBAL madeUp = reinterpret_cast<HGLOBAL>(std::uintptr_t{0x7777});
    for (HGLOBAL h : {block, madeUp, HGLOBAL{nullptr}}) {
        EXPECT_EQ(GlobalLock(h), nullptr);
        EXPECT_EQ(GlobalSize(h), 0u);
        EXPECT_EQ(GlobalFlags(h), unsigned{GMEM_INVALID_HANDLE});
        // GlobalFree hands back the handle on failure and null on success.
        EXPECT_EQ(GlobalFree(h), h);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
}

TEST(GlobalMemory, AnEmptyBlockIsABlockWithoutBytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(block, nullptr);
    // Null because there are no bytes, not because the handle is bad: the flags stay 0 rather than
    // GMEM_INVALID_HANDLE, and no lock is counted.
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalFlags(block), 0u);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

}  // namespace

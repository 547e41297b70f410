/*
 * Checks that bulk blocks arrive zeroed and aligned, have one owner at a time, and refuse
 * impossible sizes. It also tests the huge page mapping call directly, where the caller has to
 * unmap the memory itself.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <sys/mman.h>
#include <utility>

#include "platform/sys/BulkMemory.h"

namespace {

TEST(BulkMemory, SmallAndLargeBlocksComeZeroedAlignedAndWritable) {
    for (const std::size_t bytes : {std::size_t{1}, std::size_t{4096}, std::size_t{3} << 20, (std::size_t{5} << 20) + 7}) {
        TBulkBlock block(bytes);
        ASSERT_NE(block.Data(), nullptr) << bytes;
        EXPECT_EQ(block.Size(), bytes);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.Data()) % alignof(std::max_align_t), 0u) << bytes;
        std::size_t nonzero = 0;
        // Samples every 997th byte to stay quick on large blocks; the last byte can fall between
        // samples, so it is checked separately.
        for (std::size_t i = 0; i < bytes; i += 997) nonzero += block.Data()[i] != 0;
        EXPECT_EQ(nonzero, 0u) << bytes;
        EXPECT_EQ(block.Data()[bytes - 1], 0) << bytes;
        block.Data()[0] = 1;
        block.Data()[bytes - 1] = 2;
        EXPECT_EQ(block.Data()[bytes - 1], 2);
    }
    EXPECT_EQ(TBulkBlock(0).Data(), nullptr);
}

TEST(BulkMemory, HugePageMemoryStartsOnABoundaryAndCoversWholePages) {
    const std::size_t bytes = (std::size_t{3} << 20) + 1;  // two whole huge pages
    auto* p = static_cast<Byte*>(MapOnHugePages(bytes));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % HugePageBytes, 0u);
    EXPECT_EQ(p[0], 0);
    p[2 * HugePageBytes - 1] = 7;  // the last byte of the rounded span is there
    EXPECT_EQ(p[2 * HugePageBytes - 1], 7);
    // The length to unmap is the rounded one, two huge pages, not the 3 MiB + 1 asked for.
    EXPECT_EQ(munmap(p, 2 * HugePageBytes), 0);
    EXPECT_EQ(MapOnHugePages(SIZE_MAX), nullptr);
}

TEST(BulkMemory, AMovedBlockKeepsItsBytesWhereTheyWere) {
    TBulkBlock first(std::size_t{4} << 20);
    Byte* bytes = first.Data();
    bytes[12345] = 42;
    TBulkBlock second(std::move(first));
    // The source must let go of the pointer, or both blocks would release the same memory.
    EXPECT_EQ(first.Data(), nullptr);
    EXPECT_EQ(second.Data(), bytes);
    EXPECT_EQ(second.Data()[12345], 42);
    TBulkBlock third(16);
    third = std::move(second);
    EXPECT_EQ(third.Data(), bytes);
    EXPECT_EQ(third.Size(), std::size_t{4} << 20);
}

TEST(BulkMemory, ABlockTheAddressSpaceCannotHoldIsRefused) {
    // Rounding this size up to a whole page would wrap to zero; 1 << 62 does not wrap but exceeds
    // what can be mapped.
    EXPECT_THROW(TBulkBlock(SIZE_MAX - 100), std::bad_alloc);
    EXPECT_THROW(TBulkBlock(std::size_t{1} << 62), std::bad_alloc);
}

}  // namespace

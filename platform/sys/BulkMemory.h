#pragma once
// Blocks of memory for bulk data (a file's records read whole, say): zeroed, taken from
// the system in one piece when large, in huge pages where the system offers them, so
// that filling a block costs a page fault per 2 MiB rather than per 4 KiB. Pages come
// when first touched. A block never moves for its life.
#include <cstddef>

#include "platform/rtl/Types.h"

inline constexpr std::size_t HugePageBytes = std::size_t{2} << 20;

// Fresh zeroed memory of Bytes rounded up to whole huge pages, starting on a huge page's
// boundary (only such a range can be backed by them) and advised for them; munmap gives
// it back. Null when the system has no room for it.
void* MapOnHugePages(std::size_t Bytes);

class TBulkBlock {
public:
    TBulkBlock() = default;
    // A zeroed block of Bytes bytes; raises std::bad_alloc when it cannot be had.
    explicit TBulkBlock(std::size_t Bytes);
    ~TBulkBlock();
    TBulkBlock(TBulkBlock&& Other) noexcept;
    TBulkBlock& operator=(TBulkBlock&& Other) noexcept;
    TBulkBlock(const TBulkBlock&) = delete;
    TBulkBlock& operator=(const TBulkBlock&) = delete;

    // Aligned for any type; null for an empty block.
    Byte* Data() const { return FData; }
    std::size_t Size() const { return FSize; }

private:
    void Release();

    Byte* FData = nullptr;
    std::size_t FSize = 0;
    void* FMapping = nullptr;  // the system's mapping behind a large block
    std::size_t FMappingSize = 0;
};

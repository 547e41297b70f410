/*
 * Hands out zeroed memory by two routes: a block under 2 MiB comes from calloc, a larger one from
 * an anonymous mapping cut to start on a huge page's boundary. FMapping records the route, and
 * Release reads it to choose between munmap and free. A move passes on all four fields and leaves
 * the source empty, so one owner gives the memory back.
 */
#include "platform/sys/BulkMemory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

namespace {

// Below this a block comes from the heap.
constexpr std::size_t MappedFrom = HugePageBytes;

std::size_t WholeHugePages(std::size_t Bytes) { return (Bytes + HugePageBytes - 1) / HugePageBytes * HugePageBytes; }

}  // namespace

void* MapOnHugePages(std::size_t Bytes) {
    // Rounding up and the spare page add less than two huge pages, so this bound keeps the sums
    // below from wrapping.
    if (Bytes > SIZE_MAX - 2 * HugePageBytes) return nullptr;
    // Taken one huge page longer, then cut to the whole pages from its first boundary.
    const std::size_t whole = WholeHugePages(Bytes), length = whole + HugePageBytes;
    void* mapping = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) return nullptr;
    const auto first = reinterpret_cast<std::uintptr_t>(mapping);
    // A mapping at 0x300000 gives start 0x400000: 1 MiB is cut off in front and the remaining 1
    // MiB behind the whole pages.
    const std::uintptr_t start = (first + HugePageBytes - 1) & ~(HugePageBytes - 1);
    if (start > first) munmap(mapping, start - first);
    if (first + length > start + whole) munmap(reinterpret_cast<void*>(start + whole), first + length - start - whole);
    // Advice only: without huge pages the memory works all the same.
    madvise(reinterpret_cast<void*>(start), whole, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(start);
}

TBulkBlock::TBulkBlock(std::size_t Bytes) {
    if (Bytes == 0) return;
    if (Bytes < MappedFrom) {
        FData = static_cast<Byte*>(std::calloc(Bytes, 1));
        if (FData == nullptr) throw std::bad_alloc();
        FSize = Bytes;
        return;
    }
    void* mapping = MapOnHugePages(Bytes);
    if (mapping == nullptr) throw std::bad_alloc();
    FMapping = mapping;
    // munmap needs the rounded length, not the block's own: 3 MiB asked for occupies 4 MiB.
    FMappingSize = WholeHugePages(Bytes);
    FData = static_cast<Byte*>(mapping);
    FSize = Bytes;
}

TBulkBlock::~TBulkBlock() { Release(); }

TBulkBlock::TBulkBlock(TBulkBlock&& Other) noexcept
    : FData(std::exchange(Other.FData, nullptr)), FSize(std::exchange(Other.FSize, 0)),
      FMapping(std::exchange(Other.FMapping, nullptr)), FMappingSize(std::exchange(Other.FMappingSize, 0)) {}

TBulkBlock& TBulkBlock::operator=(TBulkBlock&& Other) noexcept {
    // Without this check a self-move would release the very block it is about to take.
    if (this != &Other) {
        Release();
        FData = std::exchange(Other.FData, nullptr);
        FSize = std::exchange(Other.FSize, 0);
        FMapping = std::exchange(Other.FMapping, nullptr);
        FMappingSize = std::exchange(Other.FMappingSize, 0);
    }
    return *this;
}

void TBulkBlock::Release() {
    if (FMapping != nullptr) munmap(FMapping, FMappingSize);
    else std::free(FData);
    FData = nullptr;
    FSize = 0;
    FMapping = nullptr;
    FMappingSize = 0;
}

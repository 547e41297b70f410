#include "platform/sys/BulkMemory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

namespace {

constexpr std::size_t HugePage = std::size_t{2} << 20;
// Below this a block comes from the heap.
constexpr std::size_t MappedFrom = HugePage;

}  // namespace

TBulkBlock::TBulkBlock(std::size_t Bytes) {
    if (Bytes == 0) return;
    if (Bytes < MappedFrom) {
        FData = static_cast<Byte*>(std::calloc(Bytes, 1));
        if (FData == nullptr) throw std::bad_alloc();
        FSize = Bytes;
        return;
    }
    // A huge page can only back a range that starts on its boundary: the mapping is
    // taken one huge page longer and the block starts at its first boundary.
    if (Bytes > SIZE_MAX - 2 * HugePage) throw std::bad_alloc();
    const std::size_t whole = (Bytes + HugePage - 1) / HugePage * HugePage;
    const std::size_t length = whole + HugePage;
    void* mapping = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) throw std::bad_alloc();
    const auto start = (reinterpret_cast<std::uintptr_t>(mapping) + HugePage - 1) & ~(HugePage - 1);
    FMapping = mapping;
    FMappingSize = length;
    FData = reinterpret_cast<Byte*>(start);
    FSize = Bytes;
    // Advice only: without huge pages the block works all the same.
    madvise(FData, whole, MADV_HUGEPAGE);
}

TBulkBlock::~TBulkBlock() { Release(); }

TBulkBlock::TBulkBlock(TBulkBlock&& Other) noexcept
    : FData(std::exchange(Other.FData, nullptr)), FSize(std::exchange(Other.FSize, 0)),
      FMapping(std::exchange(Other.FMapping, nullptr)), FMappingSize(std::exchange(Other.FMappingSize, 0)) {}

TBulkBlock& TBulkBlock::operator=(TBulkBlock&& Other) noexcept {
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

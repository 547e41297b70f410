/*
 * Keeps a running total of the heap bytes the process holds and the highest value it reached, so
 * that a test can tell how far memory rose during a stretch of code. Each counted allocation goes
 * through Allocated and each release through Freed, called by the sanitizer's hooks or by the
 * replaced operators new and delete. A TPeakAllocation sets the peak to the current total when
 * made, and Peak gives the rise since. The counters are shared by all threads and measurements, so
 * a new measurement restarts the peak of one still running.
 */
#include "tests/support/PeakAllocation.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/support/AllocatedBytes.h"

namespace {

// What the process holds now and the most it held since the last measurement began,
// counted from the first allocation seen (earlier ones freed later count down: they
// were held all the same).
std::atomic<long long> HeldBytes{0}, MostHeldBytes{0};

void Allocated(std::size_t Bytes) {
    const long long now = HeldBytes.fetch_add(static_cast<long long>(Bytes), std::memory_order_relaxed) +
                          static_cast<long long>(Bytes);
    long long most = MostHeldBytes.load(std::memory_order_relaxed);
    // A failed exchange loads the newer peak into most, so a thread stops once another has stored
    // a higher one: with now 150 and most 100, a rival's 180 ends the loop.
    while (now > most && !MostHeldBytes.compare_exchange_weak(most, now, std::memory_order_relaxed)) {
    }
}

void Freed(std::size_t Bytes) { HeldBytes.fetch_sub(static_cast<long long>(Bytes), std::memory_order_relaxed); }

#ifdef TEST_SANITIZER_ALLOCATOR

}  // namespace

// The sanitizers' runtime answers these (their header is not shipped with every compiler).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*Malloc)(const volatile void*, std::size_t),
                                                         void (*Free)(const volatile void*));
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void* Pointer);

namespace {

void MallocHook(const volatile void*, std::size_t Size) { Allocated(Size); }
// The hook gets no size, so it asks the runtime while the block still exists.
void FreeHook(const volatile void* Pointer) { Freed(__sanitizer_get_allocated_size(Pointer)); }

void StartCounting() {
    // The static installs the hooks once for all measurements; a second pair would count each
    // block twice.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(MallocHook, FreeHook) != 0;
    (void)installed;
}

#else

void StartCounting() {}

void* Counted(void* Pointer) {
    // The usable size can exceed the request, but Release subtracts the same measure, so the total
    // balances.
    if (Pointer != nullptr) Allocated(malloc_usable_size(Pointer));
    return Pointer;
}

void Release(void* Pointer) {
    if (Pointer == nullptr) return;
    Freed(malloc_usable_size(Pointer));
    std::free(Pointer);
}

void* Take(std::size_t Size) {
    // Zero bytes become one because malloc(0) may return null, which would look like a failure
    // here.
    if (void* p = Counted(std::malloc(Size == 0 ? 1 : Size))) return p;
    throw std::bad_alloc();
}

void* TakeAligned(std::size_t Size, std::align_val_t Alignment) {
    const auto align = static_cast<std::size_t>(Alignment);
    // Rounds up to a multiple of the alignment: 100 bytes at 64 become 128, and 0 become 64.
    if (void* p = Counted(std::aligned_alloc(align, (Size + align - 1) / align * align + (Size == 0 ? align : 0))))
        return p;
    throw std::bad_alloc();
}

#endif

}  // namespace

#ifndef TEST_SANITIZER_ALLOCATOR
// Without a sanitizer the program's own allocation functions count.
void* operator new(std::size_t Size) { return Take(Size); }
void* operator new[](std::size_t Size) { return Take(Size); }
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept { return Counted(std::malloc(Size == 0 ? 1 : Size)); }
void* operator new[](std::size_t Size, const std::nothrow_t&) noexcept { return Counted(std::malloc(Size == 0 ? 1 : Size)); }
void* operator new(std::size_t Size, std::align_val_t Alignment) { return TakeAligned(Size, Alignment); }
void* operator new[](std::size_t Size, std::align_val_t Alignment) { return TakeAligned(Size, Alignment); }
void* operator new(std::size_t Size, std::align_val_t Alignment, const std::nothrow_t&) noexcept {
    // An exception leaving a noexcept function would end the program, so failure becomes null.
    try {
        return TakeAligned(Size, Alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t Size, std::align_val_t Alignment, const std::nothrow_t& Tag) noexcept {
    return operator new(Size, Alignment, Tag);
}
void operator delete(void* Pointer) noexcept { Release(Pointer); }
void operator delete[](void* Pointer) noexcept { Release(Pointer); }
void operator delete(void* Pointer, std::size_t) noexcept { Release(Pointer); }
void operator delete[](void* Pointer, std::size_t) noexcept { Release(Pointer); }
void operator delete(void* Pointer, const std::nothrow_t&) noexcept { Release(Pointer); }
void operator delete[](void* Pointer, const std::nothrow_t&) noexcept { Release(Pointer); }
// Memory from aligned_alloc goes back through plain free, so the alignment isn't needed.
void operator delete(void* Pointer, std::align_val_t) noexcept { Release(Pointer); }
void operator delete[](void* Pointer, std::align_val_t) noexcept { Release(Pointer); }
void operator delete(void* Pointer, std::size_t, std::align_val_t) noexcept { Release(Pointer); }
void operator delete[](void* Pointer, std::size_t, std::align_val_t) noexcept { Release(Pointer); }
void operator delete(void* Pointer, std::align_val_t, const std::nothrow_t&) noexcept { Release(Pointer); }
void operator delete[](void* Pointer, std::align_val_t, const std::nothrow_t&) noexcept { Release(Pointer); }
#endif

TPeakAllocation::TPeakAllocation() {
    StartCounting();
    FStart = HeldBytes.load(std::memory_order_relaxed);
    MostHeldBytes.store(FStart, std::memory_order_relaxed);
}

std::size_t TPeakAllocation::Peak() const {
    const long long most = MostHeldBytes.load(std::memory_order_relaxed);
    // With a start of 1000 and a peak of 1500 this gives 500; without a rise, 0.
    return most > FStart ? static_cast<std::size_t>(most - FStart) : 0;
}

#pragma once
// What the process holds allocated right now, from the sanitizer's allocator when a
// sanitizer replaces malloc, from the C library's otherwise: for tests that check that
// memory taken for a while is given back.
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TEST_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TEST_SANITIZER_ALLOCATOR 1
#endif
#endif

#ifdef TEST_SANITIZER_ALLOCATOR
// The sanitizers' runtime answers this (its header is not shipped with every compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

inline std::size_t AllocatedBytes() {
#ifdef TEST_SANITIZER_ALLOCATOR
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

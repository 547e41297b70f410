#pragma once
// The most memory a piece of work held allocated at once, counted allocation by
// allocation: through the sanitizer's allocator hooks when a sanitizer replaces malloc
// (every allocation, the C libraries' too), through the program's own operator new
// otherwise (the C++ allocations). For tests that bound what a small input may cost.
// A program that uses it lists tests/support/PeakAllocation.cpp among its sources.
#include <cstddef>

class TPeakAllocation {
public:
    // Counts from what the process holds now.
    TPeakAllocation();
    // The most held at once, beyond what was held at the start, since the start.
    std::size_t Peak() const;

private:
    long long FStart;
};

#pragma once
// Every speed or memory figure is measured beside its floor - the plainest code doing
// the same work, run in the same program - so the cost of our layers over raw work
// can be followed from one run. A figure is paired with its floor here; after the
// usual report the bench main prints each figure, its floor, their ratio and the
// ratio aimed at.
#include <benchmark/benchmark.h>

// Compares Figure with Floor (benchmark names) by CPU time per iteration, or by the
// user counter Counter when one is given (both must report it). Goal is the ratio
// aimed at; 0 for none. Answers true, so it can initialise a static.
bool CompareWithFloor(const char* Figure, const char* Floor, double Goal = 0, const char* Counter = nullptr);
// The same, for a figure whose goal is a value of its own rather than a ratio: a time
// (Limit seconds per iteration), or with Counter, that counter's value at most Limit.
// The row shows the floor beside it all the same.
bool CompareWithFloorWithin(const char* Figure, const char* Floor, double Limit, const char* Counter = nullptr);

#define BENCHMARK_FLOOR_PASTE2(a, b) a##b
#define BENCHMARK_FLOOR_PASTE(a, b) BENCHMARK_FLOOR_PASTE2(a, b)
// BENCHMARK_FLOOR("BM_FillRect", "BM_FillMemset", 1.2);
#define BENCHMARK_FLOOR(...) \
    [[maybe_unused]] static const bool BENCHMARK_FLOOR_PASTE(floor_pair_, __LINE__) = CompareWithFloor(__VA_ARGS__)
// BENCHMARK_FLOOR_WITHIN("BM_Scroll", "BM_ScrollPlain", 0.3e-3);
#define BENCHMARK_FLOOR_WITHIN(...) \
    [[maybe_unused]] static const bool BENCHMARK_FLOOR_PASTE(floor_pair_, __LINE__) = CompareWithFloorWithin(__VA_ARGS__)

#pragma once
// Asks the leak checker, in the middle of a test, whether memory that nothing points to
// any more has been left behind, so a lost allocation fails the test that lost it and not
// only the process at its end. Builds without the address sanitizer have no checker.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TEST_LEAK_CHECKER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(TEST_LEAK_CHECKER)
#define TEST_LEAK_CHECKER 1
#endif

#ifdef TEST_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

inline bool LeakCheckerPresent() {
#ifdef TEST_LEAK_CHECKER
    return true;
#else
    return false;
#endif
}

// True when unreachable blocks were found (the checker prints them).
inline bool LeaksFound() {
#ifdef TEST_LEAK_CHECKER
    return __lsan_do_recoverable_leak_check() != 0;
#else
    return false;
#endif
}

/* The run of a floor client: COUNT transactions, each followed by a sleep of PAUSE_MS
 * (none for 0), as the configurator's dispatch timer paces its transactions; prints the
 * CPU milliseconds each took and the transactions per second. Answers the program's
 * exit code: 1 when none succeeded. */
#ifndef PACED_RUN_H
#define PACED_RUN_H

#include <stdio.h>
#include <time.h>

static double Now(clockid_t Clock) {
    struct timespec t;
    clock_gettime(Clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* Transaction(Arg, I) makes transaction I: 1 when it succeeded. */
static int RunPaced(int Count, int PauseMs, int (*Transaction)(void* Arg, int I), void* Arg) {
    const struct timespec pause = {PauseMs / 1000, (long)(PauseMs % 1000) * 1000000L};
    const double cpu0 = Now(CLOCK_PROCESS_CPUTIME_ID), wall0 = Now(CLOCK_MONOTONIC);
    int done = 0;
    for (int i = 0; i < Count; ++i) {
        done += Transaction(Arg, i);
        if (PauseMs > 0) nanosleep(&pause, NULL);
    }
    const double cpu = Now(CLOCK_PROCESS_CPUTIME_ID) - cpu0, wall = Now(CLOCK_MONOTONIC) - wall0;
    if (done == 0) return 1;
    printf("%.4f %.1f\n", cpu / done, done * 1e3 / wall);
    return 0;
}

#endif

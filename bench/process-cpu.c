/* Prints the CPU a running process has used so far, in nanoseconds, read from its process
 * CPU clock: the kernel keeps there the time of every thread the process has had, the
 * ended ones too, which the threads listed in /proc at a later look no longer show.
 * Prints 0 for a process that is gone.
 *   process_cpu PID */
#include <stdio.h>
#include <stdlib.h>
#include <sys/types.h>
#include <time.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s PID\n", argv[0]);
        return 2;
    }
    const long pid = strtol(argv[1], NULL, 10);
    clockid_t clock;
    struct timespec t;
    if (pid <= 0 || clock_getcpuclockid((pid_t)pid, &clock) != 0 || clock_gettime(clock, &t) != 0) {
        puts("0");
        return 0;
    }
    printf("%lld\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec);
    return 0;
}

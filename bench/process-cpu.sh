# Sourced by the whole-program benchmarks once $top and $work are set: the CPU a process
# has used so far, with every thread it has had, the ended ones too (a print's or an
# export's workers). Summing the threads alive at each look (/proc/PID/task/*) loses
# theirs; /proc/PID/stat's utime and stime keep them, but in clock ticks (10 ms); the
# process's CPU clock keeps them in nanoseconds.
cc -O2 -o "$work/process_cpu" "$top/bench/process-cpu.c"

# CPU nanoseconds of a process so far; 0 once it is gone.
cpu_ns() { "$work/process_cpu" "$1"; }

# Sourced by the whole-program benchmarks: the CPU a process has used so far.

# CPU nanoseconds of all of a process's threads so far, summed in the shell's 64-bit
# integers (awk's "%d" stops at 2^31 - 1 ns, a little over 2 s of CPU).
cpu_ns() {
    local s=0 ns _
    for f in /proc/"$1"/task/*/schedstat; do
        read -r ns _ < "$f" 2>/dev/null || continue
        s=$((s + ns))
    done
    echo "$s"
}

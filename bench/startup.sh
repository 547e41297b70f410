#!/usr/bin/env bash
# Start-up of the configurator to the first window the user sees (the connection
# window, or the note that no serial port exists when there is none) drawn whole: every
# pixel of it on the server. Under a private Xvfb, beside its floor: a plain Xlib program
# mapping one window and drawing its pixels on the same server.
# Prints the medians in the form of `make bench`'s ratio table; the goal is 120 ms.
#   bench/startup.sh [PROGRAM]     default: build/bench/app/kvr-configurator; RUNS=n (11)
set -euo pipefail
# The program binds fixed UDP ports: another copy running on this machine would make it
# show its UDP error box first instead of the connection window. Where allowed, all of
# this runs in a network of its own, its loopback only.
if [ -z "${STARTUP_OWN_NETWORK:-}" ] && unshare -n true 2>/dev/null; then
    exec env STARTUP_OWN_NETWORK=1 unshare -n bash -c 'ip link set lo up && exec bash "$0" "$@"' "$0" "$@"
fi
top=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$top/build/bench/app/kvr-configurator}")
runs=${RUNS:-11}
work=$(mktemp -d "${TMPDIR:-/tmp}/startup.XXXXXX")
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
cc -O2 -o "$work/first_map" "$top/bench/startup/first_map.c" -lXdamage -lX11
cc -O2 -o "$work/plain_window" "$top/bench/startup/plain_window.c" -lX11
. "$top/bench/own-display.sh"
start_own_display
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
cd "$work"  # the program's settings and logs go here
figure=$(for _ in $(seq "$runs"); do "$work/first_map" "$program" || true; done | median)
floor=$(for _ in $(seq "$runs"); do "$work/first_map" "$work/plain_window" || true; done | median)
ratio=$(awk -v a="$figure" -v b="$floor" 'BEGIN {printf "%.2f", a / b}')
over=$(awk -v a="$figure" 'BEGIN {print (a > 120) ? "  (over)" : ""}')
line=$(printf '%-28s %12s   %-26s %12s %9s   %s' StartUpToFirstWindow "$figure ms" PlainXlibWindow "$floor ms" "$ratio" "<= 120 ms$over")
echo "$line"
[ -n "${BENCH_RATIOS:-}" ] && echo "$line" >> "$BENCH_RATIOS"
true

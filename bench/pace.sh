#!/usr/bin/env bash
# The configurator's pace against the simulated instruments, under a private Xvfb, each
# figure beside its floor in the form of `make bench`'s ratio table:
# - idle: the program's CPU while connected over Modbus TCP, not polling, with the
#   10 ms send interval, beside a plain Xlib program waking for a 10 ms timer, five
#   stretches of each taken in turn; goal <= 1.2 x it;
# - polling the 5 ticked rows over Modbus TCP at the 10 ms interval: the reads a second
#   beside the window floor's below, which makes the same exchange, shows the replies and
#   is paced as the dispatch paces the program (goal >= 95 % of it); for scale, beside
#   what the dispatch allows when transactions take no time (a tick that finds the queue
#   empty only refills it: 5/6 x 100/s), when each takes as long as the plain C client's
#   below, measured against the same simulator in the same run (the timer starts its
#   interval anew when a transaction ends: k / (k x (interval + transaction) +
#   interval)), and when each takes as long as the plain C client's when it sleeps 10 ms
#   after each (as a program woken by a timer, it waits for the processor after each
#   sleep on a shared machine: k / (k x its period + interval)). And the program's CPU
#   per transaction beside the window floor: a plain client making the program's exchange
#   with the program's own system calls for the same rows in a plain Xlib window of its
#   own, paced by its own event loop as the dispatch timer paces the program, drawing each
#   reply's value (when its text changed) and status into their cells with FreeType
#   glyphs from a cache and sending them from memory shared with the server in one
#   request, as the program shows them (goal <= 1.15 x it); and, for scale, beside the
#   plain C client making the same probe, connection, request and reply with a 10 ms
#   sleep after each and beside the Modbus library's client doing the same, neither
#   showing anything. The program polls in PACE_STRETCHES (15) stretches, each followed
#   by one of the window floor, and each figure is the median of its stretches; the
#   console floors run half right before them and half right after. The CPU totals and
#   the stretches behind the idle and per-transaction figures are printed before them;
# - polling the same rows over the serial line at 115200 Bd: the mean gap between
#   requests beside the dispatch algorithm's (a reply comes with the driver's first
#   look at the port, RTUPollingDelay = 165 ms after the request; the next tick comes
#   RTUPollingDelay + 300 ms after the reply; a tick that finds the queue empty only
#   refills it: (5 x 630 + 465) / 5 ms), over whole cycles of five requests, held to
#   it from both sides: any of its delays left out or doubled moves it by over a tenth.
#   bench/pace.sh [PROGRAM]   default: build/bench/app/kvr-configurator; SECONDS_EACH=n (10);
#   PACE_STRETCHES=n (15);
#   BENCH_CPU=n runs the program and the floors on that core (the simulator and the X
#   server run where the system puts them).
set -euo pipefail
# The program binds fixed UDP ports: where allowed, all of this runs in a network of
# its own, its loopback only.
if [ -z "${PACE_OWN_NETWORK:-}" ] && unshare -n true 2>/dev/null; then
    exec env PACE_OWN_NETWORK=1 unshare -n bash -c 'ip link set lo up && exec bash "$0" "$@"' "$0" "$@"
fi
top=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$top/build/bench/app/kvr-configurator}
seconds=${SECONDS_EACH:-10}
rows=5
pin=()
if [ -n "${BENCH_CPU:-}" ]; then pin=(taskset -c "$BENCH_CPU"); fi
sim_py=$top/tools/instrument-sim/instrument_sim.py
work=$(mktemp -d "${TMPDIR:-/tmp}/pace.XXXXXX")
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
cc -O2 -o "$work/first_map" "$top/bench/startup/first_map.c" -lXdamage -lX11
cc -O2 -o "$work/idle_floor" "$top/bench/pace/idle_floor.c" -lX11
cc -O2 -o "$work/tcp_floor" "$top/bench/pace/tcp_floor.c"
cc -O2 -o "$work/libmodbus_floor" "$top/bench/pace/libmodbus_floor.c" -lmodbus
# Optimised as the program is (a release build).
cc -O3 $(pkg-config --cflags freetype2) -o "$work/window_floor" "$top/bench/pace/window_floor.c" \
    $(pkg-config --libs freetype2 x11 xext)
. "$top/bench/own-display.sh"
start_own_display
pids+=("$xvfb")
export NET_LOOPBACK_ONLY=1 KVR_HEADLESS= WAVE_OUT_DEVICES=0 PRINTERS=

row() {  # name figure unit floor-name floor unit goal-text over(0/1)
    local ratio over=""
    ratio=$(awk -v a="$2" -v b="$5" 'BEGIN {printf "%.2f", (b > 0) ? a / b : 0}')
    [ "$8" = 1 ] && over="  (over)"
    local line
    line=$(printf '%-28s %12s   %-26s %12s %9s   %s' "$1" "$2 $3" "$4" "$5 $6" "$ratio" "$7$over")
    echo "$line"
    if [ -n "${BENCH_RATIOS:-}" ]; then echo "$line" >> "$BENCH_RATIOS"; fi
}

. "$top/bench/process-cpu.sh"
now_ms() { date +%s%3N; }

# Starts the simulator with the given arguments; waits for it to be ready. Its readings
# move from one read to the next, as an instrument's floats do.
start_sim() {
    local out=$work/sim.$1.out log=$work/sim.$1.log name=$1
    shift
    python3 "$sim_py" --log "$log" "$@" > "$out" 2>&1 &
    pids+=($!)
    for _ in $(seq 300); do grep -q '^ready' "$out" 2>/dev/null && return 0; sleep 0.1; done
    echo "pace: the simulator ($name) did not start" >&2
    cat "$out" >&2
    exit 1
}

# The first visible window whose name matches, waited for up to a minute; "" when none.
window() {
    local id=""
    for _ in $(seq 600); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
        [ -n "$id" ] && break
        sleep 0.1
    done
    echo "$id"
}

# Starts the program with the settings given (one key=value a line) and connects it
# through its connection window; leaves its pid in $program_pid, its main window in $main.
start_program() {
    local folder=$work/program.$1
    mkdir -p "$folder"
    shift
    { echo "[Settings]"; printf '%s\n' "$@"; } | sed 's/$/\r/' > "$folder/kvr-configurator.ini"
    (cd "$folder" && PROGRAM_DIR=$folder exec "${pin[@]}" "$program" > "$folder/out.txt" 2>&1) &
    program_pid=$!
    pids+=("$program_pid")
    local connection box
    connection=$(window '^Установка параметров соединения$')
    [ -n "$connection" ] || { echo "pace: no connection window; the program said:" >&2; cat "$folder/out.txt" >&2; exit 1; }
    xdotool windowfocus --sync "$connection" key Return
    # The box that tells the connection is made is answered (the main window may show
    # behind it first); then the main window.
    main=""
    local answered=0 since=0
    for _ in $(seq 600); do
        box=$(xdotool search --onlyvisible --name '^Конфигуратор КВР - ЗУВ - Ярен-М$' 2>/dev/null | head -1 || true)
        if [ -n "$box" ]; then
            xdotool windowfocus --sync "$box" key Return || true
            answered=1
        fi
        main=$(xdotool search --onlyvisible --name '^Конфигуратор - ' 2>/dev/null | head -1 || true)
        if [ -n "$main" ]; then
            since=$((since + 1))
            [ "$answered" = 1 ] && [ -z "$box" ] && break
            [ "$since" -gt 50 ] && break
        fi
        sleep 0.1
    done
    [ -n "$main" ] || { echo "pace: no main window" >&2; exit 1; }
    sleep 1  # the reads of the connection and the first paints are done
}

stop_program() {
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
}

# How many requests the simulator logged between two times (ms since the epoch), and
# the mean gap between them in ms; with a cycle of that many gaps, the mean of the gaps
# of the whole cycles from the first request on, whichever gap of the cycle that is.
requests_in() {  # log from-ms to-ms [cycle]
    python3 - "$1" "$2" "$3" "${4:-1}" <<'EOF'
import datetime, sys
log, start, end, cycle = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
times = []
for line in open(log, encoding="utf-8"):
    parts = line.split(" ", 2)
    if len(parts) < 3 or " <- " not in parts[2]:
        continue
    t = datetime.datetime.fromisoformat(parts[0] + " " + parts[1]).timestamp() * 1000
    if start <= t <= end:
        times.append(t)
gaps = [b - a for a, b in zip(times, times[1:])]
gaps = gaps[:len(gaps) // cycle * cycle]
print(len(times), round(sum(gaps) / len(gaps), 1) if gaps else 0)
EOF
}

# The five rows the program polls, as the window floor reads and shows them
# (FUNCTION:REGISTER:COUNT:KIND): the humidity, the temperature and the dew point, each a
# float of two input registers, and the heating mode and the sensor fault, eight discrete
# inputs each.
polled_rows=(4:0x16:2:f 4:0x22:2:f 4:0x24:2:f 2:0x26:8:d 2:0x28:8:d)

# Ticks the five poll rows of the ЗУВ-03.E's readings (the relative humidity's box ticks
# the temperature's as well), by clicks at their places in the main window as the program
# lays them out.
tick_poll_rows() {
    local y
    for y in 395 435 455 475; do xdotool mousemove --window "$main" 34 "$y" click 1; sleep 0.2; done
}

# Chooses an item of the poll menu: 30 starts polling, 50 stops it.
poll_menu() {
    xdotool mousemove --window "$main" 280 9 click 1
    sleep 0.5
    xdotool mousemove --window "$main" 290 "$1" click 1
}

start_polling() {
    tick_poll_rows
    poll_menu 30
}

# ---- Modbus TCP: idle, then polling ----------------------------------------------------
start_sim tcp --tcp 127.0.0.1:0 --instrument zuv-03.e --serial --link "$work/tty" --baud 115200
port=$(sed -n 's/^tcp 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/sim.tcp.out" | head -1)
export COM_PORTS="COM1=$work/tty"
start_program tcp ConnMode=1 DevIP=127.000.000.001 "DevPort=$port" MBTCPIP_RTU=1 NetAddr=247 \
    SenderTimerInterval_TCPIP_MODE=10 Retries=3

# The program's idle stretches alternate with the floor's, five of each, so that both
# meet the machine in the same states; the floor is the mean of its stretches.
idle_cpu=0 idle_ms=0 idle_floors=()
slice=$(awk -v s="$seconds" 'BEGIN {printf "%.3f", s / 5}')
for _ in 1 2 3 4 5; do
    c0=$(cpu_ns "$program_pid"); t0=$(now_ms)
    sleep "$slice"
    c1=$(cpu_ns "$program_pid"); t1=$(now_ms)
    idle_cpu=$((idle_cpu + c1 - c0)) idle_ms=$((idle_ms + t1 - t0))
    idle_floors+=("$("${pin[@]}" "$work/idle_floor" 10 "$slice" | awk '{print $1}')")
done
idle=$(awk -v c="$idle_cpu" -v t="$idle_ms" 'BEGIN {printf "%.2f", c / 1e4 / t}')
echo "pace: idle: $idle_cpu ns of CPU in $idle_ms ms; the floor's stretches: ${idle_floors[*]} %"
idle_floor=$(printf '%s\n' "${idle_floors[@]}" | awk '{s += $1} END {printf "%.3f", s / NR}')
row PaceIdleCpu "$idle" "%" PlainXlibTimer10ms "$idle_floor" "%" "<= 1.2" \
    "$(awk -v a="$idle" -v b="$idle_floor" 'BEGIN {print (b <= 0 || a > 1.2 * b) ? 1 : 0}')"

# The paced clients run about half as long as the program's polling right before it and
# half right after: the load of a shared machine, which moves a CPU figure by a factor of
# two within minutes, weighs on both alike. The program's polling stretches alternate
# with the window floor's, PACE_STRETCHES (15) of each, so that the two meet the machine
# in the same states; each figure is the median of its stretches, a stretch's CPU a
# transaction and its transactions a second.
stretches=${PACE_STRETCHES:-15}
floor_count=$((seconds * 45))
read -r floor_before rate_before < <("${pin[@]}" "$work/tcp_floor" "$port" "$floor_count" 10)
read -r library_before _ < <("${pin[@]}" "$work/libmodbus_floor" "$port" "$floor_count" 10)
tick_poll_rows
poll_cpu=0 poll_ms=0 count=0 poll_pers=() poll_rates=() window_floors=() window_rates=()
stretch=$(awk -v s="$seconds" 'BEGIN {printf "%.3f", s / 5}')
for _ in $(seq "$stretches"); do
    poll_menu 30
    sleep 1
    c0=$(cpu_ns "$program_pid"); t0=$(now_ms)
    sleep "$stretch"
    c1=$(cpu_ns "$program_pid"); t1=$(now_ms)
    poll_menu 50
    read -r n _gap < <(requests_in "$work/sim.tcp.log" "$t0" "$t1")
    poll_cpu=$((poll_cpu + c1 - c0)) poll_ms=$((poll_ms + t1 - t0)) count=$((count + n))
    poll_pers+=("$(awk -v c="$((c1 - c0))" -v n="$n" 'BEGIN {printf "%.4f", (n > 0) ? c / 1e6 / n : 0}')")
    poll_rates+=("$(awk -v n="$n" -v t="$((t1 - t0))" 'BEGIN {printf "%.1f", n * 1000 / t}')")
    read -r floor_per floor_stretch_rate < <("${pin[@]}" "$work/window_floor" "$port" $((floor_count / 5)) 10 \
        "${polled_rows[@]}")
    window_floors+=("$floor_per") window_rates+=("$floor_stretch_rate")
done
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {printf "%.4g", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
rate=$(median "${poll_rates[@]}")
window_rate=$(median "${window_rates[@]}")
echo "pace: polling: $poll_cpu ns of CPU for $count transactions in $poll_ms ms"
echo "pace: the program's stretches: ${poll_pers[*]} ms a transaction; ${poll_rates[*]} /s"
echo "pace: the window floor's stretches, $((floor_count / 5)) transactions each: ${window_floors[*]} ms a transaction; ${window_rates[*]} /s"
# Each stretch of the program beside the floor's right after it, which met the machine in
# the same state: their ratios, and the median of those.
pair_ratios=()
for i in "${!poll_pers[@]}"; do
    pair_ratios+=("$(awk -v a="${poll_pers[$i]}" -v b="${window_floors[$i]}" 'BEGIN {printf "%.2f", (b > 0) ? a / b : 0}')")
done
echo "pace: CPU a transaction, each stretch beside the window floor's after it: ${pair_ratios[*]}; median $(median "${pair_ratios[@]}")"
# The goal belongs to the floor that does the program's work: the window floor makes the
# same exchange, shows its replies and is paced as the dispatch paces the program. The
# dispatch's own allowance counts no time for the transactions, and the plain clients
# below show nothing: they are shown for scale.
row "PaceTcpReads${rows}Rows" "$rate" "/s" PlainWindowReads10ms "$window_rate" "/s" ">= 0.95" \
    "$(awk -v a="$rate" -v b="$window_rate" 'BEGIN {print (a < 0.95 * b) ? 1 : 0}')"
allowed=$(awk -v k="$rows" 'BEGIN {printf "%.1f", k / (k + 1) * 100}')
row "PaceTcpReads${rows}Rows" "$rate" "/s" DispatchAllows10ms "$allowed" "/s" "for scale" 0
per=$(median "${poll_pers[@]}")
stop_program
read -r _ floor_rate < <("${pin[@]}" "$work/tcp_floor" "$port" 500)
read -r library_after _ < <("${pin[@]}" "$work/libmodbus_floor" "$port" "$floor_count" 10)
read -r floor_after rate_after < <("${pin[@]}" "$work/tcp_floor" "$port" "$floor_count" 10)
echo "pace: plain client, $floor_count transactions each: $floor_before ms before, $floor_after ms after"
echo "pace: the Modbus library's client, $floor_count transactions each: $library_before ms before, $library_after ms after"
floor=$(awk -v a="$floor_before" -v b="$floor_after" 'BEGIN {printf "%.3f", (a + b) / 2}')
library=$(awk -v a="$library_before" -v b="$library_after" 'BEGIN {printf "%.3f", (a + b) / 2}')
window=$(median "${window_floors[@]}")
paced_rate=$(awk -v a="$rate_before" -v b="$rate_after" 'BEGIN {printf "%.1f", (a + b) / 2}')
with_replies=$(awk -v k="$rows" -v r="$floor_rate" 'BEGIN {printf "%.1f", (r > 0) ? k * 1000 / (k * (10 + 1000 / r) + 10) : 0}')
row "PaceTcpReads${rows}RowsPaced" "$rate" "/s" DispatchWithPlainReplies "$with_replies" "/s" "for scale" 0
with_woken=$(awk -v k="$rows" -v r="$paced_rate" 'BEGIN {printf "%.1f", (r > 0) ? k * 1000 / (k * 1000 / r + 10) : 0}')
row "PaceTcpReads${rows}RowsWoken" "$rate" "/s" DispatchWithPlainClient10ms "$with_woken" "/s" "for scale" 0
row PaceCpuPerTransaction "$per" "ms" PlainWindowTransaction "$window" "ms" "<= 1.15" \
    "$(awk -v a="$per" -v b="$window" 'BEGIN {print (b <= 0 || a > 1.15 * b) ? 1 : 0}')"
row PaceCpuPerTransaction "$per" "ms" PlainCTcpTransaction10ms "$floor" "ms" "for scale" 0
row PaceCpuPerTransaction "$per" "ms" LibmodbusTransaction10ms "$library" "ms" "for scale" 0

# ---- Serial line at 115200 Bd ------------------------------------------------------------
start_program serial ConnMode=0 CommPort_index=0 BoudRate_index=7 Parity_index=0 NetAddr=247 Retries=3
start_polling
sleep 2
t0=$(now_ms)
sleep "$((seconds * 2))"
t1=$(now_ms)
read -r count gap < <(requests_in "$work/sim.tcp.log" "$t0" "$t1" "$rows")
expected=$(awk -v k="$rows" 'BEGIN {printf "%.1f", (k * 630 + 465) / k}')
row "PaceSerialGap${rows}Rows" "$gap" "ms" DispatchAlgorithm115200 "$expected" "ms" "0.95 - 1.1" \
    "$(awk -v a="$gap" -v b="$expected" 'BEGIN {print (a < 0.95 * b || a > 1.1 * b) ? 1 : 0}')"
stop_program
true

#!/usr/bin/env bash
# The client's long actions on a full day, as a user meets them in the real window: under a
# private Xvfb with openbox, the release program opens a day of 246 transmitters x 17,280
# records whose values all differ within each series (make_client_archive), switches the
# charts' marks to "Значение", exports the table as text and as a workbook, prints the
# charts, and clears the archive ("Очистить массив"), each driven with xdotool as a user
# drives it, at the places its own forms give (bench/long-work/places.cpp). The program
# runs on a core of its own (BENCH_CPU, or the last core the script may use); the X
# server, the window manager, the watcher, xdotool and the script's looks at the program
# run on the others. For each action, from the click or key that starts it, watched from
# outside the program (bench/long-work/watch.c):
# - the wait box: how long it is up, and the longest stretch in which its pixels do not
#   change (goal <= 2 s: its count moves at least every 2 s);
# - an area of the client window that another window covers for a tenth of a second every
#   second: the longest wait before the program paints it again (goal <= 0.5 s);
# - the action's wall time and CPU (all of the program's threads, the ended ones too:
#   bench/process-cpu.sh), the program's resident memory at its peak during the action
#   and after it.
# Rows of `make bench`'s ratio table: the still box and the unpainted area of each action
# beside their goals, the program's memory after the whole sequence beside the idle
# client's before the open (goal <= 1.5 x it), and the print's peak beside the peak before
# it (goal <= 1.1 x it).
#   bench/long-work.sh [PROGRAM [MAKE_CLIENT_ARCHIVE [LONG_WORK_PLACES]]]
#   defaults: build/bench/app/kvr-configurator, and build/bench/bench/make_client_archive
#   and long_work_places; RECORDS=n DEVICES=n make a smaller day; BENCH_CPU=n the
#   program's core; LONG_WORK_LOCK=FILE runs it all under flock FILE (a full day takes
#   about 2 GB, a few per cent more while it is printed);
#   LONG_WORK_SHOTS=FOLDER keeps the screen after each action there (NAME.xwd), and what
#   the watcher saw (NAME.watch).
set -euo pipefail
if [ -n "${LONG_WORK_LOCK:-}" ] && [ -z "${LONG_WORK_LOCKED:-}" ]; then
    exec env LONG_WORK_LOCKED=1 flock "$LONG_WORK_LOCK" bash "$0" "$@"
fi
# The program binds fixed UDP ports: where allowed, all of this runs in a network of its
# own, its loopback only.
if [ -z "${LONG_WORK_OWN_NETWORK:-}" ] && unshare -n true 2>/dev/null; then
    exec env LONG_WORK_OWN_NETWORK=1 unshare -n bash -c 'ip link set lo up && exec bash "$0" "$@"' "$0" "$@"
fi
top=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$top/build/bench/app/kvr-configurator}")
maker=$(realpath "${2:-$(dirname "$program")/../bench/make_client_archive}")
places_tool=$(realpath "${3:-$(dirname "$maker")/long_work_places}")
records=${RECORDS:-17280}
devices=${DEVICES:-246}
work=$(mktemp -d "${TMPDIR:-/tmp}/long-work.XXXXXX")
pids=()
watcher=""
cleanup() {
    [ -n "$watcher" ] && kill "$watcher" 2>/dev/null
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "long-work: $*" >&2
    exit 1
}
cc -O2 -o "$work/first_map" "$top/bench/startup/first_map.c" -lXdamage -lX11
cc -O2 -o "$work/watch" "$top/bench/long-work/watch.c" -lX11

# The program's core, and the others for everything else: this shell and all it starts
# from here on but the program.
cpu_list() { tr ',' '\n' <<< "$1" | awk -F- '{for (c = $1; c <= ($2 == "" ? $1 : $2); ++c) print c}'; }
cpus=$(cpu_list "$(taskset -pc $$ | sed 's/.*: *//')")
program_cpu=${BENCH_CPU:-$(tail -1 <<< "$cpus")}
others=$(grep -vxF -f <(cpu_list "$program_cpu") <<< "$cpus" | paste -sd, - || true)
pin=()
if [ -n "$others" ]; then
    taskset -pc "$others" $$ > /dev/null
    pin=(taskset -c "$program_cpu")
    echo "long-work: the program runs on CPU $program_cpu, the X server and the watching on $others"
fi

# Where the script clicks, from the program's own forms, made headless (before the
# program starts: both bind the same UDP ports).
(cd "$work" && TMPDIR=$work "$places_tool" > "$work/places.txt") || fail "the controls were not found"
# The middle of the control named Key (places.cpp) in its window: "X Y".
place() { awk -v k="$1" '$1 == k {print $2, $3; found = 1} END {exit !found}' "$work/places.txt"; }
. "$top/bench/own-display.sh"
start_own_display
pids+=("$xvfb")
openbox --sm-disable > "$work/openbox.out" 2>&1 &
pids+=($!)
"$work/watch" --wm || fail "openbox did not start"

"$maker" "$work/day.zuv" "$records" "$devices" > /dev/null || fail "the day could not be written"
mkdir -p "$work/program" "$work/export" "$work/print"
export NET_LOOPBACK_ONLY=1 KVR_HEADLESS= WAVE_OUT_DEVICES=0 COM_PORTS= PRINTERS="PDF=$work/print"
# The folder dialog of the exports starts in the program's current folder.
(cd "$work/export" && PROGRAM_DIR=$work/program exec "${pin[@]}" "$program" > "$work/program/out.txt" 2>&1) &
pid=$!
pids+=("$pid")

# ---- helpers ---------------------------------------------------------------------------

# The first visible window whose name matches, waited for up to Seconds (30); "" when none.
window() {
    local id="" tries=$((${2:-30} * 10))
    for _ in $(seq "$tries"); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
        [ -n "$id" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "$id"
}
. "$top/bench/process-cpu.sh"
now_ms() { date +%s%3N; }
memory_kb() { awk -v k="$1:" '$1 == k {print $2}' /proc/"$pid"/status; }
mb() { awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }
# Waits until the program has used under 10 ms of CPU in a fifth of a second (at most
# Seconds, 900); leaves the time it began to idle in $idle_at.
wait_idle() {
    local before after t limit=$(($(now_ms) + ${1:-900} * 1000))
    while [ "$(now_ms)" -lt "$limit" ]; do
        t=$(now_ms)
        before=$(cpu_ns "$pid")
        sleep 0.2
        after=$(cpu_ns "$pid")
        if [ $((after - before)) -lt 10000000 ]; then
            idle_at=$t
            return 0
        fi
    done
    idle_at=$(now_ms)
    return 1
}
# Clicks the control named Key (places.cpp) in its window.
click() {
    local at
    at=$(place "$2") || fail "no place for '$2'"
    # shellcheck disable=SC2086  # "X Y"
    xdotool mousemove --window "$1" $at click 1
}
# Fails unless the window has the size of its form that the places were taken from.
same_size() {  # window form
    local WINDOW X Y SCREEN WIDTH HEIGHT want
    eval "$(xdotool getwindowgeometry --shell "$1")"
    want=$(place "$2.size") || fail "no size of the $2 window"
    [ "$WIDTH $HEIGHT" = "$want" ] || fail "the $2 window is ${WIDTH}x$HEIGHT, its form ${want/ /x}: the places do not hold"
}

# Gets the watcher of the next action ready: the wait box, and the area of the client
# window (in the temperature chart, clear of the box in the middle of the screen) that
# another window covers now and then. The peak of the program's memory counts from now.
watch_ready() {
    echo 5 > /proc/"$pid"/clear_refs 2>/dev/null || true
    "$work/watch" "$client" 280 520 200 100 > "$work/watch.out" 2>&1 &
    watcher=$!
    for _ in $(seq 200); do
        grep -qx ready "$work/watch.out" 2>/dev/null && return 0
        kill -0 "$watcher" 2>/dev/null || break
        sleep 0.05
    done
    fail "the watcher did not get ready: $(cat "$work/watch.out")"
}
# Right before the click or key that starts the action: its wall time, its CPU and the
# watcher's times count from here.
watch_go() {
    t0=$(now_ms)
    c0=$(cpu_ns "$pid")
    kill -USR1 "$watcher"
}
# Waits for the action to end: for the box to come and go, or, when no box has come
# within two seconds, for the program to idle (at most Seconds, 900 in all); then for
# the program to idle, whose start is the action's end, $t1.
wait_action_end() {
    local limit=$(($(now_ms) + ${1:-900} * 1000)) quiet=$(($(now_ms) + 2000))
    while [ "$(now_ms)" -lt "$limit" ] && kill -0 "$pid" 2>/dev/null; do
        grep -q ' box gone$' "$work/watch.out" 2>/dev/null && break
        if [ "$(now_ms)" -gt "$quiet" ] && ! grep -q ' box shown$' "$work/watch.out" 2>/dev/null; then
            wait_idle 1 && break
        fi
        sleep 0.1
    done
    wait_idle "${1:-900}" || true
    t1=$idle_at
}
# Ends the watching of the action Name, which ended at $t1: prints its figures and keeps
# them in the variables still_<Name>, unpainted_<Name>, peak_<Name>.
watch_end() {
    local name=$1 c1 summary box still changes covers unpainted peak after
    c1=$(cpu_ns "$pid")
    kill -TERM "$watcher" 2>/dev/null || true
    wait "$watcher" 2>/dev/null || true
    watcher=""
    summary=$(grep '^summary' "$work/watch.out" || echo "summary box_ms=0 box_still_ms=0 box_changes=0 covers=0 unpainted_ms=0")
    read -r box still changes covers unpainted < <(echo "$summary" |
        sed 's/^summary box_ms=\([0-9]*\) box_still_ms=\([0-9]*\) box_changes=\([0-9]*\) covers=\([0-9]*\) unpainted_ms=\([0-9]*\)$/\1 \2 \3 \4 \5/')
    peak=$(memory_kb VmHWM)
    after=$(memory_kb VmRSS)
    printf 'long-work: %-9s wall %6.1f s, CPU %6.1f s; box up %6.1f s, %5d changes, still at most %5.2f s; area uncovered %3d times, unpainted at most %5.2f s; memory peak %7s MB, after %7s MB\n' \
        "$name" "$(awk -v a="$t0" -v b="$t1" 'BEGIN {print (b - a) / 1000}')" \
        "$(awk -v a="$c0" -v b="$c1" 'BEGIN {print (b - a) / 1e9}')" \
        "$(awk -v a="$box" 'BEGIN {print a / 1000}')" "$changes" "$(awk -v a="$still" 'BEGIN {print a / 1000}')" \
        "$covers" "$(awk -v a="$unpainted" 'BEGIN {print a / 1000}')" "$(mb "$peak")" "$(mb "$after")"
    if [ -n "${LONG_WORK_SHOTS:-}" ]; then
        xwd -root -silent > "$LONG_WORK_SHOTS/$name.xwd" || true
        cp "$work/watch.out" "$LONG_WORK_SHOTS/$name.watch"
    fi
    printf -v "still_$name" '%s' "$still"
    printf -v "unpainted_$name" '%s' "$unpainted"
    printf -v "peak_$name" '%s' "$peak"
}
# Answers the box whose name matches with Return, once it has come; the time it came is
# left in $t1.
answer_box() {
    local box
    box=$(window "$1" "${2:-900}")
    t1=$(now_ms)
    [ -n "$box" ] || return 1
    xdotool windowactivate --sync "$box" key Return 2>/dev/null || xdotool key --window "$box" Return
}

# Answers the dialog or question whose name matches with Return, which starts the action
# Name, and watches the action to its end.
answer_and_watch() {  # name pattern
    local dialog
    dialog=$(window "$2")
    [ -n "$dialog" ] || fail "no window '$2' for the $1"
    xdotool windowactivate --sync "$dialog"
    watch_ready
    watch_go
    xdotool key Return
    wait_action_end
    watch_end "$1"
}

row() {  # name figure unit floor-name floor unit ratio goal-text over(0/1)
    local over="" line
    [ "$9" = 1 ] && over="  (over)"
    line=$(printf '%-28s %12s   %-26s %12s %9s   %s' "$1" "$2 $3" "$4" "$5 $6" "$7" "$8$over")
    echo "$line"
    if [ -n "${BENCH_RATIOS:-}" ]; then echo "$line" >> "$BENCH_RATIOS"; fi
}

# ---- the client, idle, before the open ---------------------------------------------------

# Without serial ports the program first tells so in a box.
connection=""
for _ in $(seq 600); do
    connection=$(xdotool search --onlyvisible --name '^Установка параметров соединения$' 2>/dev/null | head -1 || true)
    [ -n "$connection" ] && break
    note=$(xdotool search --onlyvisible --name '^Конфигуратор КВР - ЗУВ - Ярен-М$' 2>/dev/null | head -1 || true)
    [ -n "$note" ] && xdotool windowactivate --sync "$note" key Return
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
[ -n "$connection" ] || fail "no connection window; the program said: $(cat "$work/program/out.txt")"
# Closed without connecting: the program asks whether to end ("Нет"), then for the model.
xdotool windowactivate --sync "$connection" key alt+F4
question=$(window '^Конфигуратор КВР - ЗУВ - Ярен-М$')
[ -n "$question" ] || fail "no question on closing the connection window"
xdotool windowactivate --sync "$question" key n
mode=$(window '^Режим конфигуратора$')
[ -n "$mode" ] || fail "no mode window"
xdotool windowactivate --sync "$mode" key Return
main=$(window '^Конфигуратор - ')
[ -n "$main" ] || fail "no main window"
sleep 0.5
same_size "$main" main
click "$main" client-menu
client=$(window '^Клиент$')
[ -n "$client" ] || fail "no client window"
same_size "$client" client
wait_idle 60 || true
sleep 1
idle_kb=$(memory_kb VmRSS)
echo "long-work: the idle client holds $(mb "$idle_kb") MB; the day is $records records of $devices devices"

# ---- the actions -------------------------------------------------------------------------

click "$client" open
dialog=$(window '^Открыть$')
[ -n "$dialog" ] || fail "no open dialog"
xdotool windowactivate --sync "$dialog" type --delay 2 "$work/day.zuv"
watch_ready
watch_go
xdotool key Return
wait_action_end
watch_end open

watch_ready
watch_go
click "$client" marks-value  # "Маркеры": "Значение"
wait_action_end
watch_end marks

for export in "text ^Сохранение в TXT-файл$" "workbook ^Экспорт в Excel$"; do
    read -r name answer <<< "$export"
    click "$client" "$name"
    folder=$(window '^Обзор папок$')
    [ -n "$folder" ] || fail "no folder dialog for the $name export"
    xdotool windowactivate --sync "$folder"
    watch_ready
    watch_go
    xdotool key Return
    answer_box "$answer" || fail "the $name export did not end"
    watch_end "$name"
done
ls "$work/export" | grep -qi '\.txt$' || fail "no text file"
ls "$work/export" | grep -qi '\.xlsx$' || fail "no workbook"

click "$client" print
answer_and_watch print '^Печать$'
ls "$work/print" | grep -q '\.pdf$' || fail "nothing printed"

click "$client" clear
answer_and_watch clear '^Предупреждение$'
sleep 2
after_kb=$(memory_kb VmRSS)

# ---- rows ----------------------------------------------------------------------------------

for name in open marks text workbook print clear; do
    still_var=still_$name unpainted_var=unpainted_$name
    still=$(awk -v a="${!still_var}" 'BEGIN {printf "%.2f", a / 1000}')
    unpainted=$(awk -v a="${!unpainted_var}" 'BEGIN {printf "%.2f", a / 1000}')
    Name=$(echo "${name:0:1}" | tr a-z A-Z)${name:1}
    row "LongWork${Name}StillBox" "$still" s - - "" - "<= 2 s" "$(awk -v a="$still" 'BEGIN {print (a > 2) ? 1 : 0}')"
    row "LongWork${Name}Unpainted" "$unpainted" s - - "" - "<= 0.5 s" "$(awk -v a="$unpainted" 'BEGIN {print (a > 0.5) ? 1 : 0}')"
done
before_print=$((peak_open > peak_workbook ? peak_open : peak_workbook))
row LongWorkPrintPeak "$(mb "$peak_print")" MB PeakBeforePrint "$(mb "$before_print")" MB \
    "$(awk -v a="$peak_print" -v b="$before_print" 'BEGIN {printf "%.2f", a / b}')" "<= 1.1" \
    "$(awk -v a="$peak_print" -v b="$before_print" 'BEGIN {print (a > 1.1 * b) ? 1 : 0}')"
row ClientClearedAfterSequence "$(mb "$after_kb")" MB IdleClientBeforeOpen "$(mb "$idle_kb")" MB \
    "$(awk -v a="$after_kb" -v b="$idle_kb" 'BEGIN {printf "%.2f", a / b}')" "<= 1.5" \
    "$(awk -v a="$after_kb" -v b="$idle_kb" 'BEGIN {print (a > 1.5 * b) ? 1 : 0}')"
true

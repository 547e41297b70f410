#!/bin/sh
# Runs one CTest entry of a test program: with a temporary folder of its own (so two
# suites of one program never share a file there), and, when OWN_NETWORK is 1, on a
# loopback of its own, where fixed ports are free whatever else runs. The program runs in
# a process group of its own, and whatever it leaves running there when it ends (a peer
# tool a crashed test never stopped) ends with it: it would hold CTest's output open
# until the entry's time-out.
#   run-entry.sh NAME OWN_NETWORK PROGRAM ARGS...
name=$1
own=$2
shift 2
if [ "$own" != inside ]; then
  dir="${TMPDIR:-/tmp}/entries/$(printf %s "$name" | cut -c1-120)"
  rm -rf "$dir"
  mkdir -p "$dir" || exit 1
  export TMPDIR="$dir"
  if [ "$own" = 1 ]; then
    exec unshare -n sh -c 'ip link set lo up && exec sh "$@"' run-entry "$0" "$name" inside "$@"
  fi
fi
end_group() { kill -9 -"$(cat "$TMPDIR/.group" 2>/dev/null)" 2>/dev/null; }
trap 'end_group; exit 143' TERM INT HUP  # CTest's time-out ends the whole group too
setsid -w sh -c 'echo $$ >"$TMPDIR/.group"; exec "$@"' run-entry "$@" &
wait $!
rc=$?
end_group
exit $rc

#!/bin/sh
# Runs one CTest entry of a test program: with a temporary folder of its own (so two
# suites of one program never share a file there), and, when OWN_NETWORK is 1, on a
# loopback of its own, where fixed ports are free whatever else runs.
#   run-entry.sh NAME OWN_NETWORK PROGRAM ARGS...
name=$1
own=$2
shift 2
dir="${TMPDIR:-/tmp}/entries/$(printf %s "$name" | cut -c1-120)"
rm -rf "$dir"
mkdir -p "$dir" || exit 1
export TMPDIR="$dir"
if [ "$own" = 1 ]; then
  exec unshare -n sh -c 'ip link set lo up && exec "$@"' run-entry "$@"
fi
exec "$@"

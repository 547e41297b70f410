#!/bin/bash
# Runs every fuzz target of a build for so many inputs each, starting from its corpus,
# and goes on past a target that finds something, so that one find hides no other. At
# the end it names every target that found something and the inputs it kept, and exits
# with 1 if any did.
#   run-fuzz.sh TARGET_DIR CORPUS_DIR FOUND_DIR RUNS
# Each fuzz_<name> in TARGET_DIR starts from CORPUS_DIR/<name>; new inputs go to
# FOUND_DIR/<name>, the inputs that failed to FOUND_DIR/<name>-crash-… and the like.
targets=$1
corpus=$2
found_dir=$3
runs=$4
mkdir -p "$found_dir" || exit 2
# A target's inputs kept, each with the time it was written: what a run adds or writes
# again is what its lines after the run have that those before it had not. (A stamp
# file older than the finds misses those written within the clock's tick after it.)
kept() {
  find "$found_dir" -maxdepth 1 -type f -name "$1-*" -printf '%T@ %p\n' | sort
}
found=()
declare -A finds
for f in "$targets"/fuzz_*; do
  [ -f "$f" ] && [ -x "$f" ] || continue
  name=$(basename "$f")
  name=${name#fuzz_}
  mkdir -p "$found_dir/$name"
  echo "$name: $runs runs"
  before=$(kept "$name")
  if ! "$f" -runs="$runs" -print_final_stats=1 -artifact_prefix="$found_dir/$name-" \
    "$found_dir/$name" "$corpus/$name"; then
    found+=("$name")
    finds[$name]=$(comm -13 <(echo "$before") <(kept "$name") | cut -d' ' -f2- | sort)
  fi
done
if [ ${#found[@]} -eq 0 ]; then
  echo "fuzz: nothing found"
  exit 0
fi
echo "fuzz: ${#found[@]} target(s) found something:"
for name in "${found[@]}"; do
  echo "  $name"
  [ -n "${finds[$name]}" ] && echo "${finds[$name]}" | sed 's/^/    /'
done
exit 1

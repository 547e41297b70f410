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
stamp=$(mktemp "$found_dir/.run.XXXXXX") || exit 2
trap 'rm -f "$stamp"' EXIT
found=()
for f in "$targets"/fuzz_*; do
  [ -f "$f" ] && [ -x "$f" ] || continue
  name=$(basename "$f")
  name=${name#fuzz_}
  mkdir -p "$found_dir/$name"
  echo "$name: $runs runs"
  "$f" -runs="$runs" -print_final_stats=1 -artifact_prefix="$found_dir/$name-" \
    "$found_dir/$name" "$corpus/$name" || found+=("$name")
done
if [ ${#found[@]} -eq 0 ]; then
  echo "fuzz: nothing found"
  exit 0
fi
echo "fuzz: ${#found[@]} target(s) found something:"
for name in "${found[@]}"; do
  echo "  $name"
  find "$found_dir" -maxdepth 1 -type f -name "$name-*" -newer "$stamp" | sort | sed 's/^/    /'
done
exit 1

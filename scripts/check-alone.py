#!/usr/bin/env python3
"""Checks that each recently changed source compiles on its own.

The test build compiles a folder's sources in unity batches, where a file that forgot an
include still compiles because a neighbour in its batch included it; a developer's own
build, without batches, then stops there. This check compiles each source changed in the
last day of commits before HEAD (and any uncommitted one), alone and syntax only, with
the flags a build without batches gives it: a configure-only tree under BUILD_DIR/alone
holds those flags, and nothing is built there.

usage: check-alone.py BUILD_DIR [JOBS]   exit 1 when a file does not compile alone
"""
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys

# At most this many files, the most recently changed first: a day's change is checked in
# full, while a large reshuffle does not swallow the test run's time.
MAX_FILES = 60


def changed_sources(top):
    head_time = subprocess.run(["git", "log", "-1", "--format=%ct"], cwd=top,
                               capture_output=True, text=True).stdout.strip()
    if not head_time:
        return []
    since = int(head_time) - 24 * 3600
    log = subprocess.run(["git", "log", f"--since={since}", "--name-only", "--format="],
                         cwd=top, capture_output=True, text=True).stdout.split()
    dirty = subprocess.run(["git", "status", "--porcelain"], cwd=top,
                           capture_output=True, text=True).stdout.splitlines()
    names = [line[3:].strip() for line in dirty] + log
    seen, files = set(), []
    for name in names:
        if name.endswith(".cpp") and name not in seen and os.path.isfile(os.path.join(top, name)):
            seen.add(name)
            files.append(name)
    return files[:MAX_FILES]


def configure(top, tree):
    subprocess.run(["cmake", "-S", top, "-B", tree, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Debug",
                    "-DBUILD_TESTS=ON", "-DCMAKE_UNITY_BUILD=OFF", "-DTEST_PCH=OFF",
                    "-DLIBRARY_PCH=OFF"],
                   check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(tree, "compile_commands.json")) as f:
        return {os.path.realpath(e["file"]): e for e in json.load(f)}


def syntax_only(entry):
    args = shlex.split(entry["command"])
    out = []
    skip = False
    for a in args:
        if skip:
            skip = False
            continue
        if a == "-o":
            skip = True
            continue
        out.append(a)
    result = subprocess.run(out + ["-fsyntax-only", "-w"], cwd=entry["directory"],
                            capture_output=True, text=True)
    return result.returncode, result.stderr


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    top = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
    tree = os.path.join(os.path.realpath(sys.argv[1]), "alone")
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else os.cpu_count()
    files = changed_sources(top)
    if not files:
        return 0
    commands = configure(top, tree)
    entries = [(f, commands[os.path.realpath(os.path.join(top, f))]) for f in files
               if os.path.realpath(os.path.join(top, f)) in commands]
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for (name, _), (code, err) in zip(entries, pool.map(lambda e: syntax_only(e[1]), entries)):
            if code != 0:
                failed.append(name)
                print(f"{name} does not compile on its own (it leans on a neighbour in its batch):")
                print("\n".join(err.splitlines()[:8]))
    print(f"check-alone: {len(entries)} changed sources compiled alone, {len(failed)} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

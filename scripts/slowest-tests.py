#!/usr/bin/env python3
"""Prints the slowest CTest entries of the last run (from CTest's LastTest.log), so
that a new slow test is seen at once.

    slowest-tests.py BUILD_DIR [COUNT]
"""
import pathlib
import re
import sys


def entry_times(log_text):
    """(seconds, name) of every entry the log holds."""
    times = []
    name = None
    for line in log_text.splitlines():
        started = re.match(r"^\d+/\d+ Test: (.+)$", line)
        if started:
            name = started.group(1).strip()
            continue
        took = re.match(r"^Test time =\s*([0-9.]+) sec", line)
        if took and name is not None:
            times.append((float(took.group(1)), name))
            name = None
    return times


def main():
    build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    log = build / "Testing" / "Temporary" / "LastTest.log"
    if not log.exists():
        return 0
    times = sorted(entry_times(log.read_text(errors="replace")), reverse=True)
    if not times:
        return 0
    print(f"The slowest {min(count, len(times))} of {len(times)} test entries:")
    for seconds, name in times[:count]:
        print(f"  {seconds:8.2f} s  {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Checks that no layer of the tree includes a header of a layer above it.

Each source folder is a layer; LAYERS lists, for each, the layers it stands on
directly (what its library links). A file may include headers of its own layer and of
every layer below it, directly or through others. Tests, benchmarks and fuzz targets
may include anything. Prints each wrong include and exits 1 when there is one.
"""
import os
import re
import sys

LAYERS = {
    "platform/rtl": [],
    "platform/sys": ["platform/rtl"],
    "platform/gfx": ["platform/rtl", "platform/sys"],
    "platform/win": ["platform/gfx"],
    "platform/ui": ["platform/win"],
    "platform/ui/controls": ["platform/ui"],
    "platform/ui/dialogs": ["platform/ui/controls"],
    "platform/ui/grids": ["platform/ui/controls"],
    "platform/comm": ["platform/rtl"],
    "platform/net": ["platform/win"],
    "platform/ole": ["platform/ui/controls"],
    "platform/print": ["platform/ui/dialogs"],
    "platform/backend/headless": ["platform/ui/dialogs"],
    "platform/backend/x11": ["platform/ui/dialogs"],
    "grid": ["platform/ui/grids", "platform/ui/dialogs", "platform/ole", "platform/print"],
    "grid/editors": ["grid"],
    "controls/base": ["platform/ui/dialogs", "platform/ole", "platform/print"],
    "controls": ["controls/base"],
    "serial": ["platform/ui/controls", "platform/comm", "platform/net"],
    "app": ["grid/editors", "controls", "serial", "platform/comm", "platform/net"],
    "charts/canvas": ["platform/ui/dialogs", "platform/ole", "platform/print"],
    "charts": ["charts/canvas"],
    "app/client": ["app", "charts"],
    "app/program": ["app/client", "platform/backend/x11"],
    "tools": ["app/client"],
}
UNCHECKED = ("tests/", "bench/", "fuzz/")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def below(layer, seen=None):
    """The layers a layer may include: itself and everything under it."""
    seen = set() if seen is None else seen
    if layer in seen:
        return seen
    seen.add(layer)
    for lower in LAYERS[layer]:
        below(lower, seen)
    return seen


def layer_of(path):
    """The deepest layer folder holding a path; None outside every layer."""
    folder = os.path.dirname(path)
    while folder:
        if folder in LAYERS:
            return folder
        folder = os.path.dirname(folder)
    return None


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    os.chdir(root)
    wrong = []
    for top in ("platform", "grid", "controls", "serial", "app", "charts", "tools"):
        for folder, _, files in os.walk(top):
            for name in files:
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(folder, name)
                own = layer_of(path)
                if own is None or path.startswith(UNCHECKED):
                    continue
                allowed = below(own)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = layer_of(m.group(1))
                        if target is not None and target not in allowed:
                            wrong.append(f"{path}:{number}: {own} includes {m.group(1)} ({target} is above it)")
    for w in wrong:
        print(w)
    if wrong:
        print(f"{len(wrong)} include(s) reach a layer above their own.", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Checks that no layer of the tree includes a header of a layer above it.

Each source folder the top CMakeLists.txt builds (SOURCE_FOLDERS) is a layer, and the
layers it stands on directly are the project libraries its own CMakeLists.txt links
(project_library's DEPS, target_link_libraries). The build's link lists are thus the one
statement of the layering, and this check holds the includes to them: a file may include
headers of its own layer and of every layer below it, directly or through others. Tests,
benchmarks and fuzz targets may include anything. Prints each wrong include and exits 1
when there is one. An argument names another tree to check (the tests use it).
"""
import os
import re
import sys

UNCHECKED = ("tests/", "bench/", "fuzz/")
TOPS = ("platform", "grid", "controls", "serial", "app", "charts", "tools")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
COMMAND = re.compile(r"\b(\w+)\s*\(([^()]*)\)")
LINK_KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "DEPS", "SOURCES", "STATIC", "SHARED", "OBJECT"}


def cmake_commands(path):
    """Each command of a CMake file as its name and its arguments, comments left out."""
    with open(path, encoding="utf-8") as f:
        text = "\n".join(line.split("#", 1)[0] for line in f)
    for m in COMMAND.finditer(text):
        yield m.group(1).lower(), m.group(2).split()


def source_folders(root):
    """The folders the top CMakeLists.txt builds, in its order, that have a CMakeLists.txt."""
    for name, args in cmake_commands(os.path.join(root, "CMakeLists.txt")):
        if name == "set" and args and args[0] == "SOURCE_FOLDERS":
            return [d for d in args[1:] if os.path.exists(os.path.join(root, d, "CMakeLists.txt"))]
    raise SystemExit("CMakeLists.txt sets no SOURCE_FOLDERS")


def read_layers(root):
    """Each layer folder and the layer folders whose libraries it links."""
    owner, links = {}, {}
    for folder in source_folders(root):
        links[folder] = []
        for name, args in cmake_commands(os.path.join(root, folder, "CMakeLists.txt")):
            if name in ("project_library", "add_library", "add_executable") and args:
                owner[args[0]] = folder
            if name == "project_library" and "DEPS" in args:
                links[folder] += args[args.index("DEPS") + 1:]
            elif name == "target_link_libraries" and args:
                links[folder] += args[1:]
    layers = {}
    for folder, libraries in links.items():
        lower = (owner.get(lib) for lib in libraries if lib not in LINK_KEYWORDS)
        layers[folder] = sorted({f for f in lower if f is not None and f != folder})
    return layers


def below(layers, layer, seen=None):
    """The layers a layer may include: itself and everything under it."""
    seen = set() if seen is None else seen
    if layer in seen:
        return seen
    seen.add(layer)
    for lower in layers[layer]:
        below(layers, lower, seen)
    return seen


def layer_of(layers, path):
    """The deepest layer folder holding a path; None outside every layer."""
    folder = os.path.dirname(path)
    while folder:
        if folder in layers:
            return folder
        folder = os.path.dirname(folder)
    return None


def wrong_includes(root):
    layers = read_layers(root)
    wrong = []
    for top in TOPS:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.relpath(os.path.join(folder, name), root)
                own = layer_of(layers, path)
                if own is None or path.startswith(UNCHECKED):
                    continue
                allowed = below(layers, own)
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = layer_of(layers, m.group(1))
                        if target is not None and target not in allowed:
                            wrong.append(f"{path}:{number}: {own} includes {m.group(1)} ({target} is not linked by it)")
    return wrong


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    wrong = wrong_includes(root)
    for w in wrong:
        print(w)
    if wrong:
        print(f"{len(wrong)} include(s) reach a layer their own does not link.", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

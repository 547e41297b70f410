#!/usr/bin/env python3
"""Checks that the names a developer document gives in backticks still stand for
something in the tree: a path (`app/MainTCP.cpp`, `grid/`) must exist, a file named
alone (`Main.cpp`) must be some file's name, and each identifier of a name
(`TMain_Form::ApplyReply`, `Pars_RedIzevozUvuv->Repaint()`) must occur as a word in the
sources. Spans with spaces or wildcards (`make test`, `VerObj*`) are left alone. Prints
each stale name with its line and exits 1 when there is one. Arguments: the documents
(ARCHITECTURE.md by default), and --root to check another tree (the tests use it).
"""
import argparse
import os
import re
import sys

SOURCE_TOPS = ("app", "grid", "platform", "controls", "serial", "charts", "tools", "tests", "bench", "fuzz",
               "scripts")
SOURCE_ENDINGS = (".h", ".cpp", ".py", ".sh", ".txt", ".cmake")
SPAN = re.compile(r"`([^`\n]+)`")
WORD = re.compile(r"\w+")
FILE_NAME = re.compile(r"^[\w.-]+\.\w+$")


def tree_files(root):
    skip = {".git", "build"}
    for top in ["."] + [t for t in SOURCE_TOPS if os.path.isdir(os.path.join(root, t))]:
        base = os.path.join(root, top)
        for folder, dirs, files in os.walk(base):
            if top == ".":
                dirs[:] = []
            dirs[:] = [d for d in dirs if d not in skip]
            for name in files:
                yield os.path.join(folder, name)


def stale_names(root, document):
    names, words = set(), set()
    for path in tree_files(root):
        names.add(os.path.basename(path))
        if path.endswith(SOURCE_ENDINGS):
            with open(path, encoding="utf-8", errors="replace") as f:
                words.update(WORD.findall(f.read()))
    with open(os.path.join(root, document), encoding="utf-8") as f:
        lines = f.read().splitlines()
    for number, line in enumerate(lines, 1):
        for span in SPAN.findall(line):
            if any(c.isspace() or c in "*<>=" for c in span.replace("->", "")):
                continue
            if "/" in span:
                found = os.path.exists(os.path.join(root, span))
            elif FILE_NAME.match(span) and not span.endswith("()"):
                found = span in names
            else:
                found = all(word in words for word in WORD.findall(span))
            if not found:
                yield number, span


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("documents", nargs="*", default=["ARCHITECTURE.md"])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    args = parser.parse_args()
    failed = False
    for document in args.documents:
        for number, span in stale_names(args.root, document):
            print(f"{document}:{number}: `{span}` names nothing in the tree")
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

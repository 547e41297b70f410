#!/usr/bin/env python3
"""Checks that the names a developer document gives in backticks still stand for
something in the tree: a path (`app/MainTCP.cpp`, `grid/`) must exist, a file named
alone (`Main.cpp`) must be some file's name, and each identifier of a name
(`TMain_Form::ApplyReply`, `Pars_RedIzevozUvuv->Repaint()`) must occur as a word in the
sources. Spans with spaces or wildcards (`make test`, `VerObj*`) are left alone.

Where the document gives a name with its file, the file must define it (a type, an
exception class of the run-time library's macro, a function, a member or a variable
declared there, not merely used): the file in parentheses after the name or after a list
of names (`A`, `B` and `C` (`app/X.cpp`), also "(declared in `app/X.h`"), or after the
name and a comma or "in" (`A`, `app/X.cpp`; `A` in `X.cpp`). In a road of calls joined by
arrows, a name without a file of its own is held to the file of the next name after it
that has one (`A` (`app/X.cpp`) → `B` → `C` (`app/Y.cpp`): `B` and `C` in `app/Y.cpp`).

The header maps are held the same way: the comment that opens a header (the lines of
`//` before its first line of code) may say which file holds what, as a file name with
what it holds in parentheses after it ("ZUVClientCharts.cpp (the marks group's choice in
Marks_ZEVRadioGroupChange, ...)"). Each file such a map names must exist beside the
header or elsewhere in the tree (but a system's header, all small letters), and each name of code in its parentheses (a word with
an underscore or a capital after its first letter, as identifiers are written here)
must be defined in that file.

Prints each stale name with its line and exits 1 when there is one. Arguments: the
documents (ARCHITECTURE.md by default), and --root to check another tree (the tests use
it).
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
# What joins the names of one list, and what lies between a name (or a list's last
# name) and its file.
LIST_JOIN = re.compile(r"\s*(?:,|\band\b|\bor\b)\s*$")
# What joins two hops of a road of calls: an arrow, after a name or after its file.
ARROW = re.compile(r"^\)?\s*→\s*$")
TO_FILE = re.compile(r"^(?:\s+\((?:declared in\s+)?|,\s+|\s+in\s+)$")
IDENTIFIER = re.compile(r"^(?:\w+::)*~?\w+(?:\(\))?$")
# The words that make a line a statement, not a declaration, whatever follows them; and
# those that make it a type's declaration (`struct TReply;`), not a variable's.
STATEMENT_WORDS = "return|else|case|delete|throw|new|goto|co_return|co_await|co_yield"
TYPE_WORDS = "class|struct|union|enum|friend"


def typed(not_first):
    """The start of a line that gives a type before a name: not a statement's words."""
    return rf"^[ \t]*(?!\s*(?:{not_first})\b)[^;{{}}=\n(]*[\w>*&][ \t*&]+"


def bare_file_name(span):
    return FILE_NAME.match(span) is not None and not span.endswith("()")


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


def defines(text, name):
    """Whether a C++ or Python source defines or declares the name: a type, a function
    (declared, or defined in or out of its class), a member or a variable. A name with
    its class (`TGrid::Paint`) is defined out of the class, or declared in it here."""
    name = name.removesuffix("()")
    *scope, last = name.split("::")
    own = re.escape(last)
    function = typed(STATEMENT_WORDS)
    if scope:
        owner = re.escape("::".join(scope))
        if re.search(rf"{function}{owner}::~?{own}[ \t]*\(", text, re.M):
            return True
        if scope[-1] == last and re.search(rf"^[ \t]*{owner}::~?{own}[ \t]*\(", text, re.M):
            return True  # a constructor
        return defines(text, scope[-1]) and defines(text, last)
    patterns = [
        # A type, not declared ahead.
        rf"^[ \t]*(?:template\s*<[^>]*>\s*)?(?:class|struct|union|enum(?:[ \t]+class)?)[ \t]+(?:\w+[ \t]+)?"
        rf"{own}\b(?![ \t]*;)",
        rf"^[ \t]*RTL_EXCEPTION_CLASS\({own}[ \t]*,",  # an exception class (platform/rtl/Exceptions.h)
        rf"^[ \t]*using[ \t]+{own}[ \t]*=",
        rf"^[ \t]*typedef\b[^;]*\b{own}[ \t]*;",
        rf"{function}(?:\w+::)*~?{own}[ \t]*\(",  # a function, of any class
        rf"^[ \t]*(?:\w+::)*{own}::~?{own}[ \t]*\(",  # a type's constructor or destructor
        rf"{typed(STATEMENT_WORDS + '|' + TYPE_WORDS)}{own}[ \t]*(?:=|;|\{{|\[|,)",  # a member or a variable
        rf"^[ \t]*(?:def|class)[ \t]+{own}\b",
    ]
    return any(re.search(p, text, re.M) for p in patterns)


def named_files(spans, text):
    """Each name the document gives with its file: (name, file, where the name starts).
    The names of a list share its file; so do the hops of a road of calls that lead to
    it without a file of their own."""
    group, road = [], []  # the names the next file is for: the list, and the hops before it
    for index, match in enumerate(spans):
        span = match.group(1)
        between = text[spans[index - 1].end():match.start()] if index else ""
        if "/" in span or bare_file_name(span):
            if group and TO_FILE.match(between):
                for name in road + group:
                    yield name.group(1), span, name.start()
            group, road = [], []
        elif IDENTIFIER.match(span):
            if group and LIST_JOIN.match(between):
                group = group + [match]
            else:
                road = road + group if ARROW.match(between) else []
                group = [match]
        else:
            group, road = [], []


def stale_names(root, document):
    names, words, paths = set(), set(), {}
    for path in tree_files(root):
        names.add(os.path.basename(path))
        paths.setdefault(os.path.basename(path), []).append(path)
        if path.endswith(SOURCE_ENDINGS):
            with open(path, encoding="utf-8", errors="replace") as f:
                words.update(WORD.findall(f.read()))
    with open(os.path.join(root, document), encoding="utf-8") as f:
        text = f.read()
    lines = text.splitlines()
    for number, line in enumerate(lines, 1):
        for span in SPAN.findall(line):
            if any(c.isspace() or c in "*<>=" for c in span.replace("->", "")):
                continue
            if "/" in span:
                found = os.path.exists(os.path.join(root, span))
            elif bare_file_name(span):
                found = span in names
            else:
                found = all(word in words for word in WORD.findall(span))
            if not found:
                yield number, span, "names nothing in the tree"
    sources = {}
    for name, file, start in named_files(list(SPAN.finditer(text)), text):
        candidates = [os.path.join(root, file)] if "/" in file else paths.get(file, [])
        candidates = [c for c in candidates if os.path.isfile(c) and c.endswith(SOURCE_ENDINGS)]
        if not candidates:
            continue  # a missing file is reported above
        for candidate in candidates:
            if candidate not in sources:
                with open(candidate, encoding="utf-8", errors="replace") as f:
                    sources[candidate] = f.read()
        if not any(defines(sources[c], name) for c in candidates):
            yield text.count("\n", 0, start) + 1, name, f"is not defined in `{file}`"


# A file a header's map names (a wildcard is a family of files, left alone), and the code
# names among what it says the file holds.
MAP_FILE = re.compile(r"(?<![\w/*.-])([\w.-]+\.(?:cpp|h))\b(?![*\w])")
CODE_NAME = re.compile(r"(?<![\w.:*])((?:[A-Za-z]\w*::)*~?[A-Za-z][A-Za-z0-9]*(?:_[A-Za-z0-9]+)*)(?![\w.*(-])")


def is_code_name(word):
    last = word.split("::")[-1].lstrip("~")
    return re.fullmatch(r"[A-Za-z0-9_]+", last) is not None and (
        "_" in last.strip("_") or re.search(r"[a-z0-9][A-Z]", last) is not None)


def header_map(text):
    """The comment that opens a header, as one text with its `//` taken off each line, and
    the number of each of its lines."""
    lines, numbers = [], []
    for number, line in enumerate(text.splitlines(), 1):
        stripped = line.strip()
        if stripped.startswith("//"):
            lines.append(stripped[2:])
            numbers.append(number)
        elif stripped and not stripped.startswith("#pragma"):
            break
    return "\n".join(lines), numbers


def parenthesized(text, start):
    """What the parentheses opening at start hold, nested ones included."""
    depth = 0
    for index in range(start, len(text)):
        depth += {"(": 1, ")": -1}.get(text[index], 0)
        if depth == 0:
            return text[start + 1:index]
    return text[start + 1:]


def stale_map_names(root):
    """Each stale name of the headers' maps: (header, line, name, why)."""
    paths, sources = {}, {}
    files = list(tree_files(root))
    for path in files:
        paths.setdefault(os.path.basename(path), []).append(path)

    def source(path):
        if path not in sources:
            with open(path, encoding="utf-8", errors="replace") as f:
                sources[path] = f.read()
        return sources[path]

    for header in files:
        if not header.endswith(".h") or os.sep + "tests" + os.sep in header:
            continue
        comment, numbers = header_map(source(header))
        if not comment:
            continue
        for match in MAP_FILE.finditer(comment):
            name = match.group(1)
            line = numbers[comment.count("\n", 0, match.start())]
            beside = os.path.join(os.path.dirname(header), name)
            candidates = [beside] if os.path.isfile(beside) else paths.get(name, [])
            if not candidates:
                if name != name.lower():  # a system's header is all small letters
                    yield header, line, name, "names nothing in the tree"
                continue
            after = comment[match.end():]
            if not after.lstrip(" ").startswith("("):
                continue
            held = parenthesized(after, after.index("("))
            for code in CODE_NAME.finditer(held):
                word = code.group(1)
                if not is_code_name(word):
                    continue
                if not any(defines(source(c), word) for c in candidates):
                    where = numbers[comment.count("\n", 0, match.end() + code.start())]
                    yield header, where, word, f"is not defined in `{name}`"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("documents", nargs="*", default=["ARCHITECTURE.md"])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    args = parser.parse_args()
    failed = False
    for header, number, span, why in stale_map_names(args.root):
        print(f"{os.path.relpath(header, args.root)}:{number}: `{span}` {why}")
        failed = True
    for document in args.documents:
        for number, span, why in stale_names(args.root, document):
            print(f"{document}:{number}: `{span}` {why}")
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

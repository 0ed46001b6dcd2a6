#!/usr/bin/env python3
"""Fails when an event filter compares the watched object before it tests the event's type.

Usage: python3 CheckEventFilterOrder.py <folder holding src/>

A filter sees every event of what it watches, also those sent while the watched widget is
being destroyed, when it is no longer of its own class: comparing it then with a guarded
widget (a QPointer casts what it holds), or reaching a member widget through an accessor, is
undefined. So in every eventFilter(QObject *watched, QEvent *event) under src/, a comparison
of the watched object with anything but this, nullptr or the raw parent (parent(),
parentWidget()) comes after a test of the event's type: earlier in the same condition
(event->type() == ... && watched == ...), inside a block that only such a test opens (an if
on the type, a switch on it), or after an early return on the type. A local holding the type
(const auto type = event->type()) counts as the type. Comments, string and character literals
are blanked out first; each problem is reported as file:line.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from CheckLogicSharedInstances import blank_comments_and_literals  # noqa: E402

SOURCES = (".h", ".cpp", ".inc")
DEFINITION = re.compile(
    r"\beventFilter\s*\(\s*QObject\s*\*\s*(?P<watched>\w+)\s*,\s*QEvent\s*\*\s*(?P<event>\w+)\s*\)"
    r"\s*(?:const\s*)?(?:override\s*)?(?:final\s*)?\{")


def source_files(root):
    out = []
    for dirpath, _, filenames in os.walk(os.path.join(root, "src")):
        rel_dir = os.path.relpath(dirpath, root).replace(os.sep, "/")
        out += [rel_dir + "/" + f for f in filenames if f.endswith(SOURCES)]
    return sorted(out)


def body_end(code, open_brace):
    depth = 0
    for i in range(open_brace, len(code)):
        if code[i] == "{":
            depth += 1
        elif code[i] == "}":
            depth -= 1
            if depth == 0:
                return i
    return len(code)


def problems_in(code, watched, event, start, end):
    """Offsets of the comparisons of watched that come before any test of the event's type."""
    type_names = {re.escape(event) + r"\s*->\s*type\s*\(\s*\)", re.escape(event) + r"\s*\.\s*type\s*\(\s*\)"}
    # A local made from the type (or from such a local) stands for it.
    assignments = [(m.group(1), m.group(2)) for m in re.finditer(r"\b(\w+)\s*=(?!=)\s*([^;]*);", code[start:end])]
    grown = True
    while grown:
        grown = False
        type_test = re.compile("|".join(sorted(type_names)))
        for name, value in assignments:
            alias = r"\b" + re.escape(name) + r"\b"
            if alias not in type_names and type_test.search(value):
                type_names.add(alias)
                grown = True
    type_test = re.compile("|".join(sorted(type_names)))
    operand = r"[\w:]+(?:\s*(?:->|\.)\s*\w+)*(?:\s*\(\s*\))?"
    comparison = re.compile(r"\b" + re.escape(watched) + r"\s*[!=]=\s*(?P<right>" + operand + ")"
                            r"|(?P<left>" + operand + r")\s*[!=]=\s*" + re.escape(watched) + r"\b")
    found = []
    # Blocks opened inside the filter, each with whether a type test opened it.
    stack = [False]
    statement = start
    i = start
    while i < end:
        c = code[i]
        if c == "{":
            opener = code[statement:i]
            stack.append(stack[-1] or bool(type_test.search(opener)))
            statement = i + 1
        elif c == "}":
            if len(stack) > 1:
                stack.pop()
            statement = i + 1
        elif c == ";":
            # "if (type != X) return ...;" guards the rest of its block.
            if re.match(r"\s*if\s*\(", code[statement:i]) and re.search(r"\)\s*return\b", code[statement:i]) \
                    and type_test.search(code[statement:i]):
                stack[-1] = True
            statement = i + 1
        else:
            m = comparison.match(code, i) if (c.isalpha() or c == "_" or c == "(") else None
            if m and (i == 0 or not (code[i - 1].isalnum() or code[i - 1] == "_")):
                other = re.sub(r"\s+", "", m.group("right") or m.group("left") or "")
                harmless = other in ("this", "nullptr", "0", "NULL", "parent()", "parentWidget()")
                earlier = code[statement:i]
                if not harmless and not stack[-1] and not type_test.search(earlier):
                    found.append(i)
                i = m.end()
                continue
        i += 1
    return found


def check(root):
    files = source_files(root)
    problems = []
    filters = 0
    for path in files:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            code = blank_comments_and_literals(f.read())
        for m in DEFINITION.finditer(code):
            filters += 1
            open_brace = m.end() - 1
            end = body_end(code, open_brace)
            for offset in problems_in(code, m.group("watched"), m.group("event"), open_brace + 1, end):
                line = code.count("\n", 0, offset) + 1
                problems.append(f"{path}:{line}: compares {m.group('watched')} before testing "
                                f"{m.group('event')}->type(); test the type first")
    for problem in problems:
        print(problem)
    if problems:
        print(f"event filter order: {len(problems)} problems in {filters} event filters")
        return 1
    print(f"event filter order: {filters} event filters test the type first")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2 or not os.path.isdir(os.path.join(sys.argv[1], "src")):
        sys.exit("usage: CheckEventFilterOrder.py <folder with src/ in it>")
    sys.exit(check(os.path.abspath(sys.argv[1])))

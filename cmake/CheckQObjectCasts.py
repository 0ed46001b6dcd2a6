#!/usr/bin/env python3
"""Fails when findChild, findChildren or qobject_cast is asked for a class without Q_OBJECT.

Usage: python3 CheckQObjectCasts.py <folder holding src/ (and tests/)>

These casts test the meta-object, and a class without Q_OBJECT has none of its own: it
answers with the nearest one above it (QObject's, QWidget's), so findChild<Helper *>() hands
back the first child of any kind, and the caller then uses a QTimer or a layout as its helper.
For such a class, platform::directChildOfType / directChildrenOfType (dynamic_cast) is the
form to use. A class counts as having its meta-object when a declaration of it, anywhere under
src/ or tests/, carries Q_OBJECT or Q_GADGET; classes declared nowhere there (Qt's own) pass.
Comments, string and character literals are blanked out first; each problem is reported as
file:line.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from CheckEventFilterOrder import body_end  # noqa: E402
from CheckLogicSharedInstances import blank_comments_and_literals  # noqa: E402

SOURCES = (".h", ".cpp", ".inc")
DECLARATION = re.compile(r"\b(?:class|struct)\s+(?:[A-Z_]+_EXPORT\s+)?(?P<name>[A-Za-z_]\w*)\s*(?:final\s*)?"
                         r"(?::[^;{()]*)?\{")
CAST = re.compile(r"\b(?P<call>findChildren|findChild|qobject_cast)\s*<\s*(?:const\s+)?"
                  r"(?:\w+::)*(?P<name>[A-Za-z_]\w*)\s*(?:const\s*)?\*")
TEMPLATE_PARAMETER = re.compile(r"[<,]\s*(?:class|typename)\s+(\w+)")
ALIAS = re.compile(r"\busing\s+(\w+)\s*=\s*((?:\w+::)*\w+)\s*;")
META = re.compile(r"\bQ_(?:OBJECT|GADGET)\b")


def source_files(root):
    out = []
    for top in ("src", "tests"):
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames[:] = [d for d in dirnames if d != "fixtures"]
            rel_dir = os.path.relpath(dirpath, root).replace(os.sep, "/")
            out += [rel_dir + "/" + f for f in filenames if f.endswith(SOURCES)]
    return sorted(out)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    codes = {}
    with_meta, without_meta = set(), set()
    for rel in source_files(root):
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            code = blank_comments_and_literals(f.read())
        codes[rel] = code
        for m in DECLARATION.finditer(code):
            # Only the class's own level counts: a nested class's Q_OBJECT is not its own.
            inner = code[m.end() - 1:body_end(code, m.end() - 1)]
            own = inner[1:]
            while re.search(r"\{[^{}]*\}", own):
                own = re.sub(r"\{[^{}]*\}", "", own)
            (with_meta if META.search(own) else without_meta).add(m.group("name"))
    problems, casts = [], 0
    for rel, code in codes.items():
        # A template's parameter stands for whatever its callers give.
        parameters = set(TEMPLATE_PARAMETER.findall(code))
        aliases = {a: target.split("::")[-1] for a, target in ALIAS.findall(code)}
        for m in CAST.finditer(code):
            casts += 1
            name = aliases.get(m.group("name"), m.group("name"))
            if name in without_meta and name not in with_meta and name not in parameters:
                line = code.count("\n", 0, m.start()) + 1
                problems.append(f"{rel}:{line}: {m.group('call')}<{name} *> on a class without Q_OBJECT "
                                f"(it matches any QObject; use platform::directChildOfType)")
    for p in problems:
        print(p)
    print(f"qobject casts: {len(problems)} problems in {casts} casts")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

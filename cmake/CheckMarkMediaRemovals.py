#!/usr/bin/env python3
"""Fails when mark code deletes a file other than through the file registry.

Usage: python3 CheckMarkMediaRemovals.py <folder holding src/>

A mark's photo, voice note or video may be named by more than the mark at hand: another
track's mark (a continued track, a track saved from a recording), a recording's draft, an
interest point saved from the mark. So the screens and services of marks remove such files
only through MarkPointMedia (removeFile, removeUnnamed), which asks FileReferenceRegistry
whether a stored record still names them. Under the mark folders below, and in the main map's
recording marks, a QFile::remove, a QFile's remove() or a QDir's remove() is reported as
file:line. Comments, string and character literals are blanked out first.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from CheckLogicSharedInstances import blank_comments_and_literals  # noqa: E402

FOLDERS = ("src/Points/Screens/Marks/", "src/Points/Services/Marks/", "src/Points/Kit/Marks/")
FILES = ("src/Map/Kit/MainMap/TrackMainViewControllerMarks.cpp",)
SOURCES = (".h", ".cpp", ".inc")
REMOVALS = (
    re.compile(r"\bQFile\s*::\s*remove\s*\("),
    re.compile(r"\bQFile\s*\([^;]*?\)\s*\.\s*remove\s*\("),
    re.compile(r"\bQDir\s*\([^;]*?\)\s*\.\s*remove\s*\("),
)


def mark_sources(root):
    out = []
    for dirpath, _, filenames in os.walk(os.path.join(root, "src")):
        rel_dir = os.path.relpath(dirpath, root).replace(os.sep, "/") + "/"
        for f in filenames:
            path = rel_dir + f
            if f.endswith(SOURCES) and (path.startswith(FOLDERS) or path in FILES):
                out.append(path)
    return sorted(out)


def removals_in(text):
    code = blank_comments_and_literals(text)
    lines = set()
    for pattern in REMOVALS:
        for m in pattern.finditer(code):
            lines.add(code.count("\n", 0, m.start()) + 1)
    return sorted(lines)


def check(root):
    files = mark_sources(root)
    problems = []
    for path in files:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for line in removals_in(text):
            problems.append(f"{path}:{line}: removes a file around the file registry; use MarkPointMedia::removeFile "
                            f"or removeUnnamed (Points/Services/Marks/MarkPointMedia.h)")
    for problem in problems:
        print(problem)
    if problems:
        print(f"mark media removals: {len(problems)} removals around the registry in {len(files)} files")
        return 1
    print(f"mark media removals: {len(files)} files, none removes around the registry")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2 or not os.path.isdir(os.path.join(sys.argv[1], "src")):
        sys.exit("usage: CheckMarkMediaRemovals.py <folder with src/ in it>")
    sys.exit(check(os.path.abspath(sys.argv[1])))

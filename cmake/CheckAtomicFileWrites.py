#!/usr/bin/env python3
"""Fails when user data could reach a file other than through the atomic writer.

Usage: python3 CheckAtomicFileWrites.py <folder holding src/>

Files are written through platform::AtomicFileWriter and writeFileAtomically
(src/Platform/Foundation/AtomicFile.h): they flush, sync and count every byte before the new
file takes the old one's place. QSaveFile alone does not: its commit can answer true when its
final flush failed on a full disk, leaving an empty file where the old one was. So no file
under src/ but the writer's own names QSaveFile. Comments, string and character literals are
blanked out first (as the shared-instance check does); each use is reported as file:line.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from CheckLogicSharedInstances import blank_comments_and_literals  # noqa: E402

WRITER = ("src/Platform/Foundation/AtomicFile.h", "src/Platform/Foundation/AtomicFile.cpp")
USE = re.compile(r"\bQSaveFile\b")
SOURCES = (".h", ".cpp", ".inc")


def source_files(root):
    out = []
    for dirpath, _, filenames in os.walk(os.path.join(root, "src")):
        rel_dir = os.path.relpath(dirpath, root).replace(os.sep, "/")
        out += [rel_dir + "/" + f for f in filenames if f.endswith(SOURCES)]
    return sorted(out)


def uses_in(text):
    """The line of each use of QSaveFile in code, an #include of it too."""
    # An include's header name is a "string" to the blanking, so includes are read raw.
    lines = set()
    for number, line in enumerate(text.split("\n"), 1):
        if re.match(r"\s*#\s*include\s*[<\"]QSaveFile[>\"]", line):
            lines.add(number)
    code = blank_comments_and_literals(text)
    for m in USE.finditer(code):
        lines.add(code.count("\n", 0, m.start()) + 1)
    return sorted(lines)


def check(root):
    files = source_files(root)
    problems = []
    for path in files:
        if path in WRITER:
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for line in uses_in(text):
            problems.append(f"{path}:{line}: uses QSaveFile; write through platform::writeFileAtomically "
                            f"or AtomicFileWriter (Platform/Foundation/AtomicFile.h)")
    for problem in problems:
        print(problem)
    if problems:
        print(f"atomic file writes: {len(problems)} uses of QSaveFile in {len(files)} files")
        return 1
    print(f"atomic file writes: {len(files)} files, none writes around the atomic writer")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2 or not os.path.isdir(os.path.join(sys.argv[1], "src")):
        sys.exit("usage: CheckAtomicFileWrites.py <folder with src/ in it>")
    sys.exit(check(os.path.abspath(sys.argv[1])))

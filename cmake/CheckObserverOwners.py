#!/usr/bin/env python3
"""Fails when a screen or kit file observes notes without an owner, or reads a note's poster.

Usage: python3 CheckObserverOwners.py <folder holding src/>

A note may be posted from a worker. Delivered to an observer with an owner it runs on the
owner's thread (queued there from another), and ends with the owner; an observer without one
runs on the posting thread, where a screen's widgets must not be touched, and outlives the
screen unless removed by hand. So every file under a Screens/ or Kit/ folder of src/ is read,
with its comments and literals blanked out, and two things are reported as file:line:

- a NotificationCenter addObserver call with three arguments (name, object, block): the
  ownerless form. The owner form takes the owner first: addObserver(this, name, object, block).
  A call counts when made on defaultCenter() or on a name the file binds to it.
- a note's `object` used for anything but a comparison (==, !=) or a test of whether there is
  one: the poster may be gone by the time a queued delivery runs, so what an observer reads
  travels in the user info. A note is the parameter of a block taking a Notification.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from CheckLogicSharedInstances import blank_comments_and_literals  # noqa: E402

SOURCES = (".h", ".cpp", ".inc")
CENTER_BINDING = re.compile(r"(?:NotificationCenter\s*&\s*(\w+)\s*=|\b(?:auto|const\s+auto|auto\s*const)\s*&\s*(\w+)\s*=\s*"
                            r"(?:platform::)?NotificationCenter::defaultCenter\s*\(\s*\))")
CENTER_PARAMETER = re.compile(r"NotificationCenter\s*&\s*(\w+)\s*[,)]")
NOTE_PARAMETER = re.compile(r"\(\s*(?:const\s+)?(?:platform::)?Notification\s*&\s*(\w+)\s*\)")


def screen_files(root):
    out = []
    for dirpath, _, filenames in os.walk(os.path.join(root, "src")):
        rel_dir = os.path.relpath(dirpath, root).replace(os.sep, "/")
        if "/Screens/" in rel_dir + "/" or "/Kit/" in rel_dir + "/":
            out += [rel_dir + "/" + f for f in filenames if f.endswith(SOURCES)]
    return sorted(out)


def top_level_arguments(code, open_paren):
    """The number of top-level arguments of the call whose '(' is at open_paren."""
    depth, count, seen = 0, 1, False
    pairs = {"(": ")", "[": "]", "{": "}"}
    closing = set(pairs.values())
    for i in range(open_paren, len(code)):
        c = code[i]
        if c in pairs:
            depth += 1
        elif c in closing:
            depth -= 1
            if depth == 0:
                return count if seen else 0
        elif depth == 1 and c == ",":
            count += 1
        elif depth == 1 and not c.isspace():
            seen = True
    return count


def line_of(code, index):
    return code.count("\n", 0, index) + 1


def ownerless_calls(code):
    names = {m.group(1) or m.group(2) for m in CENTER_BINDING.finditer(code)}
    names |= {m.group(1) for m in CENTER_PARAMETER.finditer(code)}
    receivers = [r"defaultCenter\s*\(\s*\)\s*\."] + [r"\b" + re.escape(n) + r"\s*(?:\.|->)" for n in sorted(names)]
    call = re.compile(r"(?:" + "|".join(receivers) + r")\s*addObserver\s*\(")
    found = []
    for m in call.finditer(code):
        if top_level_arguments(code, m.end() - 1) == 3:
            found.append((line_of(code, m.start()), "observes without an owner; pass the screen (or the object whose "
                          "life the observation shares) as the first argument"))
    return found


def object_reads(code):
    found = []
    for note in sorted({m.group(1) for m in NOTE_PARAMETER.finditer(code)}):
        for m in re.finditer(r"\b" + re.escape(note) + r"\s*\.\s*object\b", code):
            before = code[:m.start()].rstrip()
            after = code[m.end():].lstrip()
            if after.startswith(("==", "!=")) or before.endswith(("==", "!=")):
                continue  # a comparison
            if before.endswith(("!", "&&", "||")) or re.search(r"\b(?:if|while)\s*\($", before):
                if after.startswith((")", "&&", "||", "?")):
                    continue  # whether there is one
            found.append((line_of(code, m.start()), f"reads {note}.object; the poster may be gone: carry what the "
                          "observer needs in the user info"))
    return found


def check(root):
    files = screen_files(root)
    problems = []
    for path in files:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            code = blank_comments_and_literals(f.read())
        for line, what in sorted(ownerless_calls(code) + object_reads(code)):
            problems.append(f"{path}:{line}: {what}")
    for problem in problems:
        print(problem)
    if problems:
        print(f"observer owners: {len(problems)} problems in {len(files)} screen and kit files")
        return 1
    print(f"observer owners: {len(files)} screen and kit files, each observer owned and reading its user info")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2 or not os.path.isdir(os.path.join(sys.argv[1], "src")):
        print(__doc__)
        sys.exit(2)
    sys.exit(check(sys.argv[1]))

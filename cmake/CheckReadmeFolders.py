#!/usr/bin/env python3
"""Checks that README.md's folder list describes the tree it ships with.

The "## Folders" section of README.md holds an indented block whose entries start at the
fourth column, one a line ("    src/Map/        coordinate systems, ..."); the lines that carry
on a description are indented further. The check fails, naming each difference, when

- a directory directly under src/ has no entry: neither "src/<Folder>/" nor entries for its
  sub-folders ("src/<Folder>/<Sub>/"); a folder listed by its sub-folders must list each of
  them;
- an entry under src/ names a folder or file that does not exist;
- the services' order the README gives differs from SERVICE_ORDER in
  cmake/CheckIncludeDirection.py. The README says it as a sentence: the text after the first
  "in this order:" up to the next ";" or sentence-ending "." is the list, its names separated
  by commas (an "and" before the last one is allowed), line breaks counting as spaces.
"""

import ast
import difflib
import os
import re
import sys

ORDER_MARK = "in this order:"


def folders_section(readme):
    lines = readme.splitlines()
    try:
        start = lines.index("## Folders")
    except ValueError:
        return None
    end = next((i for i in range(start + 1, len(lines)) if lines[i].startswith("## ")), len(lines))
    return lines[start + 1:end]


def listed_entries(section):
    """The first word of every entry line of the block, in the README's order."""
    return [m.group(1) for line in section for m in [re.match(r"^ {4}(\S+)", line)] if m]


def service_order_of_readme(readme):
    at = readme.find(ORDER_MARK)
    if at < 0:
        return None
    rest = readme[at + len(ORDER_MARK):]
    stop = re.search(r";|\.(\s|$)", rest)
    text = " ".join(rest[:stop.start() if stop else len(rest)].split())
    names = [re.sub(r"^and\s+", "", part.strip()) for part in text.split(",")]
    return [name for name in names if name]


def service_order_of_check(root):
    path = os.path.join(root, "cmake", "CheckIncludeDirection.py")
    with open(path, encoding="utf-8") as f:
        tree = ast.parse(f.read(), path)
    for node in tree.body:
        if isinstance(node, ast.Assign) and any(getattr(t, "id", None) == "SERVICE_ORDER" for t in node.targets):
            return list(ast.literal_eval(node.value))
    return None


def subdirectories(path):
    return sorted(d for d in os.listdir(path) if os.path.isdir(os.path.join(path, d)) and not d.startswith("."))


def folder_differences(root, entries):
    problems = []
    src_entries = [e for e in entries if e.startswith("src/")]
    for entry in sorted({e for e in src_entries if src_entries.count(e) > 1}):
        problems.append(f"README.md lists {entry} twice")
    listed = set(src_entries)

    for entry in src_entries:
        target = os.path.join(root, *entry.rstrip("/").split("/"))
        if entry.endswith("/") and not os.path.isdir(target):
            problems.append(f"README.md lists {entry}, which is not a folder of the tree")
        elif not entry.endswith("/") and not os.path.exists(target):
            problems.append(f"README.md lists {entry}, which is not in the tree")

    for top in subdirectories(os.path.join(root, "src")):
        own = f"src/{top}/"
        if own in listed:
            continue
        by_parts = [e for e in listed if e.startswith(own) and e.endswith("/")]
        if not by_parts:
            problems.append(f"{own} is not listed in README.md's folders")
            continue
        for sub in subdirectories(os.path.join(root, "src", top)):
            if f"{own}{sub}/" not in listed:
                problems.append(f"{own}{sub}/ is not listed in README.md's folders, beside its "
                                f"neighbours under {own}")
    return problems


def order_differences(readme_order, check_order):
    problems = []
    for name in sorted({n for n in readme_order if readme_order.count(n) > 1}):
        problems.append(f"the services' order in README.md names {name} twice")
    for i, name in enumerate(check_order):
        if name not in readme_order:
            where = f"after {check_order[i - 1]}" if i else "first"
            problems.append(f"the services' order in README.md leaves out {name} ({where} in SERVICE_ORDER)")
    for name in readme_order:
        if name not in check_order:
            problems.append(f"the services' order in README.md names {name}, which SERVICE_ORDER does not have")

    ours = [n for n in dict.fromkeys(readme_order) if n in check_order]
    theirs = [n for n in check_order if n in ours]
    kept = set()
    for block in difflib.SequenceMatcher(None, ours, theirs, autojunk=False).get_matching_blocks():
        kept.update(ours[block.a:block.a + block.size])
    for name in ours:
        if name not in kept:
            i = theirs.index(name)
            where = f"after {theirs[i - 1]}" if i else "first"
            problems.append(f"the services' order in README.md has {name} out of place "
                            f"(SERVICE_ORDER puts it {where})")
    return problems


def check(root):
    with open(os.path.join(root, "README.md"), encoding="utf-8") as f:
        readme = f.read()
    section = folders_section(readme)
    if section is None:
        print('README.md has no "## Folders" section')
        return 1
    entries = listed_entries(section)
    problems = folder_differences(root, entries)

    readme_order = service_order_of_readme(readme)
    check_order = service_order_of_check(root)
    if readme_order is None:
        problems.append(f'README.md does not give the services\' order ("{ORDER_MARK} A, B, ...")')
    elif check_order is None:
        problems.append("cmake/CheckIncludeDirection.py has no SERVICE_ORDER list")
    else:
        problems += order_differences(readme_order, check_order)

    for line in problems:
        print(line)
    if problems:
        print(f"{len(problems)} differences between README.md's folder list and the tree")
        return 1
    tops = len(subdirectories(os.path.join(root, "src")))
    print(f"README folders: the {tops} folders of src/ are listed, every entry exists, "
          f"and the services' order is SERVICE_ORDER's ({len(check_order)} subsystems)")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2 or not os.path.isfile(os.path.join(sys.argv[1], "README.md")) \
            or not os.path.isdir(os.path.join(sys.argv[1], "src")):
        sys.exit("usage: CheckReadmeFolders.py <folder with README.md and src/ in it>")
    sys.exit(check(os.path.abspath(sys.argv[1])))

#!/usr/bin/env python3
"""Second step of the layout move (after scripts/move-layout.py): a class that draws with Qt's
widgets directly, without the kit, also belongs with the screens.

Run once from the repository's root, kept for the record. A subsystem's class under Services/
or Logic/ that reaches a widget (Platform/UI, the kit but its palette and icons, or a Qt widget
header) moves to Screens/, or to Kit/ when another subsystem includes it; its includes and its
folder's CMakeLists.txt follow.
"""
import collections
import os
import re
import subprocess

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
INCLUDE = re.compile(r'^([ \t]*#[ \t]*include[ \t]*)"([^"]+)"', re.M)
QT_WIDGETS = re.compile(
    r'#\s*include\s*<(QWidget|QLabel|QAbstractButton|QPushButton|QLineEdit|QTextEdit|QPlainTextEdit|'
    r'QScrollArea|QAbstractScrollArea|QDialog|QLayout|QBoxLayout|QHBoxLayout|QVBoxLayout|QGridLayout|'
    r'QStackedWidget|QMenu|QToolButton|QSlider|QCheckBox|QComboBox|QListView|QTableView|QFrame|'
    r'QGraphicsView|QApplication|QtWidgets)>')
SHAPED_PART = re.compile(r"^src/((?:Core/Account)|[A-Z][A-Za-z]+)/(Services|Logic|Screens|Kit)/")


def git_files():
    out = subprocess.run(["git", "ls-files", "src", "tests", "bench"], cwd=ROOT, capture_output=True, text=True,
                         check=True).stdout
    return [p for p in out.split("\n") if p.endswith((".h", ".cpp"))]


def main():
    files = git_files()
    exists = set(files)
    text = {p: open(os.path.join(ROOT, p), encoding="utf-8", errors="replace").read() for p in files}
    graph = {}
    for p in files:
        out = []
        for _, inc in INCLUDE.findall(text[p]):
            for c in ("src/" + inc, "tests/" + inc, os.path.normpath(os.path.join(os.path.dirname(p), inc))):
                if c in exists:
                    out.append(c)
                    break
        graph[p] = out
    users = collections.defaultdict(set)
    for p, incs in graph.items():
        for t in incs:
            users[t].add(p)

    def root(p):
        r = p[4:]
        return (r.startswith(("Platform/UI/", "Platform/Map/MapViewBase")) or
                (r.startswith("Controls/") and not r.startswith(("Controls/Style/", "Controls/Icons/"))) or
                bool(QT_WIDGETS.search(text[p])))

    drawn = {p for p in files if p.startswith("src/") and root(p)}
    pending = list(drawn)
    while pending:
        for u in users[pending.pop()]:
            if u.startswith("src/") and u not in drawn:
                drawn.add(u)
                pending.append(u)

    groups = collections.defaultdict(list)
    for p in files:
        if p.startswith("src/"):
            groups[os.path.splitext(p)[0]].append(p)
    moves = {}
    for key, members in groups.items():
        m = SHAPED_PART.match(members[0])
        if not m or m.group(2) not in ("Services", "Logic") or m.group(1) == "AppShell":
            continue
        if not any(x in drawn for x in members):
            continue
        sub = m.group(1)
        others = {SHAPED_PART.match(u).group(1) for x in members for u in users[x]
                  if u.startswith("src/") and SHAPED_PART.match(u) and not u.startswith("src/AppShell/")} - {sub}
        part = "Kit" if others else "Screens"
        for x in members:
            moves[x] = x.replace(f"src/{sub}/{m.group(2)}/", f"src/{sub}/{part}/", 1)
    print(len(moves), "files move to the screens or the kit")

    # includes
    rooted = {o[4:]: n[4:] for o, n in moves.items()}
    for p in files:
        new = INCLUDE.sub(lambda mm: mm.group(1) + '"' + rooted.get(mm.group(2), mm.group(2)) + '"', text[p])
        if new != text[p]:
            with open(os.path.join(ROOT, p), "w", encoding="utf-8") as f:
                f.write(new)
    # files and their lines in the folders' lists
    for o, n in sorted(moves.items()):
        os.makedirs(os.path.dirname(os.path.join(ROOT, n)), exist_ok=True)
        subprocess.run(["git", "mv", o, n], cwd=ROOT, check=True)
    by_old_dir = collections.defaultdict(list)
    for o, n in moves.items():
        by_old_dir[os.path.dirname(o)].append((o, n))
    for old_dir, pairs in by_old_dir.items():
        path = os.path.join(ROOT, old_dir, "CMakeLists.txt")
        cm = open(path, encoding="utf-8").read()
        target = re.search(r"target_sources\((\w+)", cm).group(1)
        names = {os.path.basename(o) for o, _ in pairs}
        lines, taken = [], collections.defaultdict(list)
        for line in cm.split("\n"):
            words = line.split()
            if line.startswith("    ") and words and all(w in names for w in words):
                new_dir = os.path.dirname(dict(pairs)[os.path.join(old_dir, words[0])])
                taken[new_dir].append(line)
                continue
            lines.append(line)
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines))
        for new_dir, moved in taken.items():
            add_lines(new_dir, target, moved)


def add_lines(folder, target, lines):
    path = os.path.join(ROOT, folder, "CMakeLists.txt")
    if os.path.exists(path):
        cm = open(path, encoding="utf-8").read()
        m = re.search(r"target_sources\(" + target + r" PRIVATE\n", cm)
        if m:
            cm = cm[:m.end()] + "\n".join(lines) + "\n" + cm[m.end():]
        else:
            cm = f"target_sources({target} PRIVATE\n" + "\n".join(lines) + "\n)\n\n" + cm
    else:
        cm = f"target_sources({target} PRIVATE\n" + "\n".join(lines) + "\n)\n"
        parent = os.path.dirname(folder)
        ppath = os.path.join(ROOT, parent, "CMakeLists.txt")
        if os.path.exists(ppath) or True:
            pcm = open(ppath, encoding="utf-8").read() if os.path.exists(ppath) else ""
            entry = f"add_subdirectory({os.path.basename(folder)})"
            if entry not in pcm:
                if not os.path.exists(ppath):
                    add_parent(parent)
                    pcm = open(ppath, encoding="utf-8").read() if os.path.exists(ppath) else ""
                pcm = pcm.rstrip("\n") + ("\n\n" if pcm.strip() else "") + entry + "\n"
                with open(ppath, "w", encoding="utf-8") as f:
                    f.write(pcm)
    with open(path, "w", encoding="utf-8") as f:
        f.write(cm)


def add_parent(folder):
    """A folder that had no list yet joins its own parent's."""
    parent = os.path.dirname(folder)
    ppath = os.path.join(ROOT, parent, "CMakeLists.txt")
    entry = f"add_subdirectory({os.path.basename(folder)})"
    if not os.path.exists(ppath):
        add_parent(parent)
    pcm = open(ppath, encoding="utf-8").read() if os.path.exists(ppath) else ""
    if entry not in pcm:
        pcm = pcm.rstrip("\n") + ("\n\n" if pcm.strip() else "") + entry + "\n"
        with open(ppath, "w", encoding="utf-8") as f:
            f.write(pcm)
    path = os.path.join(ROOT, folder, "CMakeLists.txt")
    if not os.path.exists(path):
        open(path, "w").close()


if __name__ == "__main__":
    main()

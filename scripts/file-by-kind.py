#!/usr/bin/env python3
"""Files each class by what it is, as the include check reads it from the path.

Run from anywhere (kept for the record, like the move before it): `scripts/file-by-kind.py`;
`--dry-run` prints the plan and writes nothing.

  Account   Core/Account/ becomes the subsystem Account/, its tests with it.
  Kit       a kit header has an includer in another subsystem (the shell constructs every
            screen, so it makes none a kit); every other kit class is a screen.
  drawn     a screen or kit class that reaches nothing drawn is a service, or logic where it is
            a screen's helper that the services' order or another subsystem's screens keep out
            of Services/; a ...Logic class goes to Logic/.
  Logic     a store, uploader or network helper under Logic/ is a service; a drawing or style
            header there goes beside the screens that use it.
  folders   a feature folder inside Services/ or Logic/ is named for the feature, not a view.
  tests     a test lies in the mirror folder of the class it is named for, else of the class it
            drives most (a screen before the rest); a test named for no class takes that class's
            name where it is free.
What the rules cannot settle is printed for a hand to settle. Includes are written again from the
source roots and the folders' CMakeLists.txt lists follow their files.
"""
import collections
import os
import re
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
sys.path.insert(0, os.path.join(ROOT, "cmake"))
import CheckIncludeDirection as check  # noqa: E402
import CheckLogicSharedInstances as shared_calls  # noqa: E402

PARTS = check.PARTS
SOURCE = check.SOURCES
INCLUDE = re.compile(r'^([ \t]*#[ \t]*include[ \t]*)"([^"]+)"', re.M)

# Names of what is a service, whatever folder holds it.
SERVICE_NAME = re.compile(r"(CoreData|DataManager|Manager|Uploader|Upload|Sender|HttpHelper|Http|Request|"
                          r"Downloader|Download|Logging|Order|Store|Engine|EngineHistory|EngineRecords|"
                          r"Handler|Helper|Task|Lookup|Link|Counter|Routes)$")
# Names of what is drawn: a drawing's or a style's header.
LOOK_NAME = re.compile(r"(Style|Drawings|Icons)$")
# Feature folders inside Services/ and Logic/ named like views, and the feature they hold.
VIEW_FOLDER = re.compile(r"^(.*?)(Views|View|Screens|Screen|Cells|Rows|Panels|Popups|Sheets|Page|Pages)$")
FOLDER_NAMES = {
    # Folders whose view-like name strips to nothing, or whose feature has a name of its own.
    ("Map", "Screens"): "BaseMap",
    ("Map", "MapScreen"): "BaseMap",
    ("Map", "View"): "Callbacks",
    ("Sport", "Screens"): "Figures",
    ("Outings", "Rows"): "OutingList",
    ("Points", "Cells"): "Observation",
    ("Share", "Popups"): "Items",
    ("Share", "Screen"): "ShareData",
}


def git(*args):
    return subprocess.run(["git", *args], cwd=ROOT, capture_output=True, text=True, check=True).stdout


def tracked():
    return [p for p in git("ls-files", "src", "tests").split("\n") if p]


def stem(path):
    return os.path.splitext(path)[0]


class Tree:
    def __init__(self):
        self.files = check.source_files(ROOT)
        self.exists = set(self.files)
        self.graph = {p: check.includes_of(ROOT, p, self.exists) for p in self.files}
        self.places = {p: check.Place(p) for p in self.files}
        self.drawn = check.reach_drawn(ROOT, self.graph, self.places)
        self.includers = check.kit_includers(self.graph, self.places)
        self.users = collections.defaultdict(set)
        for p, incs in self.graph.items():
            for _, t in incs:
                self.users[t].add(p)


def units_of(tree):
    """class -> its files, for every class of src/ as the include check counts them; a source
    extending a class of its folder follows that class."""
    keys = check.class_keys([p for p in tree.files if p.startswith("src/")])
    units = collections.defaultdict(list)
    for p, k in keys.items():
        units[k].append(p)
    return units, {}


def account_path(path):
    for a, b in (("src/Core/Account/", "src/Account/"), ("tests/Core/Account/", "tests/Account/")):
        if path.startswith(a):
            return b + path[len(a):]
    return path


def split_path(path):
    """(top, subsystem root, part, feature folders, file name) of a shaped file, else None."""
    p = check.Place(path)
    if p.sub is None or p.part not in PARTS:
        return None
    names = path.split("/")
    i = names.index(p.part, 2 if names[1] != "Core" else 3)
    return names[0], "/".join(names[1:i]), p.part, names[i + 1:-1], names[-1]


def join(top, sub, part, feature, name):
    return "/".join([top, sub, part] + feature + [name])


def feature_name(sub, feature):
    """The feature folders of a service or logic file, none named like a view."""
    out = []
    for f in feature:
        if (sub, f) in FOLDER_NAMES:
            f = FOLDER_NAMES[(sub, f)]
        elif f not in FOLDER_NAMES.values():
            m = VIEW_FOLDER.match(f)
            if m and m.group(1):
                f = m.group(1)
        out.append(f)
    return out


def plan_src(tree, notes):
    units, follow = units_of(tree)
    part = {}
    for k, members in units.items():
        sp = split_path(members[0])
        part[k] = sp[2] if sp else None

    def own_sub(k):
        return tree.places[units[k][0]].sub

    def others_include(k):
        return any(tree.includers.get(m) for m in units[k] if m.endswith(".h"))

    def reaches_shared(k):
        return any(shared_calls.calls_in(read(m)) for m in units[k])

    def drawn(k):
        return any(m in tree.drawn for m in units[k])

    def order_breaks(k):
        """Includes of subsystems later in the services' order."""
        sub = own_sub(k)
        out = []
        for m in units[k]:
            for inc, t in tree.graph[m]:
                theirs = tree.places[t].subsystem
                if theirs and theirs != sub and tree.places[t].part != "Routes" and check.rank(theirs) >= check.rank(sub):
                    out.append(inc)
        return out

    def included_by_other_non_services(k):
        for m in units[k]:
            for u in tree.users.get(m, ()):
                pu = tree.places[u]
                if not pu.test and pu.subsystem and pu.subsystem != own_sub(k):
                    return True
        return False

    new_part = {}
    for k in sorted(units):
        cur = part[k]
        if cur is None or k in follow:
            continue
        name = os.path.basename(k)
        sub = own_sub(k)
        is_logic = name.endswith("Logic")
        if is_logic and cur != "Logic":
            if others_include(k):
                notes.append(f"by hand: {k} is a logic class other subsystems include")
            else:
                new_part[k] = "Logic"
        elif cur in ("Screens", "Kit"):
            if not drawn(k):
                # logic is handed what it uses; what reaches shared instances is a service
                want = "Services" if SERVICE_NAME.search(name) or others_include(k) or reaches_shared(k) else "Logic"
                if want == "Services" and order_breaks(k):
                    if not others_include(k):
                        want = "Logic"
                    else:
                        notes.append(f"by hand: {k} draws nothing, but as a service it would include "
                                     f"{', '.join(order_breaks(k))} against the services' order")
                        continue
                if want == "Logic" and others_include(k):
                    notes.append(f"by hand: {k} draws nothing, but other subsystems' screens include it")
                    continue
                new_part[k] = want
            elif cur == "Kit" and not others_include(k) and sub is not None:
                new_part[k] = "Screens"
        elif cur == "Services" and sub in check.SHAPED and drawn(k):
            # no rule keeps the shell's services from drawing, so its views filed there go back
            new_part[k] = "Screens"
        elif cur == "Logic" and not is_logic:
            if LOOK_NAME.search(name) or (drawn(k) and not SERVICE_NAME.search(name)):
                new_part[k] = "Screens"
            elif SERVICE_NAME.search(name):
                if order_breaks(k):
                    notes.append(f"by hand: {k} is a service, but would include {', '.join(order_breaks(k))} "
                                 "against the services' order")
                else:
                    new_part[k] = "Services"

    def final_part(k):
        k = follow.get(k, k)
        return new_part.get(k, part[k])

    def widget(t):
        rel = t.split("/", 1)[1]
        return rel.startswith(check.WIDGETS) and not rel.startswith(check.NOT_WIDGETS)

    # Services and logic reach no screen: what would is settled again until nothing moves. A look
    # header that a service or logic class includes stays beside it; a class that would include
    # a screen stays where it is.
    changed = True
    while changed:
        changed = False
        for k in sorted(units):
            if k in follow or part[k] is None:
                continue
            fp = final_part(k)
            if fp in ("Services", "Logic"):
                for m in units[k] + [x for f, lead in follow.items() if lead == k for x in units[f]]:
                    for inc, t in tree.graph[m]:
                        tk = stem(t)
                        stays = tk in units and part[tk] is not None and final_part(tk) in ("Screens", "Kit")
                        if not (stays or widget(t)):
                            continue
                        if stays and new_part.get(tk) == "Screens" and part[tk] == "Logic":
                            del new_part[tk]
                        elif k in new_part:
                            notes.append(f"by hand: {k} would include {inc}, which stays drawn")
                            del new_part[k]
                            if part[k] == "Kit" and not others_include(k):
                                new_part[k] = "Screens"
                        else:
                            continue
                        changed = True
                        break
                    if changed:
                        break
            if changed:
                break

    moves = {}
    for k, members in units.items():
        lead = follow.get(k, k)
        for m in members:
            dest = account_path(m)
            sp = split_path(dest)
            if sp:
                top, sub, p, feature, fname = sp
                p = new_part.get(lead, p)
                if p in ("Services", "Logic"):
                    feature = feature_name(sub, feature)
                elif feature[:1] == ["Screens"] and (sub, "Screens") in FOLDER_NAMES:
                    # a screens folder inside Screens/ says nothing
                    feature = [FOLDER_NAMES[(sub, "Screens")]] + feature[1:]
                dest = join(top, sub, p, feature, fname)
            if dest != m:
                moves[m] = dest
    return moves, units, follow


def test_class(path):
    s = os.path.splitext(os.path.basename(path))[0]
    for suffix in ("Tests", "Test"):
        if s.endswith(suffix) and len(s) > len(suffix):
            return s[: -len(suffix)]
    return None


def plan_tests(tree, moves, pinned, notes):
    """A test lies in the mirror folder of the class it tests."""
    by_name = collections.defaultdict(list)
    for p in tree.files:
        if p.startswith("src/"):
            by_name[os.path.basename(stem(p))].append(p)
    out = {}
    taken = {moves.get(p, p) for p in tree.files}
    for t in tree.files:
        if not t.startswith("tests/") or t.startswith(("tests/support/", "tests/Platform/", "tests/TodayWidget/")):
            continue
        if t in pinned or not t.endswith(".cpp"):
            continue
        cls = test_class(t)
        here = check.Place(t)
        target = None
        if cls and by_name.get(cls):
            cands = by_name[cls]
            same = [c for c in cands if check.Place(c).top == here.top or
                    (here.rel.startswith("Core/Account") and c.startswith("src/Core/Account/"))]
            target = (same or cands)[0]
        rename = None
        if target is None:
            # the class it drives most: a screen before the rest, the first included on a tie
            votes = collections.Counter()
            first = {}
            for i, (_, inc) in enumerate(tree.graph[t]):
                if not inc.startswith("src/") or not inc.endswith(".h"):
                    continue
                pi = check.Place(inc)
                if pi.sub is None or pi.part == "Routes":
                    continue
                if check.Place(account_path(t)).top != check.Place(account_path(inc)).top:
                    continue
                dest = moves.get(inc, inc)
                weight = 2 if check.Place(dest).part in ("Screens", "Kit") else 1
                votes[inc] += weight
                first.setdefault(inc, i)
            if votes:
                target = max(votes, key=lambda x: (votes[x], -first[x]))
                # a test named for one screen that is no class takes the name of the screen it
                # drives most; one named for several screens keeps its name
                screens = [x for x in votes if check.Place(moves.get(x, x)).part in ("Screens", "Kit")]
                if cls is not None and not by_name.get(cls) and cls.endswith("Screen"):
                    named = [x for x in screens if cls[:-len("Screen")] in os.path.basename(x)]
                    if named:
                        lead = max(named, key=lambda x: (votes[x], -first[x]))
                        rename = os.path.basename(stem(lead)) + "Test.cpp"
                        target = lead
        if target is None:
            continue
        dest_src = moves.get(target, account_path(target))
        folder = "tests/" + os.path.dirname(dest_src)[len("src/"):]
        # A test stays in its own program: the mirror of a class of another top folder is
        # reported, not taken.
        if check.Place(folder + "/x.cpp").top != check.Place(account_path(t)).top:
            notes.append(f"by hand: {t} tests {target}, of another program's folder")
            continue
        fname = os.path.basename(t)
        if rename and rename != fname:
            cand = folder + "/" + rename
            if cand in taken or cand in out.values():
                rename = None
            else:
                fname = rename
        dest = folder + "/" + fname
        if dest != t and dest not in taken and dest not in out.values():
            out[t] = dest
        elif dest != t and dest != account_path(t):
            notes.append(f"by hand: {t} would go to {dest}, which is taken")
    return out


# ---- CMake, edited in place

TS = re.compile(r"target_sources\(\s*([A-Za-z_][\w]*)\s+PRIVATE\b([^)]*)\)", re.S)


def read(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return f.read()


def write(path, text):
    os.makedirs(os.path.dirname(os.path.join(ROOT, path)), exist_ok=True)
    with open(os.path.join(ROOT, path), "w", encoding="utf-8") as f:
        f.write(text)


def listed_target(folder, name):
    """The target whose plain target_sources list in the folder names the file, else None."""
    path = folder + "/CMakeLists.txt"
    if not os.path.exists(os.path.join(ROOT, path)):
        return None
    for m in TS.finditer(read(path)):
        if re.search(r"(?<![\w./-])" + re.escape(name) + r"(?![\w.])", m.group(2)):
            return m.group(1)
    return None


def pinned_files(files):
    """Files a CMakeLists.txt names beyond its plain lists (a library, a property, a program of
    its own): they stay where they are."""
    texts = []
    for top in ("src", "tests"):
        for dirpath, _, filenames in os.walk(os.path.join(ROOT, top)):
            if "CMakeLists.txt" in filenames:
                path = os.path.relpath(os.path.join(dirpath, "CMakeLists.txt"), ROOT)
                texts.append(TS.sub("", read(path)))
    text = "\n".join(texts)
    return {f for f in files if re.search(r"(?<![\w.-])" + re.escape(os.path.basename(f)) + r"(?![\w.])", text)}


def remove_listed(folder, name):
    path = folder + "/CMakeLists.txt"
    text = read(path)

    def sub(m):
        body = re.sub(r"(?<![\w./-])" + re.escape(name) + r"(?![\w.])", "", m.group(2))
        lines = [ln.rstrip() for ln in body.split("\n")]
        lines = [ln for ln in lines if ln.strip()]
        return f"target_sources({m.group(1)} PRIVATE\n" + "".join("    " + " ".join(ln.split()) + "\n" for ln in lines) + ")"
    write(path, TS.sub(sub, text))


def add_listed(folder, target, name):
    path = folder + "/CMakeLists.txt"
    text = read(path) if os.path.exists(os.path.join(ROOT, path)) else ""
    for m in TS.finditer(text):
        if m.group(1) == target:
            names = m.group(2).split() + [name]
            break
    else:
        m, names = None, [name]
    names = sorted(set(names), key=lambda x: (stem(x), x.endswith(".h")))
    lines, i = [], 0
    while i < len(names):
        if i + 1 < len(names) and stem(names[i + 1]) == stem(names[i]):
            lines.append(names[i] + " " + names[i + 1])
            i += 2
        else:
            lines.append(names[i])
            i += 1
    block = f"target_sources({target} PRIVATE\n" + "".join("    " + ln + "\n" for ln in lines) + ")"
    if m:
        text = text[:m.start()] + block + text[m.end():]
    else:
        # after what the folder defines, so a test program exists before its sources are added
        text = (text.rstrip("\n") + "\n\n" if text.strip() else "") + block + "\n"
    write(path, text)
    ensure_subdirectory(folder)


def ensure_subdirectory(folder):
    parent = os.path.dirname(folder)
    if parent in ("src", "tests", ""):
        return
    path = parent + "/CMakeLists.txt"
    text = read(path) if os.path.exists(os.path.join(ROOT, path)) else ""
    line = f"add_subdirectory({os.path.basename(folder)})"
    if line not in text:
        subs = re.findall(r"^add_subdirectory\((\w+)\)$", text, re.M)
        if subs:
            names = sorted(set(subs) | {os.path.basename(folder)})
            block = "\n".join(f"add_subdirectory({n})" for n in names)
            text = re.sub(r"(^add_subdirectory\(\w+\)\n?)+", block + "\n", text, count=1, flags=re.M)
        else:
            text = text.rstrip("\n") + ("\n\n" if text.strip() else "") + line + "\n"
        write(path, text)
    ensure_subdirectory(parent)


def dedupe_subdirectories(top):
    """Each folder is added once: the lists written sorted may meet a line of an older block."""
    for dirpath, _, filenames in os.walk(os.path.join(ROOT, top)):
        if "CMakeLists.txt" not in filenames:
            continue
        path = os.path.relpath(os.path.join(dirpath, "CMakeLists.txt"), ROOT)
        seen, out = set(), []
        for line in read(path).split("\n"):
            m = re.match(r"^add_subdirectory\((\w+)\)$", line)
            if m and m.group(1) in seen:
                continue
            if m:
                seen.add(m.group(1))
            out.append(line)
        write(path, re.sub(r"\n{3,}", "\n\n", "\n".join(out)).rstrip("\n") + "\n")


def prune(top):
    """Drops the CMakeLists.txt of folders left with nothing, and the folders."""
    changed = True
    while changed:
        changed = False
        for dirpath, dirnames, filenames in sorted(os.walk(os.path.join(ROOT, top)), key=lambda x: -len(x[0])):
            rel = os.path.relpath(dirpath, ROOT)
            if rel == top or rel.startswith("tests/fixtures"):
                continue
            others = [f for f in filenames if f != "CMakeLists.txt"]
            if dirnames or others:
                continue
            if "CMakeLists.txt" in filenames:
                text = TS.sub(lambda m: "" if not m.group(2).strip() else m.group(0), read(rel + "/CMakeLists.txt"))
                if text.strip():
                    continue
                os.remove(os.path.join(dirpath, "CMakeLists.txt"))
            os.rmdir(dirpath)
            parent = os.path.dirname(rel) + "/CMakeLists.txt"
            if os.path.exists(os.path.join(ROOT, parent)):
                ptext = read(parent)
                ptext = re.sub(r"^add_subdirectory\(" + re.escape(os.path.basename(rel)) + r"\)\n", "", ptext, flags=re.M)
                write(parent, ptext)
            changed = True


def program_of(path):
    top = path.split("/")[1]
    return "test_" + top


def rewrite_includes(tree, allm):
    changed = 0
    for path in tree.files + [p for p in git("ls-files", "bench").split("\n") if p.endswith(SOURCE)]:
        text = read(path)
        here = os.path.dirname(path)

        def sub(m):
            inc = m.group(2)
            for cand in (os.path.normpath(os.path.join(here, inc)), "src/" + inc, "tests/" + inc):
                if cand in tree.exists:
                    if cand not in allm and path not in allm:
                        return m.group(0)
                    dest = allm.get(cand, cand)
                    return m.group(1) + '"' + dest.split("/", 1)[1] + '"'
            return m.group(0)
        new_text = INCLUDE.sub(sub, text)
        if new_text != text:
            write(path, new_text)
            changed += 1
    return changed


def rewrite_cmake_paths(allm):
    """A path another folder's CMakeLists.txt names follows its file."""
    for top in ("src", "tests", "bench"):
        for dirpath, _, filenames in os.walk(os.path.join(ROOT, top)):
            if "CMakeLists.txt" not in filenames:
                continue
            path = os.path.relpath(os.path.join(dirpath, "CMakeLists.txt"), ROOT)
            text = read(path)
            new = re.sub(r"(\$\{PROJECT_SOURCE_DIR\}/)((?:src|tests)/[^\s\")]+)",
                         lambda m: m.group(1) + allm.get(m.group(2), m.group(2)), text)
            if new != text:
                write(path, new)


def apply(allm):
    for o, n in sorted(allm.items()):
        if o.endswith(SOURCE):
            folder, name = os.path.dirname(o), os.path.basename(o)
            target = listed_target(folder, name)
            if target is None and o.endswith(".h"):
                target = listed_target(folder, os.path.basename(stem(o)) + ".cpp")
            if target is not None:
                remove_listed(folder, name)
            # a test keeps its program (a folder may have more than one) unless it changes top folder
            if target and n.startswith("tests/") and target.startswith("test_") and o.split("/")[1] != n.split("/")[1]:
                target = program_of(n)
            os.makedirs(os.path.dirname(os.path.join(ROOT, n)), exist_ok=True)
            git("mv", o, n)
            if target is not None:
                add_listed(os.path.dirname(n), target, os.path.basename(n))
            else:
                ensure_subdirectory(os.path.dirname(n))


def move_account():
    """Core/Account/ and its tests become the top folders Account/."""
    for a, b in (("src/Core/Account", "src/Account"), ("tests/Core/Account", "tests/Account")):
        git("mv", a, b)
        core = os.path.dirname(a) + "/CMakeLists.txt"
        write(core, re.sub(r"^add_subdirectory\(Account\)\n", "", read(core), flags=re.M))
    text = read("src/CMakeLists.txt")
    text = text.replace("pendari_layer_includes(pendari_app Controls Core/Account ", "pendari_layer_includes(pendari_app Controls Account ")
    text = text.replace("add_subdirectory(Sport)\n", "add_subdirectory(Sport)\nadd_subdirectory(Account)\n", 1)
    write("src/CMakeLists.txt", text)
    text = read("tests/CMakeLists.txt")
    text = text.replace("add_subdirectory(Sport)\n", "add_subdirectory(Sport)\nadd_subdirectory(Account)\n", 1)
    write("tests/CMakeLists.txt", text)


def main():
    dry = "--dry-run" in sys.argv
    if os.path.isdir(os.path.join(ROOT, "src/Core/Account")) and not dry:
        tree = Tree()
        allm = {p: account_path(p) for p in tree.files if account_path(p) != p}
        print("files whose includes name the account:", rewrite_includes(tree, allm))
        move_account()
    tree = Tree()
    notes = []
    moves, units, follow = plan_src(tree, notes)
    pinned = pinned_files(tree.files)
    for p in list(moves):
        if p in pinned and moves[p] != account_path(p):
            notes.append(f"by hand: {p} is named beyond its folder's list; it stays")
            moves[p] = account_path(p)
    tmoves = plan_tests(tree, moves, pinned, notes)
    allm = {o: n for o, n in list(moves.items()) + list(tmoves.items()) if n != o}
    clashes = [n for n, c in collections.Counter(allm.values()).items() if c > 1]
    for n in clashes:
        notes.append(f"clash: {n} <- {[o for o, x in allm.items() if x == n]}")
    counts = collections.Counter()
    for o, n in allm.items():
        po, pn = check.Place(account_path(o)), check.Place(n)
        counts[f"{'tests' if po.test else 'src'} {po.part}->{pn.part}"] += 1
    for k, v in sorted(counts.items()):
        print(f"{v:5d} {k}")
    for n in notes:
        print(n)
    if "--list" in sys.argv:
        for o, n in sorted(allm.items()):
            if account_path(o) != n:
                print(o, "->", n)
    if dry or clashes:
        return
    print("files whose includes changed:", rewrite_includes(tree, allm))
    apply(allm)
    rewrite_cmake_paths(allm)
    prune("src")
    prune("tests")
    dedupe_subdirectories("src")
    dedupe_subdirectories("tests")


if __name__ == "__main__":
    main()

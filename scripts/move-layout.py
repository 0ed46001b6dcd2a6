#!/usr/bin/env python3
"""Moves the sources into the layout where a path tells what a file is.

Run once from the repository's root (kept for the record): `scripts/move-layout.py`;
`--dry-run` prints the plan and writes nothing.

Every subsystem folder gets Services/, Logic/, Screens/ and Kit/, its old feature folders inside
each; tests/ follows src/ file for file. A class's part comes from what it reaches:
  Screens   it reaches a widget (Platform/UI, the map view, the kit but its palette and icons),
            or includes a screen's header
  Kit       a screen another subsystem includes (base screens, shared rows and views)
  Logic     a class named ...Logic, or one of a screen folder that reaches no widget
  Services  everything else, and logic another subsystem includes
The kit's helpers that draw nothing leave for Base or Core; the team folders of Messaging become
Teams, the outings and gallery leave ViewControllers, Support becomes Feedback and Tools goes
into Core/Files, Tracks and Media. Includes are written again from their source roots, each
folder's CMakeLists.txt is written from the files it holds (what an old one said beyond its
list goes with the files it names), and a source that meets a new neighbour's file-local name
in a unity batch is kept apart.
"""
import collections
import os
import re
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
sys.path.insert(0, os.path.join(ROOT, "cmake"))

SOURCE = (".h", ".cpp", ".inc")
PARTS = ("Services", "Logic", "Screens", "Kit")

# Old folder prefix -> (new subsystem root, shaped, feature folder put in front).
TOPS = [
    ("Platform", "Platform", False, ""),
    ("TodayWidget", "TodayWidget", False, ""),
    ("Base", "Base", False, ""),
    ("Core/Account", "Core/Account", True, ""),
    ("Core", "Core", False, ""),
    ("Tools/File", "Core/Files", False, ""),
    ("Tools/Track", "Tracks", True, "Helpers"),
    ("Tools/Multimedia", "Media", True, "Codec"),
    ("ViewControllers/Outing", "Outings", True, ""),
    ("ViewControllers/PZGalleryView", "Media", True, "Gallery"),
    # the team types Messaging's own services use stay with Messaging
    ("Messaging/Teams", "Messaging", True, "Teams"),
    ("Support", "Feedback", True, ""),
    ("Controls", "Controls", False, ""),
]
TEAM_FOLDER = re.compile(r"^Messaging/Team([A-Z][A-Za-z]*)(/|$)")

# Subsystem names of the routes headers, and their folders.
ROUTES_HOME = {"Account": "Core/Account"}

SCREEN_ROOTS = ("Platform/UI/", "Controls/", "Platform/Map/MapViewBase")
# The palette and the icon registry are tables of values every layer above the kit may read.
NOT_SCREEN_ROOTS = ("Controls/Style/", "Controls/Icons/")

INCLUDE = re.compile(r'^([ \t]*#[ \t]*include[ \t]*)"([^"]+)"', re.M)


def git_files(top):
    out = subprocess.run(["git", "ls-files", top], cwd=ROOT, capture_output=True, text=True, check=True).stdout
    return [p for p in out.split("\n") if p]


def top_of(rel):
    """(old prefix, new root, shaped, feature front, rest below the prefix) of a path under src/."""
    m = TEAM_FOLDER.match(rel)
    if m and not rel.startswith("Messaging/Teams/"):
        return ("Messaging/Team" + m.group(1), "Teams", True, m.group(1), rel[len("Messaging/Team" + m.group(1)) + 1:])
    for old, new, shaped, front in TOPS:
        if rel == old or rel.startswith(old + "/"):
            return (old, new, shaped, front, rel[len(old) + 1:])
    if rel.startswith("Routes/"):
        return ("Routes", None, True, "", rel[len("Routes/"):])
    first = rel.split("/")[0]
    if "/" not in rel:
        return ("", "", False, "", rel)  # main.cpp
    return (first, first, True, "", rel[len(first) + 1:])


class Tree:
    def __init__(self):
        self.src = [p for p in git_files("src") if not p.endswith("CMakeLists.txt")]
        self.tests = [p for p in git_files("tests") if not p.endswith("CMakeLists.txt")
                      and not p.startswith("tests/fixtures/")]
        self.bench = [p for p in git_files("bench") if p.endswith(SOURCE)]
        self.exists = set(self.src) | set(self.tests) | set(self.bench)
        self.graph = {p: self.includes_of(p) for p in self.src + self.tests + self.bench if p.endswith(SOURCE)}

    def includes_of(self, path):
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        here = os.path.dirname(path)
        out = []
        for _, inc in INCLUDE.findall(text):
            target = self.resolve(here, inc)
            if target:
                out.append((inc, target))
        return out

    def resolve(self, here, inc):
        beside = os.path.normpath(os.path.join(here, inc)).replace(os.sep, "/")
        extra = []
        if here.startswith("tests/"):
            extra = ["tests/Tracks/FileFormats/" + inc, "tests/Base/Dates/" + inc]
        for candidate in [beside, "src/" + inc, "tests/" + inc] + extra:
            if candidate in self.exists:
                return candidate
        return None


def screen_files(tree):
    users = collections.defaultdict(list)
    for path, incs in tree.graph.items():
        for _, target in incs:
            users[target].append(path)
    pending = [p for p in tree.src if p[4:].startswith(SCREEN_ROOTS) and not p[4:].startswith(NOT_SCREEN_ROOTS)
               and os.path.splitext(p[4:])[0] not in HELPERS_OUT]
    screens = set(pending)
    while pending:
        for user in users.get(pending.pop(), ()):
            if user not in screens:
                screens.add(user)
                pending.append(user)
    return screens


# The folders that held screens and their screen-side helpers before the move.
SCREEN_FOLDERS = (
    "Map/MainMap",
    "Map/Screens",
    "Map/OfflineViews",
    "Map/TerrainViews",
    "Map/LayerPanels",
    "Map/AnnotationViews",
    "Map/ToolItems",
    "Tracks/List",
    "Tracks/Detail",
    "Tracks/Edit",
    "Tracks/CloudViews",
    "Tracks/Discover",
    "Tracks/Import",
    "Points/Marks",
    "Points/Cells",
    "Points/List",
    "Points/Editor",
    "Points/Map",
    "Points/Detail",
    "Points/Location",
    "Points/Common",
    "Points/Attachments",
    "Navigation/GlobalSearch",
    "Navigation/SearchViews",
    "Navigation/Guidance",
    "Navigation/PlaceViews",
    "Sport/Views",
    "Sport/Screens",
    "Messaging/Chat",
    "Settings",
    "Toolbox/CoordinateEntry",
    "Toolbox/AlarmViews",
    "Toolbox/ToolBox",
    "Toolbox/Compass",
    "Toolbox/Flashlight",
    "Toolbox/Area",
    "Core/Account/Views",
    "Media/Voice",
    "Media/Camera",
    "Media/Picker",
    "Media/Video",
    "Media/TrackPhotos",
    "Media/PickerSheets",
    "Media/PhotoBrowser",
    "Media/Editor",
    "Media/Viewers",
    "Media/PointNames",
    "Media/Overlays",
    "Media/Browser",
    "ViewControllers/PZGalleryView",
    "Share/Screen",
    "Share/Popups",
    "Share/TrackShare",
    "Share/LocationShare",
    "Share/Picture",
    "Feed/Compose",
    "Feed/Tags",
    "Feed/Layouts",
    "Feed/Comments",
    "Feed/Timeline",
    "Feed/Cards",
    "Toolbox/QR",
    "Support/FeedbackViews",
    "Support/Rating",
    "Support/Report",
    "Support/About",
    "Support/Classroom",
    "Profile/MeViews",
    "Profile/Friends",
    "Profile/Search",
    "Profile/HomeHeader",
    "Profile/Home",
    "Profile/HomeActions",
    "Profile/UserLists",
    "Profile/PhoneFriends",
    "Profile/AddFriends",
    "Profile/MePage",
    "Profile/Medals",
    "Profile/Level",
    "Profile/Editor",
    "Profile/Body",
    "Messaging/TeamViews",
    "Feed/Likers",
    "Feed/Discover",
    "Feed/DiscoverRows",
    "Feed/PostRows",
    "Feed/MyPosts",
    "Share/PostShare",
    "Feed/FeedList",
    "Feed/ListActions",
    "Feed/DiscoverPage",
    "Feed/DiscoverActions",
    "Feed/TopicPage",
    "Feed/FeedTabs",
    "Feed/ComposeEntry",
    "Feed/Detail",
    "Shop/Home",
    "Shop/ProductCells",
    "Shop/Offers",
    "Shop/ModuleCells",
    "Shop/Payment",
    "Shop/Ads",
    "Shop/Recommend",
    "Shop/Search",
    "Messaging/TeamMap",
    "Messaging/TeamList",
    "Messaging/TeamDetail",
    "Messaging/TeamMembers",
    "Messaging/TeamPositions",
    "Messaging/TeamLoad",
    "Messaging/TeamCommand",
    "Messaging/TeamManage",
    "ViewControllers/Outing/RichText",
    "ViewControllers/Outing/Rows",
    "ViewControllers/Outing/Comments",
    "ViewControllers/Outing/Detail",
    "ViewControllers/Outing/DetailViews",
    "ViewControllers/Outing/MainPage",
    "ViewControllers/Outing/SearchList",
    "ViewControllers/Outing/Share",
    "ViewControllers/Outing/Publish",
    "ViewControllers/Outing/PublishEditors",
    "ViewControllers/Outing/PublishTexts",
    "ViewControllers/Outing/Members",
    "ViewControllers/Outing/InsuranceViews",
    "ViewControllers/Outing/SignUp",
    "ViewControllers/Outing/MemberInsurance",
    "ViewControllers/Outing/MyOutings",
    "ViewControllers/Outing/Notices",
    "ViewControllers/Outing/SignUpList",
    "ViewControllers/Outing/Rating",
    "ViewControllers/Outing/Certification",
    "ViewControllers/Outing/EventWatch",
    "ViewControllers/Outing/EventProxy",
    "ViewControllers/Outing/EventSignIn",
    "ViewControllers/Outing/EventDetail",
    "ViewControllers/Outing/Resume",
    "Feed/NoticeRows",
    "Safety/DeviceViews",
    "Safety/SOSViews",
)


def old_screen_folders():
    return SCREEN_FOLDERS


def stem_key(path):
    d, f = os.path.split(path)
    return d + "/" + os.path.splitext(f)[0]


SUBSYSTEMS = ["Media", "Messaging", "Tracks", "Points", "Map", "Sport", "Account", "Teams", "Safety",
              "Navigation", "Toolbox", "Outings", "Profile", "Share", "Feed", "Feedback", "Shop", "Settings",
              "Upgrade"]


def routes_name(rel):
    m = re.match(r"^Routes/([A-Z][A-Za-z]*)Routes\.(h|cpp)$", rel)
    return m.group(1) if m and m.group(1) in SUBSYSTEMS + ["AppShell"] else None


def plan(tree):
    """old path -> new path for every file of src/ and tests/ that moves."""
    screens = screen_files(tree)
    screen_folders = old_screen_folders()
    moves = {}
    new_top = {}

    # Pairs share one part: a class is a screen when its header or its source is one.
    groups = collections.defaultdict(list)
    for p in tree.src:
        groups[stem_key(p)].append(p)
    # A source that extends a class of its folder (Foo.cpp beside FooMapTools.cpp) follows it.
    keys = sorted(groups)
    follow = {}
    for k in keys:
        d, s = k.rsplit("/", 1)
        for other in keys:
            od, os_ = other.rsplit("/", 1)
            if od == d and other != k and s.startswith(os_) and len(os_) >= 8 and not any(
                    g.endswith(".h") for g in groups[k]):
                if k not in follow or len(os_) > len(follow[k].rsplit("/", 1)[1]):
                    follow[k] = other

    def sub_of(rel):
        old, new, shaped, front, rest = top_of(rel)
        return new

    users = collections.defaultdict(set)
    for path, incs in tree.graph.items():
        if not path.startswith("src/"):
            continue
        for _, target in incs:
            # the shell constructs every screen; that makes none a kit
            if target.startswith("src/") and not path.startswith("src/AppShell/"):
                users[target].add(sub_of(path[4:]))

    def part_of(key):
        members = groups[key]
        rel = members[0][4:]
        stem = os.path.basename(key)
        ui = any(m in screens for m in members)
        if not ui:
            if stem.endswith("Logic"):
                return "Logic"
            folder = os.path.dirname(rel)
            if any(folder == f or folder.startswith(f + "/") for f in screen_folders):
                return "Logic"
            return "Services"
        own = sub_of(rel)
        if any(u not in (own,) for m in members if m.endswith(".h") for u in users[m]):
            return "Kit"
        return "Screens"

    parts = {}
    for key in keys:
        parts[key] = part_of(key)
        rel = groups[key][0][4:]
        folder = os.path.dirname(rel)
        if "--services-drawn" in sys.argv and parts[key] in ("Screens", "Kit") and top_of(rel)[2] and not any(
                folder == f or folder.startswith(f + "/") for f in screen_folders) and not rel.startswith("Routes/"):
            print("drawn outside the screen folders:", key[4:])
    for key, lead in follow.items():
        parts[key] = parts[lead]

    # Settle what the includes say once the parts are known: a class that includes a screen's
    # header is one of the screens; a screen's or logic's header another subsystem includes is
    # its kit or one of its services.
    group_of = {p: k for k, members in groups.items() for p in members}
    includes = collections.defaultdict(set)
    included_by = collections.defaultdict(set)
    for k, members in groups.items():
        for m in members:
            for _, target in tree.graph.get(m, []):
                if target in group_of and group_of[target] != k:
                    includes[k].add(group_of[target])
                    if not m.startswith("src/AppShell/"):
                        included_by[group_of[target]].add(k)
    for k, lead in follow.items():
        includes[lead] |= includes[k]
    changed = True
    while changed:
        changed = False
        for k in keys:
            if not top_of(groups[k][0][4:])[2] or k in follow:
                continue
            own = sub_of(groups[k][0][4:])
            part = parts[k]
            if part in ("Logic", "Services") and any(
                    parts.get(i) in ("Screens", "Kit") and top_of(groups[i][0][4:])[2] for i in includes[k]):
                part = "Screens"
            others = {sub_of(groups[u][0][4:]) for u in included_by[k]} - {own}
            if part == "Logic" and others:
                part = "Services"
            if part == "Screens" and others:
                part = "Kit"
            if part != parts[k]:
                parts[k] = part
                changed = True
        for key, lead in follow.items():
            parts[key] = parts[lead]

    for key in keys:
        for p in groups[key]:
            rel = p[4:]
            old, new, shaped, front, rest = top_of(rel)
            if old == "Routes":
                name = routes_name(rel)
                if name:
                    home = ROUTES_HOME.get(name, name)
                    dest = home + "/" + os.path.basename(rel) if rel.endswith(".h") else home + "/Screens/" + os.path.basename(rel)
                else:
                    dest = "AppShell/Screens/Routes/" + rest
            elif not shaped:
                dest = (new + "/" + rest) if new else rest
            else:
                part = parts[key] if p.endswith(SOURCE) else None
                feature = [f for f in ([front] if front else []) + rest.split("/")[:-1]]
                if part is None:
                    dest = None  # data files follow their folder's CMake remainder
                else:
                    if feature and feature[0] == part:
                        feature = feature[1:]
                    dest = "/".join([new, part] + feature + [os.path.basename(rel)])
            if dest is not None:
                moves[p] = "src/" + dest
    return moves, screens, parts, groups


# What draws nothing leaves the kit for the lowest layer it fits; the rest of Controls is drawn.
HELPERS_OUT = {
    "Controls/Editors/TextLimit": "Base/Text",
    "Controls/Extensions/AttributedText": "Base/Text",
    "Controls/Extensions/EmojiFilter": "Base/Text",
    "Controls/Extensions/StringCutting": "Base/Text",
    "Controls/Extensions/StringValidators": "Base/Text",
    "Controls/Extensions/TextSizing": "Base/Text",
    "Controls/Extensions/ValueFormatting": "Base/Text",
    "Controls/RichText/HtmlSanitizer": "Base/Text",
    "Controls/Screens/RankingIndexGrouping": "Base/Text",
    "Controls/Extensions/NullSafeCollections": "Base/Extensions",
    "Controls/Extensions/ColorHSB": "Base/Images",
    "Controls/Images/BoxConvolution": "Base/Images",
    "Controls/Images/ImageCanvas": "Base/Images",
    "Controls/Images/ImageEdit": "Base/Images",
    "Controls/Images/ImageOrientation": "Base/Images",
    "Controls/Images/ImageResize": "Base/Images",
    "Controls/Images/ImageScaling": "Base/Images",
    "Controls/Images/ImagesLogging": "Base/Images",
    "Controls/Images/QRCodeImage": "Base/Images",
    "Controls/Images/VideoPreview": "Base/Images",
    # it reads the server environment, so it sits with the HTTP engine
    "Controls/Extensions/StringEncoding": "Core/Network",
}

UNCHANGED_SRC = ("src/Platform/", "src/TodayWidget/")
UNCHANGED_TESTS = ("tests/support/", "tests/fixtures/", "tests/Platform/", "tests/TodayWidget/")


# Moved by hand: logic other subsystems' screens share goes where its services may be shared.
BY_HAND = {
    "Media/TrackPhotos/AddPhotosLogic": "Tracks/Services/TrackPhotos",
    # installs every subsystem's routes, for start-up and for the tests that open other screens
    "Controls/Screens/ScreenRoutes": "Navigation/Screens/Routes",
}


def place_helpers(moves):
    for old in list(moves):
        key = os.path.splitext(old[4:])[0]
        if key in BY_HAND:
            moves[old] = "src/" + BY_HAND[key] + "/" + os.path.basename(old)
        if key in HELPERS_OUT:
            moves[old] = "src/" + HELPERS_OUT[key] + "/" + os.path.basename(old)


def test_class(path):
    stem = os.path.splitext(os.path.basename(path))[0]
    for suffix in ("Tests", "Test", "Fixtures", "Fixture"):
        if stem.endswith(suffix) and len(stem) > len(suffix):
            return stem[: -len(suffix)]
    return stem


# Test folders named otherwise than the source folders they test.
TEST_ALIASES = [("Outing/", "ViewControllers/Outing/"), ("Tools/Multimedia/", "Tools/Multimedia/"),
                ("Tools/", "Tools/File/")]


def as_source(rel):
    for t, s in TEST_ALIASES:
        if rel.startswith(t):
            return s + rel[len(t):]
    return rel


def layer_rank(rel):
    for prefix, rank in (("Platform/", 0), ("Base/", 10), ("Core/Account/", 30), ("Core/", 20),
                         ("Controls/", 25), ("AppShell/", 40)):
        if rel.startswith(prefix):
            return rank
    return 30


def plan_tests(tree, moves):
    by_stem = collections.defaultdict(list)
    for old, new in moves.items():
        by_stem[os.path.splitext(os.path.basename(old))[0]].append((old, new))
    out = {}
    unresolved = []
    for t in tree.tests:
        if t.startswith(UNCHANGED_TESTS) or not t.endswith(SOURCE):
            continue
        rel = as_source(t[len("tests/"):])
        prefix = "src/" + top_of(rel)[0] + "/"
        cands = [(o, n) for o, n in by_stem.get(test_class(t), []) if o.startswith(prefix)]
        if cands:
            out[t] = "tests/" + os.path.dirname(cands[0][1][4:]) + "/" + os.path.basename(t)
            continue
        votes = collections.Counter()
        order = []
        for _, target in tree.graph.get(t, []):
            if target in moves and target.startswith(prefix):
                d = os.path.dirname(moves[target][4:])
                votes[d] += 1
                order.append(d)
        if votes:
            best = max(votes.values())
            d = next(x for x in order if votes[x] == best)
            out[t] = "tests/" + d + "/" + os.path.basename(t)
        else:
            unresolved.append(t)
    # A test lives no lower than the highest layer it includes, so its program can link it.
    for t, dest in list(out.items()):
        highest, where = layer_rank(dest[len("tests/"):]), None
        for _, target in tree.graph.get(t, []):
            # a routes header holds declarations only: it places no test
            if target in moves and not re.search(r"/[A-Za-z]+Routes\.h$", moves[target]):
                r = layer_rank(moves[target][4:])
                if r > highest:
                    highest, where = r, os.path.dirname(moves[target][4:])
        if where:
            out[t] = "tests/" + where + "/" + os.path.basename(t)
    for t in unresolved:
        folder = os.path.dirname(t)
        sib = collections.Counter(os.path.dirname(n) for o, n in out.items() if os.path.dirname(o) == folder)
        if sib:
            out[t] = sib.most_common(1)[0][0] + "/" + os.path.basename(t)
        else:
            rel = as_source(t[len("tests/"):])
            old, new, shaped, front, rest = top_of(rel)
            out[t] = "tests/" + new + ("/Services" if shaped else "") + "/" + rest
    return out


# ---- CMake

def cmake_commands(text):
    """(name, args text, raw text with its leading comments) of each top-level command; an
    if() ... endif() block is one command named 'if'."""
    out = []
    i, n = 0, len(text)
    pending = ""
    depth_block = 0
    block_start = None
    while i < n:
        m = re.compile(r"[ \t]*(#[^\n]*)?\n|[ \t]*([A-Za-z_][A-Za-z0-9_]*)[ \t]*\(").match(text, i)
        if not m:
            # blank tail or stray text
            j = text.find("\n", i)
            j = n if j < 0 else j + 1
            pending += text[i:j]
            i = j
            continue
        if m.group(2) is None:
            pending += m.group(0)
            i = m.end()
            continue
        name = m.group(2)
        j = m.end()
        depth, quote = 1, False
        while j < n and depth:
            c = text[j]
            if quote:
                if c == "\\":
                    j += 1
                elif c == '"':
                    quote = False
            elif c == '"':
                quote = True
            elif c == "#":
                j = text.find("\n", j)
                continue
            elif c == "(":
                depth += 1
            elif c == ")":
                depth -= 1
            j += 1
        if j < n and text[j] == "\n":
            j += 1
        raw = text[i:j]
        lname = name.lower()
        if lname == "if":
            if depth_block == 0:
                block_start = (pending, i)
            depth_block += 1
            pending = ""
            i = j
            continue
        if lname == "endif":
            depth_block -= 1
            if depth_block == 0:
                lead, start = block_start
                out.append(("if", "", lead + text[start:j]))
            i = j
            continue
        if depth_block:
            i = j
            continue
        args = text[m.end():j].rstrip().rstrip(")")
        out.append((lname, args, pending + raw))
        pending = ""
        i = j
    return out


def cmake_words(args):
    words = []
    for m in re.finditer(r'"((?:[^"\\]|\\.)*)"|(#[^\n]*)|([^\s()"]+)', args):
        if m.group(2):
            continue
        words.append(m.group(1) if m.group(1) is not None else m.group(3))
    return words


class OldCMake:
    """What the folders' CMakeLists.txt say: each listed file's target, the unity exclusions,
    test programs, and the rest."""

    def __init__(self, tops, skip):
        self.target = {}
        self.excluded = set()
        self.programs = {}  # program -> (folder, raw)
        self.extras = collections.defaultdict(list)  # folder -> raws
        self.files = []
        for top in tops:
            for p in git_files(top):
                if p.endswith("CMakeLists.txt") and p != top + "/CMakeLists.txt" and not p.startswith(skip):
                    self.files.append(p)
                    self.read(p)

    def read(self, path):
        folder = os.path.dirname(path)
        with open(os.path.join(ROOT, path), encoding="utf-8") as f:
            text = f.read()
        for name, args, raw in cmake_commands(text):
            words = cmake_words(args)
            if name == "target_sources" and "$<" not in args:
                t = words[0]
                for w in words[1:]:
                    if w not in ("PRIVATE", "PUBLIC", "INTERFACE"):
                        self.target[folder + "/" + w] = t
            elif name == "pendari_unity_exclude":
                for w in words[1:]:
                    self.excluded.add(folder + "/" + w)
            elif name == "add_subdirectory":
                continue
            elif name == "pendari_add_test_executable":
                program, key, extra, libs = words[0], None, [], []
                for w in words[1:]:
                    if w in ("SOURCES", "LIBRARIES"):
                        key = w
                    elif key == "SOURCES" and "${" not in w:
                        self.target[folder + "/" + w] = program
                    elif key == "SOURCES":
                        extra.append(w)
                    elif key == "LIBRARIES":
                        libs.append(w)
                lead = "".join(l + "\n" for l in raw.split("\n") if l.lstrip().startswith("#"))
                self.programs[program] = (folder, (lead, extra, libs))
            elif name == "target_sources" and "$<" in args:
                self.extras[folder].append(raw.strip("\n"))
            else:
                self.extras[folder].append(raw.strip("\n"))


def layer_target(new_path, old_target):
    rel = new_path[4:]
    if rel.startswith("Base/"):
        return "pendari_base"
    if rel.startswith("Core/") and not rel.startswith("Core/Account/"):
        return "pendari_core"
    return old_target


def program_for(new_path, old_program):
    """Each top folder of tests/ is one program; a program of its own deeper down keeps its name."""
    rel = new_path[len("tests/"):]
    if rel.startswith("Core/Account/"):
        return "test_Account"
    top = rel.split("/")[0]
    if old_program in ("test_FeedPages",):
        return old_program
    return "test_" + top


def program_root(program):
    if program == "test_Account":
        return "tests/Core/Account"
    if program == "test_FeedPages":
        return "tests/Feed"
    return "tests/" + program[len("test_"):]


def rewrite_paths(raw, allm):
    def sub(m):
        old = m.group(2)
        return m.group(1) + allm.get(old, old)
    return re.sub(r"(\$\{PROJECT_SOURCE_DIR\}/)((?:src|tests)/[^\s\")]+)", sub, raw)


def rename_programs(raw, program):
    return re.sub(r"\btest_[A-Za-z]+\b", lambda m: program if m.group(0) not in KEEP_PROGRAM_NAMES else m.group(0), raw)


KEEP_PROGRAM_NAMES = {"test_FeedPages"}


def cmake_texts(allm, old, apart=()):
    """new folder -> text of its CMakeLists.txt, for every folder the move writes."""
    listed = collections.defaultdict(lambda: collections.defaultdict(list))
    excluded = collections.defaultdict(lambda: collections.defaultdict(list))
    derived = {}
    for o, n in sorted(allm.items()):
        t = old.target.get(o)
        if t is None:
            continue
        if n.startswith("src/"):
            t = layer_target(n, t)
        else:
            nt = program_for(n, t)
            derived.setdefault(nt, t)
            t = nt
        listed[os.path.dirname(n)][t].append(os.path.basename(n))
        # a header its list left out is listed beside its source, so that moc finds it
        header = os.path.splitext(o)[0] + ".h"
        if o.endswith(".cpp") and header in allm and header not in old.target:
            listed[os.path.dirname(allm[header])][t].append(os.path.basename(allm[header]))
        if o in old.excluded or n in apart:
            excluded[os.path.dirname(n)][t].append(os.path.basename(n))

    blocks = collections.defaultdict(list)
    for folder, raws in old.extras.items():
        # what one folder said beyond its list stays together: a library it makes, then its links
        here = [o for o in allm if os.path.dirname(o) == folder]
        text = "\n".join(raws)
        named = {os.path.dirname(allm[o]) for o in here
                 if re.search(r"(?<![\w./-])" + re.escape(os.path.basename(o)) + r"(?![\w.])", text)}
        if len(named) > 1:
            raise SystemExit(f"{folder}: its CMake names files that go to {sorted(named)}")
        below = [allm[o] for o in allm if o.startswith(folder + "/")]
        under = sorted((o for o in allm if o.startswith(folder + "/")), key=len, reverse=True)

        def fix(raw, dest, prog=None):
            raw = rewrite_paths(raw, allm)
            for o in under:
                rel = o[len(folder) + 1:]
                n = allm[o]
                there = n[len(dest) + 1:] if n.startswith(dest + "/") else "${PROJECT_SOURCE_DIR}/" + n
                raw = re.sub(r"(?<![\w./-])" + re.escape(rel) + r"(?![\w.])", lambda m: there, raw)
            if dest.startswith("tests/"):
                raw = rename_programs(raw, prog or program_for(dest + "/x", ""))
            return raw

        if not named and folder.startswith("tests/") and below:
            # links of a test folder go to every program its files now belong to
            m = re.search(r"\btest_[A-Za-z]+\b", text)
            progs = sorted({program_for(n, old.target.get(o, m.group(0) if m else ""))
                            for o, n in allm.items() if o.startswith(folder + "/") and o in old.target})
            for prog in progs:
                for raw in raws:
                    raw = fix(raw, program_root(prog), prog)
                    if raw not in blocks[program_root(prog)]:
                        blocks[program_root(prog)].append(raw)
            continue
        if named:
            dest = named.pop()
        elif folder.startswith("tests/"):
            dest = folder
        elif here:
            dest = collections.Counter(os.path.dirname(allm[o]) for o in here).most_common(1)[0][0]
        else:
            dest = collections.Counter(os.path.dirname(n) for n in below).most_common(1)[0][0]
        for raw in raws:
            raw = fix(raw, dest)
            if raw not in blocks[dest]:
                blocks[dest].append(raw)
    # Test programs, at their root, each once; a program split off another starts as its copy.
    defs = collections.defaultdict(list)
    for new, was in sorted(derived.items()):
        src = old.programs.get(new) or old.programs.get(was)
        if new not in old.programs and was in old.programs and any(
                p2 == was and n2 != new and n2 in old.programs for n2, p2 in derived.items()):
            # split off: the old program also lives on, so take every link it made
            for folder, raws in old.extras.items():
                for raw in raws:
                    if re.match(r"\s*(#[^\n]*\n\s*)*target_link_libraries\(" + was + r"\s", raw):
                        raw = rename_programs(rewrite_paths(raw, allm), new)
                        if raw not in blocks[program_root(new)]:
                            blocks[program_root(new)].append(raw)
        if src is None:
            raise SystemExit(f"no program to derive {new} from")
        lead, extra, libs = src[1]
        sources = "".join(f"\n    SOURCES {rewrite_paths(x, allm)}" for x in extra)
        defs[program_root(new)].append(f"{lead}pendari_add_test_executable({new}{sources} LIBRARIES {' '.join(libs)})")

    folders = set(listed) | set(blocks) | set(defs)
    for f in list(folders):
        while True:
            parent = os.path.dirname(f)
            if parent in ("src", "tests", ""):
                break
            folders.add(parent)
            f = parent
    texts = {}
    for f in sorted(folders):
        out = []
        for raw in defs.get(f, []):
            out.append(raw)
        for t in sorted(listed.get(f, {})):
            names = sorted(listed[f][t], key=lambda x: (os.path.splitext(x)[0], x.endswith(".h")))
            lines, i = [], 0
            while i < len(names):
                a = names[i]
                if i + 1 < len(names) and os.path.splitext(names[i + 1])[0] == os.path.splitext(a)[0]:
                    lines.append("    " + a + " " + names[i + 1])
                    i += 2
                else:
                    lines.append("    " + a)
                    i += 1
            out.append(f"target_sources({t} PRIVATE\n" + "\n".join(lines) + "\n)")
        out += blocks.get(f, [])
        subs = sorted(c for c in folders if os.path.dirname(c) == f)
        if subs:
            out.append("\n".join(f"add_subdirectory({os.path.basename(c)})" for c in subs))
        for t in sorted(excluded.get(f, {})):
            out.append("# Kept out of the ordinary unity batches: a file-local name clashes with a neighbour's in a "
                       f"unity batch.\npendari_unity_exclude({t}\n" + "\n".join("    " + x for x in sorted(excluded[f][t]))
                       + "\n)")
        texts[f] = "\n\n".join(x.strip("\n") for x in out) + "\n"
    return texts


def data_moves(allm, old_cmake_files):
    """Files that are not sources follow the sources of the folder whose CMakeLists.txt names them."""
    out = {}
    srcs = set(allm)
    for p in git_files("src") + git_files("tests"):
        if p in srcs or p.endswith("CMakeLists.txt") or p.startswith(UNCHANGED_SRC + UNCHANGED_TESTS):
            continue
        folder = os.path.dirname(p)
        while folder and folder + "/CMakeLists.txt" not in old_cmake_files:
            folder = os.path.dirname(folder)
        here = [o for o in allm if os.path.dirname(o) == folder]
        name = os.path.relpath(p, folder)
        home = None
        with open(os.path.join(ROOT, folder, "CMakeLists.txt"), encoding="utf-8") as f:
            text = f.read()
        if here:
            home = collections.Counter(os.path.dirname(allm[o]) for o in here).most_common(1)[0][0]
            # beside the file its CMake rule names
            for o in here:
                if re.search(r"(?<![\w./-])" + re.escape(os.path.basename(o)) + r"(?![\w.])", text) and \
                        "qt_add_resources" in text or "CMAKE_CURRENT_SOURCE_DIR" in text:
                    pass
        out[p] = home + "/" + name if home else p
    return out


def rewrite_includes(tree, allm):
    """Every include resolved as the compiler does, written again from its source root."""
    changed = 0
    for path in sorted(tree.graph):
        new_path = allm.get(path, path)
        with open(os.path.join(ROOT, path), encoding="utf-8") as f:
            text = f.read()
        here = os.path.dirname(path)

        def sub(m):
            target = tree.resolve(here, m.group(2))
            if not target:
                return m.group(0)
            if target.startswith("bench/"):
                return m.group(0)
            # what stays where it was, among its own, keeps its include as written
            if target not in allm and path not in allm and path.startswith(UNCHANGED_SRC + UNCHANGED_TESTS):
                return m.group(0)
            dest = allm.get(target, target)
            rooted = dest.split("/", 1)[1]
            return m.group(1) + '"' + rooted + '"'
        new_text = INCLUDE.sub(sub, text)
        if new_text != text:
            changed += 1
            with open(os.path.join(ROOT, path), "w", encoding="utf-8") as f:
                f.write(new_text)
    return changed


def apply(allm, texts, old):
    for f in old.files:
        os.remove(os.path.join(ROOT, f))
    for o, n in sorted(allm.items()):
        if o != n:
            os.makedirs(os.path.dirname(os.path.join(ROOT, n)), exist_ok=True)
            os.rename(os.path.join(ROOT, o), os.path.join(ROOT, n))
    for f, text in texts.items():
        with open(os.path.join(ROOT, f, "CMakeLists.txt"), "w", encoding="utf-8") as out:
            out.write(text)
    # drop the emptied folders
    for top in ("src", "tests"):
        for dirpath, dirnames, filenames in sorted(os.walk(os.path.join(ROOT, top)), key=lambda x: -len(x[0])):
            if not os.listdir(dirpath):
                os.rmdir(dirpath)


def top_lists(dry):
    """The libraries' include trees and the folders src/ and tests/ add."""
    tops = sorted(d for d in os.listdir(os.path.join(ROOT, "src")) if os.path.isdir(os.path.join(ROOT, "src", d)))
    subs = [s for s in SUBSYSTEMS if s != "Account" and s in tops]
    unknown = [t for t in tops if t not in subs + ["Platform", "Base", "Core", "Controls", "AppShell", "TodayWidget"]]
    if unknown:
        raise SystemExit(f"top folders of no layer: {unknown}")
    path = os.path.join(ROOT, "src", "CMakeLists.txt")
    text = open(path, encoding="utf-8").read()
    text = re.sub(r"pendari_layer_includes\(pendari_core [^)]*\)",
                  "pendari_layer_includes(pendari_core Core/Network Core/DataBase Core/Setting Core/Files)", text)
    text = re.sub(r"pendari_layer_includes\(pendari_app [^)]*\)",
                  "pendari_layer_includes(pendari_app Controls Core/Account " + " ".join(subs) + ")", text)
    # the QR code pictures and the pinyin index moved below the kit with their libraries
    text = text.replace("target_link_libraries(pendari_base PUBLIC pendari_platform)\n",
                        "target_link_libraries(pendari_base PUBLIC pendari_platform PRIVATE PkgConfig::QRENCODE ICU::uc ICU::i18n)\n")
    order = ["Platform", "Base", "Core", "Controls"] + subs + ["AppShell"]
    text = re.sub(r"(add_subdirectory\([A-Za-z]+\)\n)+(?=\nadd_executable\(Pendari )",
                  "".join(f"add_subdirectory({t})\n" for t in order), text)
    open(path, "w", encoding="utf-8").write(text)
    path = os.path.join(ROOT, "tests", "CMakeLists.txt")
    text = open(path, encoding="utf-8").read()
    ttops = sorted(d for d in os.listdir(os.path.join(ROOT, "tests"))
                   if os.path.isfile(os.path.join(ROOT, "tests", d, "CMakeLists.txt")) and d != "support")
    torder = ["support", "Platform", "Base", "Core", "Controls"] + [s for s in subs if s in ttops] + ["AppShell", "TodayWidget"]
    torder = [t for t in torder if t == "support" or t in ttops]
    text = re.sub(r"(add_subdirectory\([A-Za-z]+\)\n)+", "".join(f"add_subdirectory({t})\n" for t in torder), text, count=1)
    open(path, "w", encoding="utf-8").write(text)


def unity_order(texts):
    """Each unity-built target's sources in the order CMake adds them, from the folders written."""
    order = collections.defaultdict(list)

    def walk(folder):
        text = texts.get(folder)
        if text is None:
            return
        for name, args, raw in cmake_commands(text):
            words = cmake_words(args)
            if name == "target_sources" and not raw.lstrip().startswith("if"):
                for w in words[1:]:
                    if w.endswith(".cpp"):
                        order[words[0]].append(folder + "/" + w)
            elif name == "add_subdirectory":
                walk(folder + "/" + words[0])

    for top in ("src", "tests"):
        for line in open(os.path.join(ROOT, top, "CMakeLists.txt"), encoding="utf-8"):
            m = re.match(r"add_subdirectory\((\w+)\)", line)
            if m:
                walk(top + "/" + m.group(1))
    return order


def unity_clashes(texts, excluded_new):
    """Sources whose file-local names meet a neighbour's in their new unity batch."""
    import UnityPack
    order = unity_order(texts)
    info = {}
    for files in order.values():
        for f in files:
            text = open(os.path.join(ROOT, f), encoding="utf-8", errors="replace").read()
            code = UnityPack.strip(text)
            info[f] = (UnityPack.declared_names(code), set(re.findall(r"[A-Za-z_]\w*", code)))
    apart = set(excluded_new)
    for target, files in order.items():
        changed = True
        while changed:
            changed = False
            kept = [f for f in files if f not in apart]
            for i in range(0, len(kept), 12):
                names, used = set(), set()
                for f in kept[i:i + 12]:
                    n, u = info[f]
                    if n & names:
                        apart.add(f)
                        changed = True
                        break
                    names |= n
                    used |= u
                if changed:
                    break
    return apart - set(excluded_new)


def main():
    dry = "--dry-run" in sys.argv
    tree = Tree()
    moves, screens, parts, groups = plan(tree)
    place_helpers(moves)
    moves = {o: n for o, n in moves.items() if not o.startswith(UNCHANGED_SRC)}
    tmoves = plan_tests(tree, moves)
    counts = collections.Counter()
    for o, n in moves.items():
        bits = n.split("/")
        counts["/".join(bits[1:3]) if len(bits) > 3 and bits[2] in PARTS else bits[1]] += 1
    for k, v in sorted(counts.items()):
        print(f"{v:5d} {k}")
    allm = dict(moves)
    allm.update(tmoves)
    dup = collections.Counter(allm.values())
    clashes = [k for k, v in dup.items() if v > 1]
    for k in clashes:
        print("CLASH", k, [o for o, n in allm.items() if n == k])
    old = OldCMake(["src", "tests"], UNCHANGED_SRC + UNCHANGED_TESTS)
    unlisted = [o for o in allm if o.endswith((".h", ".cpp")) and o not in old.target]
    print("moved files no CMakeLists lists:", len(unlisted), unlisted[:8])
    texts = cmake_texts(allm, old)
    dm = data_moves(allm, set(old.files))
    for o, n in sorted(dm.items()):
        if o != n:
            print("data", o, "->", n)
    if dry or clashes:
        for f in sys.argv[2:]:
            print("==== " + f + "\n" + texts.get(f, "(none)"))
        return
    n = rewrite_includes(tree, allm)
    print("files whose includes changed:", n)
    allm.update(dm)
    apply(allm, texts, old)
    top_lists(dry)
    # The batches are new: what meets a new neighbour's name is packed apart.
    before = {allm[o] for o in old.excluded if o in allm}
    apart = unity_clashes(texts, before)
    print("sources newly kept apart from the unity batches:", len(apart))
    texts = cmake_texts(allm, old, apart)
    for f, text in texts.items():
        with open(os.path.join(ROOT, f, "CMakeLists.txt"), "w", encoding="utf-8") as out:
            out.write(text)


if __name__ == "__main__":
    main()

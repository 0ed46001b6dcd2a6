#!/usr/bin/env python3
"""Fails when an include points the wrong way. A file's path alone says what it is.

Usage: python3 CheckIncludeDirection.py <folder holding src/ and tests/>

Under src/, Platform/, Base/, Core/ and Controls/ are the layers below the subsystems. Every
other top folder is a subsystem of four parts, Services/, Logic/, Screens/ and Kit/, and one
routes header <Name>Routes.h. AppShell/ (shaped like a subsystem) and main.cpp
sit on top. TodayWidget/ is a program of its own. tests/ mirrors src/; tests/support/ sits with
the platform.

Rules:
  shape    A subsystem's or the shell's file lies in one of its parts or is its routes header.
  layers   Nothing includes a file of a higher layer (LAYERS), and no source includes a test's
           file. The widget includes only the platform and itself. A test sits at the layer of
           the path it mirrors, may include tests/support/, and is bound by this rule alone.
  ui       Services, logic, and all of Base and Core reach no widget (Platform/UI, the map view base, Controls), screen or kit, not even through
           another header; a chain is reported at the last bound file on it. The palette and
           style values (Controls/Style/) and the icon registry (Controls/Icons/) are no widget.
  order    A subsystem's services include another subsystem only if it comes before their own
           in SERVICE_ORDER (a subsystem missing from it comes last). A reference back becomes a
           link that start-up installs.
  screens  Screens and kits include another subsystem only through its services, kit and
           routes header; logic only through its services and routes header.
  routes   A routes header includes only Platform (but its UI), Base and Core.
  drawn    A screen's or kit's class reaches something drawn: a widget, the palette, style values
           or icons, or a Qt header of widgets or painting, itself or through what it includes.
           What draws nothing is a service or logic.
  kit      A kit header has an includer in another subsystem (the shell, which constructs every
           screen, makes none a kit); else it is a screen.
  logic    A ...Logic class lives under Logic/.
--leave RULE counts a rule's problems without failing on them, for a rule the tree is still
being mended to hold.
Any subsystem's file, and the kit, may include every routes header. An include may break more
than one rule.
"""
import os
import re
import sys

# Layer of each top folder of src/; every other top folder is a subsystem.
LAYERS = {
    "Platform": 0,
    "Base": 10,
    "Core": 20,
    "Controls": 25,
    "TodayWidget": 25,   # its own program; the application may include what it shares
    "AppShell": 40,
    "main.cpp": 40,
}
SUBSYSTEM_LAYER = 30
SHAPED = ("AppShell",)  # shaped like a subsystem, though no rule binds its includes

# The subsystems' services, bottom up: each includes only those before it.
SERVICE_ORDER = [
    "Media", "Messaging", "Tracks", "Points", "Map", "Sport", "Account", "Teams", "Safety",
    "Navigation", "Toolbox", "Outings", "Profile", "Share", "Feed", "Feedback", "Shop",
    "Settings", "Upgrade",
]

PARTS = ("Services", "Logic", "Screens", "Kit")
WIDGETS = ("Platform/UI/", "Platform/Map/MapViewBase", "Controls/")
# The palette and the icon registry are tables of values every layer above the kit may read.
NOT_WIDGETS = ("Controls/Style/", "Controls/Icons/")
SOURCES = (".h", ".cpp", ".inc")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)
QT_INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*<(?:Qt[A-Za-z]+/)?(Q[A-Za-z]*)>', re.M)
# Qt's headers of what is drawn: every widget, and painting, fonts, colours, pictures and
# laid-out text. A header of data, files or the network draws nothing.
QT_DRAWN = {
    "QPainter", "QPainterPath", "QPen", "QBrush", "QFont", "QFontMetrics", "QFontMetricsF",
    "QFontDatabase", "QFontInfo", "QPixmap", "QIcon", "QColor", "QLinearGradient", "QRadialGradient",
    "QConicalGradient", "QGradient", "QPalette", "QTextDocument", "QTextLayout", "QTextCursor",
    "QTextBlock", "QTextFormat", "QTextCharFormat", "QTextImageFormat", "QTextFrame", "QTextOption",
    "QAbstractTextDocumentLayout", "QStaticText", "QRawFont", "QGlyphRun", "QPicture", "QMovie",
    "QPaintEvent", "QPaintEngine", "QPaintDevice", "QMouseEvent", "QWheelEvent", "QTouchEvent",
    "QKeyEvent", "QResizeEvent", "QEnterEvent", "QSvgRenderer", "QWebEngineView", "QStyleHints",
    "QCursor", "QBitmap", "QRegion", "QWindow",
}
QT_WIDGETS_DIRS = ("/usr/include/x86_64-linux-gnu/qt6/QtWidgets", "/usr/include/qt6/QtWidgets")
# The widget classes, where the kit is built (a fixture names one too few for a test of its own).
QT_WIDGETS = {"QWidget", "QLabel", "QPushButton", "QAbstractButton", "QLineEdit", "QApplication",
              "QVBoxLayout", "QHBoxLayout", "QScrollArea", "QGraphicsOpacityEffect", "QToolButton"}
for _dir in QT_WIDGETS_DIRS:
    if os.path.isdir(_dir):
        QT_WIDGETS |= {n for n in os.listdir(_dir) if re.fullmatch(r"Q[A-Za-z]+", n)}


class Place:
    """What a path says of its file: layer, subsystem (or the shell), part, test or not."""
    __slots__ = ("path", "rel", "top", "layer", "sub", "part", "test", "widget", "stray")

    def __init__(self, path):
        self.path = path
        self.test = path.startswith("tests/")
        self.rel = rel = path.split("/", 1)[1]
        names = rel.split("/")
        self.top = names[0]
        self.sub = self.part = None
        self.stray = False
        if self.test and self.top == "support":
            self.layer = LAYERS["Platform"]
        elif len(names) == 1:
            self.stray = rel not in LAYERS
            self.layer = LAYERS.get(rel, LAYERS["AppShell"])
        elif self.top in LAYERS and self.top not in SHAPED:
            self.layer = LAYERS[self.top]
        else:
            self.layer = LAYERS.get(self.top, SUBSYSTEM_LAYER)
            self._shape(self.top, names[1:])
        self.widget = self.top == "TodayWidget"

    def _shape(self, name, inner):
        self.sub = name
        if len(inner) > 1 and inner[0] in PARTS:
            self.part = inner[0]
        elif inner == [name + "Routes.h"]:
            self.part = "Routes"

    @property
    def subsystem(self):
        """The subsystem the include rules bind, the shell not being one."""
        return self.sub if self.sub not in SHAPED else None

    def drawn(self):
        """A widget, screen or kit: what services and logic may not reach."""
        return (not self.test and (self.part in ("Screens", "Kit")
                                   or (self.rel.startswith(WIDGETS) and not self.rel.startswith(NOT_WIDGETS))))

    def what(self):
        if self.part in ("Screens", "Kit"):
            return f"{'a screen' if self.part == 'Screens' else 'the kit'} of {self.sub}"
        return "a widget"


def source_files(root):
    """Paths from root ('src/...', 'tests/...') of every header and source, fixtures left out."""
    out = []
    for top in ("src", "tests"):
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            rel_dir = os.path.relpath(dirpath, root).replace(os.sep, "/")
            if rel_dir == "tests":
                dirnames[:] = [d for d in dirnames if d != "fixtures"]
            out += [rel_dir + "/" + f for f in filenames if f.endswith(SOURCES)]
    return sorted(out)


def includes_of(root, path, exists):
    """(include text, path from root) of each include resolved into the tree, as the compiler
    resolves it: beside the file first, then from the source roots."""
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        text = f.read()
    here = os.path.dirname(path)
    out = []
    for inc in INCLUDE.findall(text):
        beside = os.path.normpath(os.path.join(here, inc)).replace(os.sep, "/")
        for candidate in (beside, "src/" + inc, "tests/" + inc):
            if candidate in exists:
                out.append((inc, candidate))
                break
    return out


def qt_drawn_includes(root, path):
    """Whether a file includes a Qt header of something drawn."""
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        names = QT_INCLUDE.findall(f.read())
    return any(n in QT_DRAWN or n in QT_WIDGETS for n in names)


def stem(path):
    return os.path.splitext(path)[0]


def class_keys(paths):
    """The class of each file: its stem, or for a source with no header of its own, the longest
    header stem of its folder it extends (Foo.cpp beside FooRecords.cpp)."""
    heads = {}
    for p in paths:
        if p.endswith(".h"):
            heads.setdefault(os.path.dirname(p), set()).add(os.path.basename(stem(p)))
    out = {}
    for p in paths:
        d, s = os.path.dirname(p), os.path.basename(stem(p))
        own = heads.get(d, set())
        lead = s
        if s not in own:
            longer = [h for h in own if s.startswith(h) and len(h) >= 6]
            if longer:
                lead = max(longer, key=len)
        out[p] = d + "/" + lead
    return out


def reach_drawn(root, graph, places):
    """The files that reach something drawn: a widget, the palette, style values or icons, or a
    Qt header of drawing, themselves or through the screens, kits and widgets they include, a
    class with all its files (class_keys; a colour a service keeps is data, so nothing is reached through a
    service, logic, Base or Core)."""
    users = {}
    for path, incs in graph.items():
        for _, target in incs:
            users.setdefault(target, []).append(path)
    keys = class_keys(graph)
    by_class = {}
    for path in graph:
        by_class.setdefault(keys[path], []).append(path)
    seen = {p for p, place in places.items() if not place.test and (
        place.rel.startswith(WIDGETS + NOT_WIDGETS) or qt_drawn_includes(root, p))}
    wave = list(seen)
    while wave:
        nxt = []
        for path in wave:
            for user in ([] if bound_by_ui(places[path]) else users.get(path, [])) + by_class[keys[path]]:
                if user not in seen:
                    seen.add(user)
                    nxt.append(user)
        wave = nxt
    return seen


def kit_includers(graph, places):
    """For each file, the other subsystems that include it, from their sources but the shell's."""
    out = {}
    for path, incs in graph.items():
        p = places[path]
        if p.test or p.subsystem is None:
            continue
        for _, target in incs:
            theirs = places[target].subsystem
            if theirs and theirs != p.subsystem:
                out.setdefault(target, set()).add(p.subsystem)
    return out


def part_problems(p, drawn, includers):
    """(rule, what) where a file's part misstates what it is, in a subsystem or the shell."""
    if p.test or p.sub is None:
        return
    if p.part in ("Screens", "Kit") and p.path not in drawn:
        yield "drawn", f"is {p.what()}, yet it reaches nothing drawn"
    if p.part == "Kit" and p.path.endswith(".h") and not includers.get(p.path):
        yield "kit", f"is in the kit of {p.sub}, yet no other subsystem includes it"
    if stem(os.path.basename(p.path)).endswith("Logic") and p.part != "Logic":
        yield "logic", f"is a logic class outside {p.sub}/Logic/"


def bound_by_ui(p):
    """Services, logic, Base and Core."""
    if p.test:
        return False
    if p.top in ("Base", "Core"):
        return True
    return p.subsystem is not None and p.part in ("Services", "Logic")


def steps_to_drawn(graph, places):
    """For each drawn file, and each file the ui rule leaves free that reaches one through such
    files only, the fewest includes between. A bound file that reaches a drawn one only through
    another bound file is left to that file's report: fixing that one fixes both."""
    users = {}
    for path, incs in graph.items():
        for _, target in incs:
            users.setdefault(target, []).append(path)
    steps = {p: 0 for p, place in places.items() if place.drawn()}
    wave = list(steps)
    while wave:
        nxt = []
        for path in wave:
            for user in users.get(path, ()):
                if user not in steps and not bound_by_ui(places[user]):
                    steps[user] = steps[path] + 1
                    nxt.append(user)
        wave = nxt
    return steps


def ui_problem(p, graph, places, steps):
    """The first include through which a service or logic file reaches something drawn."""
    for inc, target in graph[p.path]:
        if target not in steps:
            continue
        if steps[target] == 0:
            return f"includes {inc}, {places[target].what()}, where nothing is drawn"
        cur = target
        while steps[cur] > 0:
            cur = next(t for _, t in graph[cur] if steps.get(t) == steps[cur] - 1)
        return f"includes {inc}, which reaches {places[cur].rel}, {places[cur].what()}, where nothing is drawn"
    return None


def rank(sub):
    return SERVICE_ORDER.index(sub) if sub in SERVICE_ORDER else len(SERVICE_ORDER)


def part_name(t):
    return {"Services": "the services", "Logic": "the logic", "Screens": "a screen",
            "Kit": "the kit"}.get(t.part, "a file outside the parts")


def include_problems(p, t, inc):
    """(rule, what) for each rule that p including t breaks."""
    if t.test and not p.test:
        yield "layers", f"includes {inc}, a file of the tests"
    elif p.widget:
        if not (t.top in ("Platform", "TodayWidget") or (t.test and t.top == "support")):
            yield "layers", f"includes {inc}, neither the platform nor the widget"
    elif t.layer > p.layer and not (t.part == "Routes" and p.layer >= LAYERS["Controls"]):
        # A routes header holds forward declarations only, so the kit's screens (the web
        # page) open other subsystems' screens through it as the subsystems' screens do.
        yield "layers", f"includes {inc}, a layer above its own"
    own, theirs = p.subsystem, t.subsystem
    if p.test or own is None:
        return
    if theirs not in (None, own) and t.part != "Routes":
        if p.part == "Services" and rank(theirs) >= rank(own):
            yield "order", f"includes {inc}, of {theirs}, which does not come before {own} in the service order"
        if p.part in ("Screens", "Kit") and t.part not in ("Services", "Kit"):
            yield "screens", f"includes {inc}, {part_name(t)} of {theirs}, not its services, kit or routes"
        if p.part == "Logic" and t.part != "Services":
            yield "screens", f"includes {inc}, {part_name(t)} of {theirs}, not its services or routes"
    if p.part == "Routes" and (t.test or t.sub or t.top not in ("Platform", "Base", "Core")
                               or t.rel.startswith(WIDGETS)):
        yield "routes", f"includes {inc}, beyond Platform (but its UI), Base and Core"


def check(root, leave=()):
    files = source_files(root)
    exists = set(files)
    graph = {path: includes_of(root, path, exists) for path in files}
    places = {path: Place(path) for path in files}
    steps = steps_to_drawn(graph, places)
    drawn = reach_drawn(root, graph, places)
    includers = kit_includers(graph, places)

    rules = ("shape", "layers", "ui", "order", "screens", "routes", "drawn", "kit", "logic")
    problems = {rule: [] for rule in rules}

    def report(rule, path, what):
        problems[rule].append(f"{path}: {what}")

    for path in files:
        p = places[path]
        if not p.test and p.stray:
            report("shape", path, "lies outside the folders of src/")
        elif not p.test and p.sub and p.part is None:
            routes = f" and {p.sub}Routes.h" if p.subsystem else ""
            report("shape", path, f"lies outside the parts of {p.sub} (Services/, Logic/, Screens/, Kit/){routes}")
        if bound_by_ui(p):
            what = ui_problem(p, graph, places, steps)
            if what:
                report("ui", path, what)
        for inc, target in graph[path]:
            for rule, what in include_problems(p, places[target], inc):
                report(rule, path, what)
        for rule, what in part_problems(p, drawn, includers):
            report(rule, path, what)

    for rule in leave:
        # a rule the tree does not hold yet: its count shows, and it fails nothing
        print(f"include direction: {len(problems.pop(rule))} {rule} problems left to mend")
    rules = tuple(r for r in rules if r not in leave)
    for rule in rules:
        for line in problems[rule]:
            print(line)
    total = sum(len(lines) for lines in problems.values())
    if total:
        counts = ", ".join(f"{len(problems[rule])} {rule}" for rule in rules)
        print(f"include direction: {total} problems in {len(files)} files: {counts}")
        return 1
    print(f"include direction: {len(files)} files, every include points down")
    return 0


if __name__ == "__main__":
    args = sys.argv[1:]
    leave = []
    while len(args) > 2 and args[0] == "--leave":
        leave.append(args[1])
        args = args[2:]
    if len(args) != 1 or not os.path.isdir(os.path.join(args[0], "src")):
        sys.exit("usage: CheckIncludeDirection.py [--leave RULE]... <folder with src/ in it>")
    sys.exit(check(os.path.abspath(args[0]), leave))

#!/usr/bin/env python3
"""Fails when an include points the wrong way.

Usage: python3 CheckIncludeDirection.py <folder holding src/ and tests/>

Four rules:
  layers    The layers, bottom up: Platform, Base, Core (but its account code), the
            subsystems, the routes between their screens, the shell. Tests sit in the layer of
            the folder they test (and may include the routes); the widget's code may use only
            the platform.
  screens   A file of one subsystem never includes another subsystem's screen file, but for
            the shared base screens below. A screen file is one that reaches Platform/UI,
            Controls or the map view base through its includes. The controls sit below the
            screens: they include no subsystem's screen at all.
  services  The subsystems' services (what is neither a screen file nor in a screen folder)
            include only the subsystems before their own in SERVICE_ORDER; a reference back is
            a link that start-up installs. Screens may use every subsystem's services.
  pure      The logic classes beside the screens that decide most about models and stores,
            and every Model/ and Store/ folder, include nothing of Platform/UI or Controls,
            not even through another header.
Tests are bound by the layers only.
"""
import os
import re
import sys

# First matching prefix wins; what matches none is a subsystem (30).
LAYERS = [
    ("Platform", 0), ("support", 0),
    ("Base", 10),
    ("Core/Account", 30), ("Core", 20), ("Tools/Track", 30), ("Tools/Multimedia", 30), ("Tools", 20),
    ("TodayWidget", 25),
    ("Routes", 35),
    ("AppShell", 40), ("main.cpp", 40),
]
SUBSYSTEM_LAYER = 30
WIDGET_LAYER = 25

# The subsystems of the application library; a file's subsystem is its top folder, or the top
# two for Core and Tools.
SUBSYSTEMS = {
    "Map", "Tracks", "Points", "Navigation", "Sport", "Messaging", "Settings", "Upgrade",
    "Toolbox", "Core/Account", "Tools/Track", "Tools/Multimedia", "Media",
    "ViewControllers/Outing", "Profile", "Share", "Feed", "Support", "Shop", "Teams", "Safety",
}

# What makes a file a screen file when it reaches it. The palette is a table of values every
# layer above the controls may read; reaching it makes no file a screen.
SCREEN_ROOTS = ("Platform/UI/", "Controls/", "Platform/Map/MapViewBase")
NOT_SCREEN_ROOTS = ("Controls/Style/",)

# Base screens other subsystems derive from; including one is how those screens are written.
# One list: a screen of another subsystem is opened through its route, never included.
SHARED_BASE_SCREENS = {
    # the map screen every screen with a map derives from (route search, point pickers, track edits)
    "Map/Screens/KorvaMapViewController.h",
    # the bases of the track detail screens, for any subsystem's screen of one track
    "Tracks/Detail/NewBaseTrackDetailViewController.h",
    "Tracks/Detail/BasicTrackDetailViewController.h",
    # the settings table the navigation and recording settings derive from
    "Settings/CellDataTableViewController.h",
    # the folder chooser the point mover derives from
    "Tracks/List/MoveToFolderViewController.h",
    # the position picker the new point picker derives from
    "Navigation/PlaceViews/CoordinatePickerViewController.h",
    # the user row every list of users shows (user search, friends, members)
    "Messaging/Chat/Cells/ProfileTableViewCell.h",
    # the user row with an add-friend button (likers, phone contacts, members)
    "Profile/AddFriends/QXUserTableViewCell.h",
    # the time-line row of one user's posts (user homes, my posts)
    "Feed/Timeline/DynamicCell.h",
    # the album row every list of albums shows (a user's albums)
    "Tracks/CloudViews/AlbumCells.h",
    "Messaging/Chat/Input/InputControl.h",
    "Media/Video/KRZFPlayerView.h",
    "Tracks/Backup/TrackDownloadHelper.h",
    # the comment row every comment list shows (feed posts, outings, tracks)
    "Feed/Comments/KRCommentCell.h",
    # the preset-name chip of the point naming screens (marks, team points)
    "Points/Marks/QXNameSettingViewController.h",
    # the rating view of outings and of leaders on their homes
    "ViewControllers/Outing/Rows/StarRateAndCommentNumView.h",
    # the friends list the outing-share friend picker derives from
    "Profile/Friends/FriendListViewController.h",
    # the district, type and sort drop-down of the route search and the track searches
    "Navigation/SearchViews/SearchOptionView.h",
    # the row of notices from the service (system, outing and recommendation notices)
    "Messaging/Chat/Notices/SystemMessageTableViewCell.h",
    # the outing row of another user's lists
    "ViewControllers/Outing/MyOutings/QXCustomerActivityTableViewCell.h",
    # the outing notice row, also the row of outing applications among the verification requests
    "ViewControllers/Outing/Notices/ActivityMessageTableViewCell.h",
    # the community notice row of the feed notices in the message centre
    "Feed/NoticeRows/TribeCommondMessageTableViewCell.h",
}

# Folders that hold screens and their screen-side helpers; their files may use every
# subsystem's services, like the screens themselves. Upgrade is not one: its screen is one file
# beside the migration services.
SCREEN_FOLDERS = (
    "Map/MainMap", "Map/Screens", "Map/OfflineViews", "Map/TerrainViews", "Map/LayerPanels",
    "Map/AnnotationViews", "Map/ToolItems",
    "Tracks/List", "Tracks/Detail", "Tracks/Edit", "Tracks/CloudViews", "Tracks/Discover",
    "Tracks/Import",
    "Points/Marks", "Points/Cells", "Points/List", "Points/Editor", "Points/Map",
    "Points/Detail", "Points/Location", "Points/Common", "Points/Attachments",
    "Navigation/GlobalSearch", "Navigation/SearchViews", "Navigation/Guidance",
    "Navigation/PlaceViews",
    "Sport/Views", "Sport/Screens",
    "Messaging/Chat",
    "Settings",
    "Toolbox/CoordinateEntry", "Toolbox/AlarmViews", "Toolbox/ToolBox", "Toolbox/Compass",
    "Toolbox/Flashlight", "Toolbox/Area",
    "Core/Account/Views",
    "Media/Voice", "Media/Camera", "Media/Picker", "Media/Video", "Media/TrackPhotos",
    "Media/PickerSheets", "Media/PhotoBrowser", "Media/Editor", "Media/Viewers", "Media/PointNames", "Media/Overlays", "Media/Browser",
    "ViewControllers/PZGalleryView",
    "Share/Screen", "Share/Popups", "Share/TrackShare", "Share/LocationShare", "Share/Picture",
    "Feed/Compose", "Feed/Tags", "Feed/Layouts", "Feed/Comments", "Feed/Timeline", "Feed/Cards",
    "Toolbox/QR",
    "Support/FeedbackViews", "Support/Rating", "Support/Report", "Support/About", "Support/Classroom",
    "Profile/MeViews",
    "Profile/Friends",
    "Profile/Search",
    "Profile/HomeHeader", "Profile/Home", "Profile/HomeActions", "Profile/UserLists",
    "Profile/PhoneFriends", "Profile/AddFriends",
    "Profile/MePage", "Profile/Medals", "Profile/Level", "Profile/Editor", "Profile/Body",
    "Messaging/TeamViews",
    "Feed/Likers", "Feed/Discover", "Feed/DiscoverRows", "Feed/PostRows",
    "Feed/MyPosts", "Share/PostShare",
    "Feed/FeedList", "Feed/ListActions", "Feed/DiscoverPage", "Feed/DiscoverActions", "Feed/TopicPage",
    "Feed/FeedTabs", "Feed/ComposeEntry", "Feed/Detail",
    "Shop/Home", "Shop/ProductCells", "Shop/Offers", "Shop/ModuleCells", "Shop/Payment", "Shop/Ads",
    "Shop/Recommend", "Shop/Search",
    "Messaging/TeamMap", "Messaging/TeamList", "Messaging/TeamDetail", "Messaging/TeamMembers",
    "Messaging/TeamPositions", "Messaging/TeamLoad", "Messaging/TeamCommand", "Messaging/TeamManage",
    "ViewControllers/Outing/RichText", "ViewControllers/Outing/Rows", "ViewControllers/Outing/Comments",
    "ViewControllers/Outing/Detail", "ViewControllers/Outing/DetailViews", "ViewControllers/Outing/MainPage",
    "ViewControllers/Outing/SearchList", "ViewControllers/Outing/Share",
    "ViewControllers/Outing/Publish", "ViewControllers/Outing/PublishEditors", "ViewControllers/Outing/PublishTexts",
    "ViewControllers/Outing/Members", "ViewControllers/Outing/InsuranceViews",
    "ViewControllers/Outing/SignUp", "ViewControllers/Outing/MemberInsurance", "ViewControllers/Outing/MyOutings",
    "ViewControllers/Outing/Notices", "ViewControllers/Outing/SignUpList", "ViewControllers/Outing/Rating",
    "ViewControllers/Outing/Certification",
    "ViewControllers/Outing/EventWatch", "ViewControllers/Outing/EventProxy", "ViewControllers/Outing/EventSignIn",
    "ViewControllers/Outing/EventDetail", "ViewControllers/Outing/Resume", "Feed/NoticeRows",
    "Safety/DeviceViews", "Safety/SOSViews",
)

# The logic classes that took the decisions out of their screens; with every Model/ and Store/
# folder they are bound by the pure rule.
PURE_LOGIC_FILES = (
    "Tracks/Detail/LocalTrackDetailLogic", "Tracks/List/ImportTrackLogic", "Tracks/List/LocalTrackListLogic",
    "Map/MainMap/MainMapRecordingLogic", "Map/MainMap/TrackRecordPanelLogic",
)
PURE_ROOTS = ("Platform/UI/", "Controls/")


def is_pure(rel):
    folders = rel.split("/")[:-1]
    return "Model" in folders or "Store" in folders or os.path.splitext(rel)[0] in PURE_LOGIC_FILES


# The subsystems' services, bottom up: each includes only those before it. The codec is used by
# nobody's services; the message socket and its users are what the account, the track cloud and
# the position reports stand on; points are built on track records, and the map shows both;
# sport records are tracks; the account sits on the socket, the tracks and the location; route
# search and geocoding keep their history per account; the alarms speak through the navigation's
# voice and follow the account; outings stand on the socket, the cloud tracks and the account;
# experience is kept per account and sharing awards it; the feed posts over the socket and the
# cloud tracks, for the account; the teams stand on the account and the track cloud, and the
# hand microphone on the teams; feedback uses the socket's pushes and the account; the settings
# and the upgrade read everything.
SERVICE_ORDER = [
    "Tools/Multimedia", "Messaging", "Tracks", "Tools/Track", "Points", "Map", "Sport",
    "Core/Account", "Teams", "Safety", "Navigation", "Toolbox", "ViewControllers/Outing", "Profile", "Share",
    "Feed", "Support", "Shop", "Settings", "Upgrade", "Media",
]

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)


def layer_of(rel):
    # A subsystem's routes header is how the other subsystems open its screens.
    if re.fullmatch(r"Routes/\w+Routes\.h", rel):
        return SUBSYSTEM_LAYER
    for prefix, level in LAYERS:
        if rel == prefix or rel.startswith(prefix + "/"):
            return level
    return SUBSYSTEM_LAYER


# Folders that belong to a subsystem named otherwise: the gallery is media's.
SUBSYSTEM_OF_FOLDER = {"ViewControllers/PZGalleryView": "Media"}
# The teams' requests and services stand on the account and the track cloud, above the
# messaging core, although they live beside it.
TEAM_SERVICE_FOLDERS = ("Messaging/TeamNetwork", "Messaging/TeamService")


def subsystem_of(rel):
    parts = rel.split("/")
    name = "/".join(parts[:2]) if parts[0] in ("Core", "Tools", "ViewControllers") and len(parts) > 2 else parts[0]
    name = SUBSYSTEM_OF_FOLDER.get(name, name)
    if under(rel, TEAM_SERVICE_FOLDERS):
        name = "Teams"
    return name if name in SUBSYSTEMS else None


def under(rel, folders):
    return any(rel == f or rel.startswith(f + "/") for f in folders)


def source_files(root):
    """Paths from root ('src/...', 'tests/...') of every header and source, fixtures left out."""
    out = []
    for top in ("src", "tests"):
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            rel_dir = os.path.relpath(dirpath, root).replace(os.sep, "/")
            if rel_dir == "tests":
                dirnames[:] = [d for d in dirnames if d != "fixtures"]
            out += [rel_dir + "/" + f for f in filenames if f.endswith((".h", ".cpp"))]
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


def screen_files(graph):
    """Every file that reaches a screen root through the includes of the tree."""
    users = {}
    for path, incs in graph.items():
        for _, target in incs:
            users.setdefault(target, []).append(path)
    pending = [p for p in set(graph) | set(users) if p.startswith("src/") and p[4:].startswith(SCREEN_ROOTS)
               and not p[4:].startswith(NOT_SCREEN_ROOTS)]
    screens = set(pending)
    while pending:
        for user in users.get(pending.pop(), ()):
            if user not in screens:
                screens.add(user)
                pending.append(user)
    return screens


def check(root):
    files = source_files(root)
    exists = set(files)
    graph = {path: includes_of(root, path, exists) for path in files}
    screens = screen_files(graph)
    rank = {name: i for i, name in enumerate(SERVICE_ORDER)}

    problems = {"layers": [], "screens": [], "services": [], "pure": []}
    for path in files:
        is_test = path.startswith("tests/")
        rel = path.split("/", 1)[1]
        own = layer_of(rel)
        own_sub = subsystem_of(rel)
        is_service = (not is_test and own_sub is not None and path not in screens
                      and not under(rel, SCREEN_FOLDERS))
        pure = not is_test and is_pure(rel)
        if pure and path in screens and not any(t.split("/", 1)[1].startswith(PURE_ROOTS) for _, t in graph[path]):
            problems["pure"].append(f"{path}: reaches Platform/UI or Controls through its includes")
        for inc, target in graph[path]:
            trel = target.split("/", 1)[1]
            theirs = layer_of(trel)
            their_sub = subsystem_of(trel)
            if own == WIDGET_LAYER:
                upward = theirs not in (0, WIDGET_LAYER)  # the widget links the platform only
            else:
                upward = theirs > own and not (is_test and trel.startswith("Routes/"))
            if pure and trel.startswith(PURE_ROOTS):
                problems["pure"].append(f"{path}: includes {inc}, of the widgets")
            if upward:
                problems["layers"].append(f"{path}: includes {inc}, a layer above its own")
            if not is_test and target in screens and their_sub:
                if rel.startswith("Controls/"):
                    problems["screens"].append(f"{path}: includes {inc}, a screen above the controls")
                elif own_sub not in (None, their_sub) and trel not in SHARED_BASE_SCREENS:
                    problems["screens"].append(f"{path}: includes {inc}, a screen of {their_sub}")
            if is_service and their_sub not in (None, own_sub) and rank[their_sub] > rank[own_sub]:
                problems["services"].append(
                    f"{path}: includes {inc}, a service of {their_sub}, which comes after {own_sub}")

    for lines in problems.values():
        for line in lines:
            print(line)
    counts = {rule: len(lines) for rule, lines in problems.items()}
    if any(counts.values()):
        print(f"{counts['layers']} upward, {counts['screens']} screen, {counts['services']} service and "
              f"{counts['pure']} widget-in-logic includes point the wrong way in {len(files)} files")
        return 1
    print(f"include direction: {len(files)} files, every include points down")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2 or not os.path.isdir(os.path.join(sys.argv[1], "src")):
        sys.exit("usage: CheckIncludeDirection.py <folder with src/ in it>")
    sys.exit(check(os.path.abspath(sys.argv[1])))

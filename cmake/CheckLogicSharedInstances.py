#!/usr/bin/env python3
"""Fails when a screen's logic reaches a shared instance instead of being handed it.

Usage: python3 CheckLogicSharedInstances.py <folder holding src/>

A logic class is constructed with its stores and services, so a test hands it fakes and the
screen hands it the shared ones. Every header and source under a Logic/ folder of src/ is read
with its comments, string and character literals blanked out; a qualified call of a shared
instance's accessor (`SettingManager::defaultManager()`, `platform::Shared<T>::instance()`,
`Keyboard:: instance ()`, `QCoreApplication::instance()`) or `qApp` is reported as file:line.

The accessors are the names the code base gives its shared instances, static functions that
return a reference to the one object (`grep -rE "static .*& *\w+\(\)" src`): shared() and
shared<What>() (`sharedInstance`, `sharedService`, `sharedClient` ...), share<Name><Kind>()
(`shareClientEngine`, `shareAreaDataManager` ...), default<Kind>() (`defaultManager`,
`defaultCenter`, `defaultStore`, `defaultHandler`, `defaultHelper`), `standardUserDefaults`,
`groupDefaults` and `instance`. Names alike that are no accessor (`shareFlag()`,
`sharedRealTeamCount()`, `defaultDataDirs()`) are left alone, and so is a store manager's
`manager()`, which makes a new manager on each call.
"""
import os
import re
import sys

NAMES = (
    r"shared(?:Instance|Manager|Service|Client|Helper|Loader|Queue|Uploader|Player|Vibration"
    r"|Monitor|Application|Delegate|Picker|Store|URLCache)?"
    r"|share[A-Z]\w*(?:Engine|Manager|Helper|State|Object)"
    r"|default(?:Manager|Center|Store|Handler|Helper)"
    r"|standardUserDefaults|groupDefaults|instance")
ACCESSOR = re.compile(r"::\s*(" + NAMES + r")\s*\(\s*\)|\b(qApp)\b")
SOURCES = (".h", ".cpp", ".inc")


def blank_comments_and_literals(text):
    """The text with comments and literals replaced by spaces, newlines kept, so a match keeps
    its line and nothing inside a comment or a string is read as code."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            out.append(" " * (end - i))
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif (c == "R" and text.startswith('R"', i)
              and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_") or text[i - 1] in "uU8L")):
            opening = re.match(r'R"([^()\\\s]{0,16})\(', text[i:])
            if not opening:
                out.append(c)
                i += 1
                continue
            close = ")" + opening.group(1) + '"'
            end = text.find(close, i + opening.end())
            end = n if end < 0 else end + len(close)
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif c in "\"'":
            # A digit separator (1'000'000) is no character literal.
            if c == "'" and i > 0 and text[i - 1].isalnum() and not re.match(r"[uUL8]", text[i - 1]):
                out.append(c)
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            end = min(j + 1, n)
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        else:
            out.append(c)
            i += 1
    return "".join(out)


def logic_files(root):
    out = []
    for dirpath, _, filenames in os.walk(os.path.join(root, "src")):
        rel_dir = os.path.relpath(dirpath, root).replace(os.sep, "/")
        if "/Logic/" in rel_dir + "/":
            out += [rel_dir + "/" + f for f in filenames if f.endswith(SOURCES)]
    return sorted(out)


def calls_in(text):
    """(line, call text) of each call of a shared instance's accessor."""
    code = blank_comments_and_literals(text)
    found = []
    for m in ACCESSOR.finditer(code):
        line = code.count("\n", 0, m.start()) + 1
        name = m.group(1) or m.group(2)
        found.append((line, name if m.group(2) else name + "()"))
    return found


def check(root):
    files = logic_files(root)
    problems = []
    for path in files:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for line, call in calls_in(text):
            problems.append(f"{path}:{line}: reaches {call}, a shared instance; take it through the constructor")
    for problem in problems:
        print(problem)
    if problems:
        print(f"logic shared instances: {len(problems)} reached in {len(files)} logic files")
        return 1
    print(f"logic shared instances: {len(files)} logic files, each takes its services in")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2 or not os.path.isdir(os.path.join(sys.argv[1], "src")):
        sys.exit("usage: CheckLogicSharedInstances.py <folder with src/ in it>")
    sys.exit(check(os.path.abspath(sys.argv[1])))

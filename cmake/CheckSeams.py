#!/usr/bin/env python3
"""Fails on a seam of src/ that only tests set, and on an attached value only tests attach.

Usage: python3 CheckSeams.py <folder holding src/> [--list]

A seam is a public setter or installer, `setFoo(...)` or `installFoo(...)` declared in a class
or struct of a header under src/, that takes a callback (a `std::function`, or an alias of
one) or a source, presenter, provider, lookup, factory, hook or link (a parameter type whose
name ends so). The running application must call it for its Part to work, so a call under
src/ (not the declaration, not a definition, not tests/) must name it. A seam whose default
is the real behaviour is listed in seams-default.txt beside this script, one per line as
`Class::method: why the default is the real one`; a listed seam that src/ now sets, or that
is gone, is reported too, so the list stays true.

An attached value (`attachedValue("key")`, `property("key")`) read under src/ must be
attached (`setAttachedValue("key", ...)`, `setProperty("key", ...)`) under src/ too.

Reported as file:line, one line each; --list prints every seam with its setters.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from CheckNotes import strip_comments  # noqa: E402

SOURCES = (".h", ".cpp", ".inc")
SEAM_TYPE = re.compile(r"(?:Source|Presenter|Provider|Lookup|Factory|Hook|Link|Callback|Handler|Block)s?\b")
CLASS_HEAD = re.compile(r"\b(class|struct)\s+(?:\w+\s+)?([A-Z]\w*)\s*(?:final\s*)?(?::[^{;]*)?\{")
FUNCTION_ALIAS = re.compile(r"\busing\s+(\w+)\s*=\s*std::function\b")
SEAM_NAME = re.compile(r"\b((?:set|install)[A-Z]\w*)\s*\(")
READ_ATTACHED = re.compile(r"\b(attachedValue|property)\s*\(\s*(?:QStringLiteral\s*\(\s*)?\"([^\"]+)\"")
SET_ATTACHED = re.compile(r"\b(setAttachedValue|setProperty)\s*\(\s*(?:QStringLiteral\s*\(\s*)?\"([^\"]+)\"")


def read_tree(root, folder):
    out = {}
    for dirpath, _, filenames in os.walk(os.path.join(root, folder)):
        for f in filenames:
            if f.endswith(SOURCES):
                path = os.path.join(dirpath, f)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                with open(path, encoding="utf-8", errors="replace") as fh:
                    out[rel] = strip_comments(fh.read())
    return out


def line_of(code, index):
    return code.count("\n", 0, index) + 1


def block_end(code, open_brace):
    depth = 0
    for i in range(open_brace, len(code)):
        if code[i] == "{":
            depth += 1
        elif code[i] == "}":
            depth -= 1
            if depth == 0:
                return i
    return len(code)


def parameters(code, open_paren):
    depth = 0
    for i in range(open_paren, len(code)):
        if code[i] == "(":
            depth += 1
        elif code[i] == ")":
            depth -= 1
            if depth == 0:
                return code[open_paren + 1:i], i
    return "", len(code)


def public_ranges(code, start, end, is_struct):
    """The spans of a class body that are public, nested bodies excluded by the caller."""
    spans, public, mark = [], is_struct, start
    for m in re.finditer(r"\b(public|private|protected)\s*:", code[start:end]):
        at = start + m.start()
        if public:
            spans.append((mark, at))
        public = m.group(1) == "public"
        mark = start + m.end()
    if public:
        spans.append((mark, end))
    return spans


def seams_of(path, code, aliases):
    found = []
    for m in CLASS_HEAD.finditer(code):
        kind, name = m.group(1), m.group(2)
        open_brace = m.end() - 1
        end = block_end(code, open_brace)
        for lo, hi in public_ranges(code, open_brace + 1, end, kind == "struct"):
            for s in SEAM_NAME.finditer(code, lo, hi):
                # Only declarations at the class's own depth: nothing inside a nested body.
                if code.count("{", open_brace + 1, s.start()) != code.count("}", open_brace + 1, s.start()):
                    continue
                before = code[max(lo, s.start() - 80):s.start()]
                if re.search(r"(?:\.|->|=|return|\()\s*$", before):
                    continue  # a call inside an inline body
                params, close = parameters(code, s.end() - 1)
                if not params.strip():
                    continue
                if "std::function" in params or SEAM_TYPE.search(params) or any(
                        re.search(r"\b" + re.escape(a) + r"\b", params) for a in aliases):
                    found.append((name, s.group(1), path, line_of(code, s.start())))
    return found


def call_at(code, at):
    """Whether the name at `at` is called there (not declared or defined), and the class that
    qualifies the call (`ns::Class::setFoo(` names Class), or None for a call through an object
    or unqualified."""
    before = code[max(0, at - 200):at]
    if re.search(r"\b\w+::\s*$", before) and not re.search(r"(?:\.|->|=|\(|,|return|\{|;)\s*(?:\w+::\s*)+$", before):
        return False, None  # a definition, Class::setFoo(
    if re.search(r"(?:\bvoid|\bbool|\bstatic|\bvirtual|\binline|&|\*|\bauto)\s*$", before) and not re.search(
            r"(?:\.|->)\s*$", before):
        return False, None  # a declaration
    qualifier = re.search(r"\b(\w+)::\s*$", before)
    return True, (qualifier.group(1) if qualifier else None)


def load_defaults(root_of_list):
    path = os.path.join(root_of_list, "seams-default.txt")
    listed = {}
    if not os.path.exists(path):
        return listed, path
    with open(path, encoding="utf-8") as fh:
        for number, line in enumerate(fh, 1):
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            key, _, why = text.partition(":")
            key = key.strip()
            if why.startswith(":"):  # Class::method: why
                key2, _, why = why[1:].partition(":")
                key = key + "::" + key2.strip()
            listed[key] = (number, why.strip())
    return listed, path


def check(root, listing):
    src = read_tree(root, "src")
    aliases = set()
    for code in src.values():
        aliases |= set(FUNCTION_ALIAS.findall(code))
    seams = []
    for path, code in sorted(src.items()):
        if path.endswith(".h"):
            seams += seams_of(path, code, aliases)
    here = os.path.dirname(os.path.abspath(__file__))
    listed, list_path = load_defaults(here if os.path.samefile(root, os.path.join(here, "..")) else root)
    list_name = os.path.relpath(list_path, root).replace(os.sep, "/")
    # One pass over the tree for every seam's name.
    methods = sorted({method for _, method, _, _ in seams}, key=len, reverse=True)
    set_by = {method: [] for method in methods}
    if methods:
        named = re.compile(r"\b(" + "|".join(re.escape(m) for m in methods) + r")\s*\(")
        for p, c in sorted(src.items()):
            for m in named.finditer(c):
                called, qualifier = call_at(c, m.start())
                if called:
                    set_by[m.group(1)].append((p, line_of(c, m.start()), qualifier))
    problems = []
    seen = set()
    for cls, method, path, line in seams:
        key = f"{cls}::{method}"
        if key in seen:
            continue
        seen.add(key)
        # A call qualified by another class sets that class's seam of the same name, not this one.
        setters = [(p, n) for p, n, q in set_by[method] if q is None or q == cls]
        if listing:
            print(f"{key} ({path}:{line})" + "".join(f"\n    set {p}:{n}" for p, n in setters))
        if setters:
            if key in listed:
                problems.append(f"{list_name}:{listed[key][0]}: {key} is set by {setters[0][0]}:{setters[0][1]}; "
                                "drop it from the list")
            continue
        if key not in listed:
            problems.append(f"{path}:{line}: {key} is a seam nothing under src/ sets; install the real one at start-up "
                            f"or where it is provided, or name it in {list_name} with why its default is real")
    for key, (number, why) in sorted(listed.items(), key=lambda kv: kv[1][0]):
        if key not in seen:
            problems.append(f"{list_name}:{number}: {key} is no seam of src/; drop it from the list")
        elif not why:
            problems.append(f"{list_name}:{number}: {key} says not why its default is the real behaviour")
    attached = set()
    for code in src.values():
        attached |= {m.group(2) for m in SET_ATTACHED.finditer(code)}
    for path, code in sorted(src.items()):
        for m in READ_ATTACHED.finditer(code):
            if m.group(2) not in attached:
                problems.append(f"{path}:{line_of(code, m.start())}: reads the attached value \"{m.group(2)}\", "
                                "which nothing under src/ attaches")
    for problem in problems:
        print(problem)
    if problems:
        print(f"seams: {len(problems)} problems among {len(seen)} seams")
        return 1
    print(f"seams: {len(seen)} seams, each set by the application or listed with its real default")
    return 0


if __name__ == "__main__":
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if len(args) != 1 or not os.path.isdir(os.path.join(args[0], "src")):
        print(__doc__)
        sys.exit(2)
    sys.exit(check(args[0], "--list" in sys.argv))

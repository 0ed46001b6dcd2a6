#!/usr/bin/env python3
"""Fails when application code drops a shared instance any other way than release().

Usage: python3 CheckSharedReleases.py <folder holding src/>

A block on a global queue, a timer or a socket thread may be using a shared instance at the
moment the main thread drops it (a sign-out, a memory warning). platform::Shared<T>::release()
compiles only for a type marked `kSharedReleasedAtRuntime`, and a marked type reached off the
main thread without a hold stops the debug build at that call, so the suite finds the place.
`Shared<T>::reset()` would drop the instance with neither rule, so under src/, outside the
platform layer, it is reported as file:line; comments and literals are not read.

A reset in a function nothing under src/ calls (`HttpClientEngine::resetInstance`, a drop only
tests make between their cases) is no runtime drop and passes; once application code calls
that function, the reset is reported like any other.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from CheckLogicSharedInstances import blank_comments_and_literals  # noqa: E402

RESET = re.compile(r"\bShared\s*<\s*([\w:\s]+?)\s*>\s*::\s*reset\s*\(\s*\)")
SOURCES = (".h", ".cpp", ".inc")
DEFINITION = re.compile(r"\b(\w+)\s*::\s*(~?\w+)\s*\([^;{}]*\)\s*(?:const\s*)?(?:noexcept\s*)?\{")


def sources(root):
    out = []
    for dirpath, _, filenames in os.walk(os.path.join(root, "src")):
        rel_dir = os.path.relpath(dirpath, root).replace(os.sep, "/")
        if (rel_dir + "/").startswith("src/Platform/"):
            continue
        out += [rel_dir + "/" + f for f in filenames if f.endswith(SOURCES)]
    return sorted(out)


def enclosing_function(code, position):
    """(class, function) of the last member function defined before position, or None."""
    found = None
    for m in DEFINITION.finditer(code, 0, position):
        found = (m.group(1), m.group(2))
    return found


def has_caller(codes, owner, function):
    """Whether anything under src/ calls owner::function: qualified anywhere, or unqualified in
    the files named for the class, declarations and the definition aside."""
    qualified = re.compile(r"\b" + owner + r"\s*::\s*" + function + r"\s*\(")
    bare = re.compile(r"(?<![\w:.>~])" + function + r"\s*\(")
    declaration = re.compile(r"\b(?:void|bool|static|virtual)\s+(?:\w+\s*::\s*)?" + function + r"\s*\($")
    for path, code in codes.items():
        for m in qualified.finditer(code):
            if not DEFINITION.match(code, m.start()):
                return True
        if os.path.splitext(os.path.basename(path))[0] != owner:
            continue
        for m in bare.finditer(code):
            line_start = code.rfind("\n", 0, m.start()) + 1
            if not declaration.search(code[line_start:m.end()]):
                return True
    return False


def check(root):
    files = sources(root)
    codes = {}
    for path in files:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            codes[path] = blank_comments_and_literals(f.read())
    problems = []
    for path in files:
        code = codes[path]
        for m in RESET.finditer(code):
            name = re.sub(r"\s", "", m.group(1)).split("::")[-1]
            function = enclosing_function(code, m.start())
            if function and not has_caller(codes, *function):
                continue
            line = code.count("\n", 0, m.start()) + 1
            problems.append(f"{path}:{line}: drops the shared {name} with reset(); mark the type "
                            f"kSharedReleasedAtRuntime and call release(), so off-main uses hold it")
    for problem in problems:
        print(problem)
    if problems:
        print(f"shared releases: {len(problems)} unmarked drops in {len(files)} files")
        return 1
    print(f"shared releases: {len(files)} files, every runtime drop goes through release()")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2 or not os.path.isdir(os.path.join(sys.argv[1], "src")):
        sys.exit("usage: CheckSharedReleases.py <folder with src/ in it>")
    sys.exit(check(os.path.abspath(sys.argv[1])))

#!/usr/bin/env python3
"""Packs a unity-built target's sources into batches, one translation unit each.

A file's file-local names (a constant, helper or type of an anonymous namespace, a static, a
class of the file, a namespace alias) would meet a neighbour's in one unit, or a name that a
neighbour's own headers declare. Each source, in the order its target lists it, joins the first
batch where none of its names meets a word of the others' code or of the project headers they
include, and none of theirs meets one of its own, so no two files of a batch meet the same name.

  UnityPack.py OUT_DIR SIZE FILE...

Writes OUT_DIR/batch_N.cxx (only when its text changes) and OUT_DIR/batches.cmake, which sets
PENDARI_APART_BATCHES to the batch files and PENDARI_APART_ALONE to the sources left on their
own (a macro of their own would reach the files after them, and a generated moc file is
included by its source alone; so would a pragma).
"""
import os
import re
import sys

KEYWORDS = {
    "alignas", "alignof", "asm", "auto", "bool", "break", "case", "catch", "char", "class", "const",
    "consteval", "constexpr", "constinit", "const_cast", "continue", "decltype", "default", "delete",
    "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float",
    "for", "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept",
    "nullptr", "operator", "private", "protected", "public", "register", "reinterpret_cast",
    "requires", "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast",
    "struct", "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef",
    "typeid", "typename", "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t",
    "while", "override", "final", "qint64", "qint32", "quint64", "quint32", "qreal",
}
# Test macros declare names unique by construction (suite and test together).
TEST_MACROS = {"TEST", "TEST_F", "TEST_P", "TYPED_TEST", "TYPED_TEST_SUITE", "INSTANTIATE_TEST_SUITE_P",
               "TYPED_TEST_P", "REGISTER_TYPED_TEST_SUITE_P", "INSTANTIATE_TYPED_TEST_SUITE_P"}

TOKEN = re.compile(r'[A-Za-z_]\w*|::|->|[{}()\[\];=<>,:]|\S')


def digit_separator(text, i):
    """Whether the quote at i separates the digits of a number (1'000), not a character."""
    j = i
    while j > 0 and (text[j - 1].isalnum() or text[j - 1] in "_'"):
        j -= 1
    return j < i and text[j].isdigit()


def strip(text):
    """The code without comments, string and character literals or preprocessor lines."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
        elif c == 'R' and text.startswith('R"', i):
            m = re.match(r'R"([^(]*)\(', text[i:])
            end = text.find(")" + (m.group(1) if m else "") + '"', i)
            i = n if end < 0 else end + len(m.group(1) if m else "") + 2
            out.append('""')
        elif c == "'" and digit_separator(text, i):
            out.append(c)
            i += 1
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            i = j + 1
            out.append('""')
        elif c == "#" and not text[text.rfind("\n", 0, i) + 1:i].strip():
            # A preprocessor line, with its continuations.
            j = i
            while True:
                k = text.find("\n", j)
                if k < 0:
                    j = n
                    break
                if text[k - 1] == "\\":
                    j = k + 1
                    continue
                j = k
                break
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def declared_names(code):
    """Names a file defines at namespace scope, where a neighbour in one unit would meet them."""
    names = set()
    word = re.compile(r'[A-Za-z_]\w*$')

    def name_like(token):
        # m_ names are members, met in constructors' initialiser lists.
        return token and word.match(token) and token not in KEYWORDS and token not in TEST_MACROS \
            and not token.startswith("m_")

    scopes = ["ns"]  # "ns" for a namespace body, "other" for classes, functions, initialisers
    pending_ns = False
    paren = 0
    in_init = False  # after "=" at namespace scope, until its ";"
    class_head = False  # between a class's name and its body (the base list)
    mem_init = False  # a constructor's initialiser list, between its ":" and its body
    prev = prev2 = None
    for t in TOKEN.findall(code):
        at_ns = scopes[-1] == "ns" and paren == 0
        if at_ns and t == ":" and prev == ")":
            mem_init = True
        elif mem_init and at_ns and t == "{" and prev in (")", "}"):
            mem_init = False
        if at_ns and not in_init and not mem_init:
            if t in ("(", "=", "[", ";") or (t == "{" and not class_head):
                # a namespace's own name is shared, but an alias (namespace X = Y;) is the file's
                if name_like(prev) and prev2 != "::" and (prev2 != "namespace" or t == "="):
                    names.add(prev)
            if prev in ("class", "struct", "enum", "union") and name_like(t):
                names.add(t)
                class_head = True
        if t == "namespace":
            pending_ns = True
        elif t == "{":
            scopes.append("ns" if pending_ns and paren == 0 else "other")
            pending_ns = False
            class_head = False
        elif t == "}":
            if len(scopes) > 1:
                scopes.pop()
        elif t == "(":
            paren += 1
        elif t == ")":
            paren = max(0, paren - 1)
        elif t == "=" and at_ns:
            in_init = True
            pending_ns = False
        elif t == ";" and at_ns:
            in_init = False
            pending_ns = False
            class_head = False
        prev2, prev = prev, t
    # A macro call at namespace scope declares what its arguments say, not its own name; the
    # logging category is the one such name two files could both define.
    names = {n for n in names if not re.fullmatch(r"[A-Z][A-Z0-9_]*", n)}
    names.update(re.findall(r"\bQ_LOGGING_CATEGORY\s*\(\s*(\w+)", code))
    return names


INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INCLUDE_ROOTS = [os.path.join(ROOT, folder) for folder in ("src", "tests", "bench")]
# Comments and literals out, quickly: a header's words only keep names apart, and a word too
# many only parts two files that could have shared a batch.
QUICK_STRIP = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|(?<![\w\'])\'(?:\\.|[^\'\\\n])*\'', re.S)
_reach = {}  # a header: its words and definitions with those of the project headers it includes


def includes_of(path, text):
    found = []
    for name in INCLUDE.findall(text):
        for base in [os.path.dirname(path)] + INCLUDE_ROOTS:
            header = os.path.normpath(os.path.join(base, name))
            if os.path.isfile(header):
                found.append(header)
                break
    return found


# What a header defines at namespace scope, written from a line's start as this code base does:
# a constant given a value, or a class or enum with its body. Two headers defining one
# name cannot meet in a unit even when each compiles on its own.
HEADER_DEFINITION = re.compile(
    r'^(?:(?:class|struct|union|enum(?:[ \t]+class|[ \t]+struct)?)[ \t]+([A-Za-z_]\w*)\s*(?:final\s*)?[:{]'
    r'|(?:[A-Za-z_][\w:<>,*& \t]*?[ \t*&])?([A-Za-z_]\w*)[ \t]*(?:\[[^\]\n]*\][ \t]*)?=(?!=))', re.M)


def reach_of(header):
    """The words of a project header and of the project headers it includes, and what each of
    them defines as (name, header) pairs."""
    if header in _reach:
        return _reach[header]
    _reach[header] = (frozenset(), frozenset())  # a header that comes back round adds nothing more
    with open(header, encoding="utf-8", errors="replace") as f:
        text = f.read()
    code = QUICK_STRIP.sub(" ", text)
    words = set(re.findall(r'[A-Za-z_]\w*', code))
    # An alias may be written again wherever it is needed, as long as it names the same type.
    aliases = set(re.findall(r'^\s*using\s+([A-Za-z_]\w*)\s*=', code, re.M))
    defined = set()
    spaces = []  # the named namespaces a line is in, by the "namespace X {" and "}" lines around it
    for line in code.split("\n"):
        opened = re.match(r'namespace\s+([\w:]+)\s*\{', line)
        if opened:
            spaces.append(opened.group(1))
            continue
        if spaces and re.match(r'}\s*$', line):
            spaces.pop()
            continue
        for a, b in HEADER_DEFINITION.findall(line):
            if (a or b) not in KEYWORDS and (a or b) not in aliases:
                defined.add(("::".join(spaces + [a or b]), header))
    for included in includes_of(header, text):
        more_words, more_defined = reach_of(included)
        words |= more_words
        defined |= more_defined
    _reach[header] = (frozenset(words), frozenset(defined))
    return _reach[header]


def header_reach(path, text):
    """The words of the project headers a source includes, directly or through others, and
    what they define."""
    words, defined = set(), set()
    for header in includes_of(path, text):
        more_words, more_defined = reach_of(header)
        words |= more_words
        defined |= more_defined
    return words, defined


def meets(defined, batch_defined):
    """Whether a name defined by one header of a file is defined by another header in a batch."""
    return any(batch_defined.get(name, header) != header for name, header in defined)


def main():
    out_dir, size = sys.argv[1], int(sys.argv[2])
    files = sys.argv[3:]
    batches = []  # [files, names they declare, words of their code and headers, header definitions]
    alone = []
    for path in files:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        # Macros and pragmas of a file's own would reach the files after it.
        if re.search(r'^\s*#\s*(define|undef|pragma(?!\s+once))\b', text, re.M) \
                or re.search(r'#\s*include\s*"[^"]*\.moc"', text):
            alone.append(path)
            continue
        code = strip(text)
        names = declared_names(code)
        # A name a neighbour declares may also meet one this file only uses (a name that a
        # using-directive or a header brings in unqualified), or one a header of this file
        # declares; and a name one of its headers defines may be defined by another's.
        words, defined = header_reach(path, text)
        # A using-directive or -declaration brings names in unqualified, into the files after it too.
        usings = set(re.findall(r'\busing\s+namespace\s+([\w:]+)\s*;', code))
        brought = set(re.findall(r'\busing\s+((?:\w+::)+\w+)\s*;', code))
        defined |= {(name.rsplit("::", 1)[1], header) for name, header in defined
                    if "::" in name and (name.rsplit("::", 1)[0] in usings or name in brought)}
        used = set(re.findall(r'[A-Za-z_]\w*', code)) | words
        for batch in batches:
            if len(batch[0]) < size and not (batch[1] & used) and not (batch[2] & names) \
                    and not meets(defined, batch[3]):
                batch[0].append(path)
                batch[1] |= names
                batch[2] |= used
                for name, header in defined:
                    batch[3].setdefault(name, header)
                break
        else:
            batches.append([[path], set(names), used, {name: header for name, header in defined}])
    os.makedirs(out_dir, exist_ok=True)
    written = []
    for index, (paths, _, _, _) in enumerate(batches):
        target = os.path.join(out_dir, f"batch_{index}.cxx")
        text = "/* generated: sources kept apart from the ordinary unity batches */\n" + "".join(
            f'#include "{p}"\n' for p in paths)
        try:
            with open(target, encoding="utf-8") as f:
                same = f.read() == text
        except OSError:
            same = False
        if not same:
            with open(target, "w", encoding="utf-8") as f:
                f.write(text)
        written.append(target)
    # Batches of an earlier configuration that are no longer made.
    for stale in os.listdir(out_dir):
        full = os.path.join(out_dir, stale)
        if stale.startswith("batch_") and stale.endswith(".cxx") and full not in written:
            os.remove(full)
    def quoted(paths):
        return " ".join('"' + p.replace("\\", "/") + '"' for p in paths)
    with open(os.path.join(out_dir, "batches.cmake"), "w", encoding="utf-8") as f:
        f.write(f"set(PENDARI_APART_BATCHES {quoted(written)})\nset(PENDARI_APART_ALONE {quoted(alone)})\n")


if __name__ == "__main__":
    main()

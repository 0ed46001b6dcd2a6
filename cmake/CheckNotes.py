#!/usr/bin/env python3
"""Pairs every observed note with a poster, and holds each note to one name and one form.

Usage: python3 CheckNotes.py <folder holding src/> [--list]

Every file of src/ is read with its comments blanked (tests do not count: a note only a test
posts reaches no user). A note is named by a string constant (`inline const QString kFooNote =
QStringLiteral("foo");`, any identifier) or, when it carries anything, by a type: a struct with
`static const QString &name() { return kFooNote; }`. Posters are `post(...)` calls whose first
argument names a note (a constant, a literal, a typed note `FooNote{...}` or a variable of a
note type); listeners are `addObserver(...)` and `observeForNotification(...)` naming one, and
`observe<FooNote>(...)`. A name passed through a forwarding parameter is read at the callers
of the forwarding function; a loop over a braced list of names reads each.

Reported as file:line, one kind each:
- listener without poster: a note observed under src/ that nothing under src/ posts;
- name defined twice: two constants, or two note types, for one note name;
- untyped use of a typed note: a note that has a type, posted or observed by its bare name;
- unreadable name: a poster or listener whose note the check cannot tell (a computed name,
  or a variable that is not a forwarding parameter), which a reader could not tell either.
A poster without a listener passes: some notes are posted for nobody yet.

With --list, every note is printed with its type, its posters and its listeners.
"""
import os
import re
import sys
from collections import defaultdict

SOURCES = (".h", ".cpp", ".inc")
# The centre itself and the observing helper over it: generic over every note's name.
CENTER_FILES = ("src/Platform/Foundation/NotificationCenter.", "src/Base/Extensions/NotificationExt.")
IDENT = r"[A-Za-z_]\w*"
CONSTANT = re.compile(r"\b(?:const|constexpr)\b[^;{}()=]*?\b(" + IDENT + r")\s*=\s*"
                      r"(?:QStringLiteral|QLatin1String|QLatin1StringView|QStringView|QString|QString::fromLatin1)?"
                      r"\s*\(?\s*u?\"([^\"\\]*)\"\s*\)?\s*;")
NOTE_TYPE = re.compile(r"\bstruct\s+(" + IDENT + r")\s*(?:final\s*)?\{")
NOTE_NAME = re.compile(r"static\s+const\s+QString\s*&\s*name\s*\(\s*\)\s*\{\s*return\s+(?:\w+::)*(" + IDENT
                       + r"|u?\"[^\"]*\")\s*;\s*\}")
POST = re.compile(r"\bpost\s*(?:<\s*((?:\w+::)*\w+)\s*>)?\s*\(")
ADD_OBSERVER = re.compile(r"\baddObserver\s*\(")
OBSERVE_NAMED = re.compile(r"\bobserveForNotification\s*\(")
OBSERVE_TYPED = re.compile(r"\bobserve\s*<\s*((?:\w+::)*\w+)\s*>\s*\(")
# The receivers whose addObserver is a note centre's, not a setting's or a model's.
CENTER_BINDING = re.compile(r"(?:NotificationCenter\s*&\s*(\w+)\s*[=,);])|(?:\b(?:auto|const\s+auto|auto\s*const)\s*&\s*(\w+)"
                            r"\s*=\s*(?:platform::)?NotificationCenter::defaultCenter\s*\(\s*\))")
LOOP_NAMES = re.compile(r"\bfor\s*\(\s*(?:const\s+)?(?:auto|QString|QStringView|QLatin1String)\s*&?\s*(\w+)\s*:\s*\{")


TOKENS = re.compile(r'R"([^()\\\s]{0,16})\((?:.|\n)*?\)\1"|//[^\n]*|/\*(?:.|\n)*?\*/|"(?:\\.|[^"\\\n])*"'
                    r"|(?<![0-9A-Za-z_])'(?:\\.|[^'\\\n])*'")


def strip_comments(text):
    """The text with comments blanked, literals kept, newlines kept."""
    def blank(m):
        token = m.group(0)
        if token.startswith(("//", "/*")):
            return re.sub(r"[^\n]", " ", token)
        return token
    return TOKENS.sub(blank, text)


def call_arguments(code, open_paren):
    """The top-level arguments of the call whose '(' is at open_paren, and where it ends."""
    depth, start, out = 0, open_paren + 1, []
    i = open_paren
    in_string = False
    while i < len(code):
        c = code[i]
        if in_string:
            if c == "\\":
                i += 2
                continue
            if c == '"':
                in_string = False
        elif c == '"':
            in_string = True
        elif c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                last = code[start:i]
                if last.strip() or out:
                    out.append(last)
                return out, i
        elif c == "<" and depth == 1 and re.search(r"\w$", code[start:i]) and not code[start:i].rstrip().endswith(
                ("operator",)):
            pass
        elif c == "," and depth == 1:
            out.append(code[start:i])
            start = i + 1
        i += 1
    return out, len(code)


def line_of(code, index):
    return code.count("\n", 0, index) + 1


def enclosing_parameters(code, index):
    """The name and parameter names of the function whose body holds index (a rough reading:
    the last ')' before the innermost unclosed '{' that opens a function body)."""
    depth = 0
    i = index
    while i > 0:
        i -= 1
        c = code[i]
        if c == "}":
            depth += 1
        elif c == "{":
            if depth == 0:
                head = code[max(0, i - 400):i]
                m = re.search(r"\(([^()]*(?:\([^()]*\)[^()]*)*)\)\s*(?:const\s*)?(?:override\s*)?(?:noexcept\s*)?"
                              r"(?:->\s*[\w:<>]+\s*)?(?:mutable\s*)?$", head)
                if m:
                    names = re.findall(r"(\w+)\s*(?:=\s*[^,]*)?(?:,|$)", m.group(1))
                    if re.search(r"\b(?:if|for|while|switch|catch)\s*$", head[:m.start()]):
                        depth = 0
                        continue
                    function = re.search(r"(\w+)\s*$", head[:m.start()])
                    return (function.group(1) if function else ""), names
            else:
                depth -= 1
    return "", []


class Notes:
    def __init__(self, root):
        self.root = root
        self.files = {}
        for dirpath, _, filenames in os.walk(os.path.join(root, "src")):
            for f in filenames:
                if f.endswith(SOURCES):
                    path = os.path.join(dirpath, f)
                    rel = os.path.relpath(path, root).replace(os.sep, "/")
                    with open(path, encoding="utf-8", errors="replace") as fh:
                        self.files[rel] = strip_comments(fh.read())
        self.constants = defaultdict(list)   # identifier -> [(value, file, line)]
        self.types = {}                      # type -> (name, file, line)
        self.type_names = defaultdict(list)  # name -> [(type, file, line)]
        self.posters = defaultdict(list)     # name -> [(file, line, form)]
        self.listeners = defaultdict(list)
        self.problems = []
        self.forwarders = {}                 # function name -> (kind, argument index)
        self.receivers = set()               # names bound to a note centre, in any file
        self.maybe_posters = defaultdict(list)

    def read_definitions(self):
        for path, code in sorted(self.files.items()):
            for m in CONSTANT.finditer(code):
                self.constants[m.group(1)].append((m.group(2), path, line_of(code, m.start())))
        for path, code in sorted(self.files.items()):
            for m in NOTE_TYPE.finditer(code):
                body_end = self.block_end(code, m.end() - 1)
                named = NOTE_NAME.search(code, m.end(), body_end)
                if not named:
                    continue
                value = self.value_of(named.group(1), path)
                if value is None:
                    continue
                self.types[m.group(1)] = (value, path, line_of(code, m.start()))
                self.type_names[value].append((m.group(1), path, line_of(code, m.start())))

    @staticmethod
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

    def value_of(self, token, path):
        if token.startswith(("\"", "u\"")):
            return token.strip("u").strip("\"")
        defs = self.constants.get(token)
        if not defs:
            return None
        own = [d for d in defs if d[1] == path]
        values = {d[0] for d in (own or defs)}
        return sorted(values)[0] if len(values) == 1 else None

    def names_in(self, argument, path):
        """The note names an argument spells: constants and literals, or None for none."""
        names = set()
        for literal in re.findall(r"\"([^\"\\]*)\"", argument):
            names.add(literal)
        stripped = re.sub(r"\"[^\"\\]*\"", " ", argument)
        for token in re.findall(IDENT, stripped):
            if token in self.constants:
                value = self.value_of(token, path)
                if value is not None:
                    names.add(value)
        return names

    def note_variables(self, code):
        if not self.types:
            return {}
        if not hasattr(self, "_variable"):
            names = "|".join(re.escape(t) for t in sorted(self.types, key=len, reverse=True))
            self._variable = re.compile(r"\b(" + names + r")\s*&?\s+(\w+)\s*[;{=(]")
        return {m.group(2): m.group(1) for m in self._variable.finditer(code)}

    def center_receivers(self, code):
        return self.receivers

    def is_center_call(self, code, start, receivers):
        before = code[max(0, start - 120):start]
        if re.search(r"defaultCenter\s*\(\s*\)\s*(?:\.|->)\s*$", before):
            return True
        m = re.search(r"\b(\w+)\s*(?:\.|->)\s*$", before)
        if m:
            return m.group(1) in receivers
        return False

    def is_declaration(self, code, start):
        before = code[max(0, start - 200):start]
        return bool(re.search(r"(?:\bvoid|\bObserverToken|platform::ObserverToken|quint64|\w+::)\s*$", before)) \
            and not re.search(r"(?:\.|->)\s*$", before)

    def read_uses(self):
        for code in self.files.values():
            self.receivers |= {m.group(1) or m.group(2) for m in CENTER_BINDING.finditer(code)}
        for path, code in sorted(self.files.items()):
            receivers = self.center_receivers(code)
            variables = self.note_variables(code)
            for m in POST.finditer(code):
                self.read_call(path, code, m, "post", m.group(1), variables, self.is_center_call(code, m.start(), receivers))
            for m in ADD_OBSERVER.finditer(code):
                if not self.is_center_call(code, m.start(), receivers) or self.is_declaration(code, m.start()):
                    continue
                args, _ = call_arguments(code, m.end() - 1)
                # (name, object, block) without an owner, (owner, name, object, block) with one.
                index = 1 if len(args) >= 4 else 0
                self.read_named(path, code, m.start(), args[index] if len(args) > index else "", "listen")
            for m in OBSERVE_NAMED.finditer(code):
                if self.is_declaration(code, m.start()):
                    continue
                args, _ = call_arguments(code, m.end() - 1)
                self.read_named(path, code, m.start(), args[0] if args else "", "listen")
            for m in OBSERVE_TYPED.finditer(code):
                type_name = m.group(1).split("::")[-1]
                if type_name in ("T", "Note") or self.is_declaration(code, m.start()):
                    continue
                if type_name not in self.types:
                    self.problems.append((path, line_of(code, m.start()), "unreadable name",
                                          f"observes {type_name}, which is no note type"))
                    continue
                self.listeners[self.types[type_name][0]].append((path, line_of(code, m.start()), type_name))

    def read_call(self, path, code, m, kind, explicit_type, variables, on_center):
        args, _ = call_arguments(code, m.end() - 1)
        if not args or self.is_declaration(code, m.start()):
            return
        first = args[0].strip()
        type_name = explicit_type.split("::")[-1] if explicit_type else None
        if not type_name:
            typed = re.match(r"^((?:\w+::)*\w+)\s*[{(]", first)
            if typed and typed.group(1).split("::")[-1] in self.types:
                type_name = typed.group(1).split("::")[-1]
            elif re.fullmatch(r"\w+", first) and first in variables:
                type_name = variables[first]
        if type_name and type_name in self.types:
            self.posters[self.types[type_name][0]].append((path, line_of(code, m.start()), type_name))
            return
        self.read_named(path, code, m.start(), first, "post", on_center)

    def read_forwarded(self):
        """Calls of forwarding functions name their notes at the call."""
        done = set()
        while True:
            pending = {f: v for f, v in self.forwarders.items() if f not in done}
            if not pending:
                return
            done |= set(pending)
            call = re.compile(r"\b(" + "|".join(re.escape(f) for f in sorted(pending)) + r")\s*\(")
            for path, code in sorted(self.files.items()):
                for m in call.finditer(code):
                    kind, index = pending[m.group(1)]
                    if self.is_declaration(code, m.start()):
                        continue
                    args, _ = call_arguments(code, m.end() - 1)
                    if len(args) > index:
                        self.read_named(path, code, m.start(), args[index], kind, False)

    def read_named(self, path, code, start, argument, kind, on_center=True):
        line = line_of(code, start)
        if path.startswith(CENTER_FILES) or re.search(r"\bT::name\s*\(", argument):
            return  # the centre and its typed calls, generic over every note
        names = self.names_in(argument, path)
        if not names:
            token = argument.strip()
            if re.fullmatch(r"\w+", token):
                loop = self.loop_names(code, start, token, path)
                if loop:
                    names = loop
                else:
                    function, params = enclosing_parameters(code, start)
                    if token in params:
                        # Forwarded: its callers name the note.
                        if function and function not in ("post", "addObserver", "observeForNotification"):
                            self.forwarders.setdefault(function, (kind, params.index(token)))
                        return
            if not names:
                if kind == "post" and not on_center and not self.looks_like_note(argument):
                    return  # another class's post (a request, a banner)
                self.problems.append((path, line, "unreadable name",
                                      f"{'posts' if kind == 'post' else 'observes'} a note named by "
                                      f"'{' '.join(argument.split())[:60]}'; name the note at the call"))
                return
        form = "name"
        for name in names:
            if kind == "post" and not on_center and not self.looks_like_note(argument):
                # Another class's post (a request path, say) counts only for a name observed.
                self.maybe_posters[name].append((path, line, form))
            else:
                (self.posters if kind == "post" else self.listeners)[name].append((path, line, form))

    def looks_like_note(self, argument):
        token = argument.strip()
        return bool(re.search(r"(?:Note|Notification|NoteName)\b", token))

    def loop_names(self, code, start, variable, path):
        head = code[max(0, start - 1500):start]
        found = None
        for m in LOOP_NAMES.finditer(head):
            if m.group(1) == variable:
                found = m
        if not found:
            return set()
        brace = max(0, start - 1500) + found.end() - 1
        end = self.block_end(code, brace)
        return self.names_in(code[brace:end + 1], path)

    def check(self):
        for name, places in self.maybe_posters.items():
            if name in self.listeners:
                self.posters[name] += places
        for name, types in self.type_names.items():
            if len(types) > 1:
                for type_name, path, line in types[1:]:
                    self.problems.append((path, line, "name defined twice",
                                          f"{type_name} names \"{name}\", which {types[0][0]} ({types[0][1]}) names too"))
        used = set(self.posters) | set(self.listeners)
        by_value = defaultdict(list)
        for ident, defs in self.constants.items():
            for value, path, line in defs:
                by_value[value].append((ident, path, line))
        for value in sorted(used):
            defs = by_value.get(value, [])
            idents = sorted({d[0] for d in defs})
            if len(idents) > 1:
                first = [d for d in defs if d[0] == idents[0]][0]
                for ident in idents[1:]:
                    d = [x for x in defs if x[0] == ident][0]
                    self.problems.append((d[1], d[2], "name defined twice",
                                          f"{ident} names \"{value}\", which {idents[0]} ({first[1]}) names too"))
        for name in sorted(self.type_names):
            for path, line, form in self.posters.get(name, []) + self.listeners.get(name, []):
                if form == "name":
                    self.problems.append((path, line, "untyped use of a typed note",
                                          f"\"{name}\" is {self.type_names[name][0][0]}: post and observe it typed"))
        for name in sorted(self.listeners):
            if name not in self.posters:
                for path, line, _ in self.listeners[name]:
                    self.problems.append((path, line, "listener without poster",
                                          f"observes \"{name}\", which nothing under src/ posts"))

    def report(self, listing):
        if listing:
            for name in sorted(set(self.posters) | set(self.listeners)):
                type_name = self.type_names[name][0][0] if name in self.type_names else "-"
                print(f"{name} [{type_name}]")
                for path, line, _ in self.posters.get(name, []):
                    print(f"    posted   {path}:{line}")
                for path, line, _ in self.listeners.get(name, []):
                    print(f"    observed {path}:{line}")
        problems = sorted(set(self.problems))
        for path, line, kind, what in problems:
            print(f"{path}:{line}: {kind}: {what}")
        kinds = defaultdict(int)
        for p in problems:
            kinds[p[2]] += 1
        notes = len(set(self.posters) | set(self.listeners))
        if problems:
            summary = ", ".join(f"{n} {k}" for k, n in sorted(kinds.items()))
            print(f"notes: {len(problems)} problems in {notes} notes: {summary}")
            return 1
        print(f"notes: {notes} notes ({len(self.type_names)} typed), every listener with a poster")
        return 0


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    if len(args) != 1 or not os.path.isdir(os.path.join(args[0], "src")):
        print(__doc__)
        return 2
    notes = Notes(args[0])
    notes.read_definitions()
    notes.read_uses()
    notes.read_forwarded()
    notes.check()
    return notes.report("--list" in argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))

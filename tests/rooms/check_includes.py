#!/usr/bin/env python3
"""The door between the rooms, read off the sources: what each file includes, against the
rows of cmake/rooms.txt, the table that the build's include views are made from too.

Besides what a view lets compile, it checks what a view cannot see:
- system headers: a program room's files use only standard headers that do no I/O; SDL and
  X11 belong to the window, Emscripten to the page;
- the entries behind "~", in a view only for the headers that include them;
- relative paths, and the tree's own headers in angle brackets;
- every source file lies in a room of the table;
- every file of host/common is used by two or more frontends (host/window, host/sim,
  host/web), through its header, directly or through other shared files.

Usage: check_includes.py ROOT          checks the tree, prints each breach, status 1 if any
       check_includes.py --self-test   plants breaches in a scratch tree, expects each found
       check_includes.py --views ROOT VIEWS COMPILER
                                       compiles planted includes against the build's views:
                                       each refused there exactly when the checker refuses it
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
TABLE = "cmake/rooms.txt"
SOURCE_SUFFIXES = (".h", ".cpp")
# Folders that hold no room's sources: the tests see the whole tree, the rest is not C++.
NOT_ROOMS = {"tests", ".git", "web", "dist", "docs", "cmake"}

# Standard headers that bring no I/O, threads, clocks or host files.
PURE_STD = {"algorithm", "array", "cstddef", "cstdint", "cstring", "functional", "iterator", "limits", "optional",
            "string", "string_view", "type_traits", "utility", "vector", "span", "initializer_list"}
WINDOW_HEADERS = re.compile(r"^(SDL|X11/)")
PAGE_HEADERS = re.compile(r"^emscripten")

# A name that each build's views link to its own PC's header; in the tree it is one of these.
BUILD_SUPPLIED = {"far_memory_access.h": ("platform/emulated/far_memory_access.h",
                                          "realpc/access/far_memory_access.h")}

SHARED_ROOM = "host/common"
FRONTENDS = ("host/window", "host/sim", "host/web")


class Row:
    def __init__(self, name, headers, entries):
        self.name, self.headers = name, headers
        self.view = [e.lstrip("~") for e in entries]
        self.includable = [e for e in entries if not e.startswith("~")]


def read_table(path):
    """The rows by name, groups expanded."""
    rows, groups, logical = {}, {}, []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].rstrip()
            if not line.strip():
                continue
            if line[0] in " \t" and logical:
                logical[-1] += " " + line.strip()
            else:
                logical.append(line.strip())
    for line in logical:
        name, headers, *fields = line.split()
        entries = []
        for field in fields:
            if field.startswith("@"):
                if field not in groups:
                    raise ValueError("%s: %s uses %s before a row defines it" % (TABLE, name, field))
                entries += groups[field]
            else:
                entries.append(field)
        if name.startswith("@"):
            groups[name] = entries
        else:
            rows[name] = Row(name, headers, entries)
    return rows


def room_of(rel, rows):
    """The longest row holding rel, or None."""
    best = None
    for name in rows:
        if (rel == name or rel.startswith(name + "/")) and (best is None or len(name) > len(best)):
            best = name
    return best


def within(name, entries):
    return any(name == e or name.startswith(e + "/") for e in entries)


def breach(row, system, name, tops):
    """Why a file of row may not include name, or None."""
    if system:
        if name.split("/")[0] in tops:
            return "a header of the tree in angle brackets"
        if row.headers == "pure":
            return None if name in PURE_STD else "a standard or system header that a DOS program's room may not use"
        if WINDOW_HEADERS.match(name) and row.headers != "window":
            return "SDL and X11 belong to the window"
        if PAGE_HEADERS.match(name) and row.headers != "page":
            return "Emscripten belongs to the page"
        return None
    if ".." in name.split("/") or name.startswith("./"):
        return "reaches outside its folder"
    if within(name, row.includable):
        return None
    if within(name, row.view):
        return "in %s's view only for the headers that include it" % row.name
    return "not in %s's row of %s" % (row.name, TABLE)


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1) == "<", m.group(2)


def sources(root):
    for dirpath, dirnames, files in os.walk(root):
        rel_dir = os.path.relpath(dirpath, root).replace(os.sep, "/")
        if rel_dir == ".":
            dirnames[:] = [d for d in dirnames if d not in NOT_ROOMS and not d.startswith("build")]
        for file in sorted(files):
            if file.endswith(SOURCE_SUFFIXES):
                yield os.path.normpath(os.path.join(rel_dir, file)).replace(os.sep, "/")


def shared_use(root, found_includes):
    """For each file of the shared room, the frontends that use it."""
    def shared_header(name):
        return name.startswith(SHARED_ROOM + "/")

    users = {}
    for frontend in FRONTENDS:
        reached, todo = set(), [rel for rel in found_includes if rel.startswith(frontend + "/")]
        while todo:
            rel = todo.pop()
            for name in found_includes.get(rel, ()):
                if not shared_header(name) or name in reached:
                    continue
                reached.add(name)
                todo.append(name)
                # Whatever uses a header links its source, and what that includes.
                source = os.path.splitext(name)[0] + ".cpp"
                if source in found_includes and source not in reached:
                    reached.add(source)
                    todo.append(source)
        for name in reached:
            users.setdefault(name, set()).add(frontend)
    return users


def check(root, table_path=None, entries_exist=True):
    rows = read_table(table_path or os.path.join(root, TABLE))
    tops = {name.split("/")[0] for name in rows}
    found, found_includes = [], {}
    if entries_exist:
        for row in rows.values():
            for entry in row.view:
                supplied = BUILD_SUPPLIED.get(entry, (entry,))
                if not all(os.path.exists(os.path.join(root, e)) for e in supplied):
                    found.append("%s: %s may see %s, which does not exist" % (TABLE, row.name, entry))
    for rel in sources(root):
        name = room_of(rel, rows)
        if name is None:
            found.append("%s: in no room of %s" % (rel, TABLE))
            continue
        quoted = found_includes.setdefault(rel, [])
        for number, system, header in includes(os.path.join(root, rel)):
            if not system:
                quoted.append(header)
            why = breach(rows[name], system, header, tops)
            if why:
                found.append("%s:%d: includes %s: %s" % (rel, number, ("<%s>" if system else '"%s"') % header, why))
    users = shared_use(root, found_includes)
    for rel in found_includes:
        if not rel.startswith(SHARED_ROOM + "/"):
            continue
        own = users.get(rel, set())
        if len(own) < 2:
            said = " and ".join(sorted(own)) or "no frontend"
            found.append("%s: used by %s, not by two or more frontends" % (rel, said))
    return found


# Breaches the views refuse as well: a view holds only the row's entries. Each is compiled
# against the view of its room in --views; the allowed ones must compile there.
VIEW_BREACHES = [
    ("keyboard", "pc/machine.h"),             # a program room reaching the emulated PC
    ("gfx13", "host/sim/sim_main.h"),         # ... or a frontend
    ("vesa2", "platform/hardware.h"),         # ... or platform/ behind its API
    ("pcx", "app/viewer.h"),                  # ... or a room above it
    ("platform", "pc/machine.h"),             # the API reaching what implements it
    ("pc", "host/common/run_end.h"),          # the emulated PC reaching a frontend
    ("support", "pc/machine.h"),
    ("host/common", "pc/pc.h"),               # a frontend behind the PC's door
    ("host/common", "host/sim/sim_host.h"),   # the shared room reaching a frontend
    ("host/sim", "host/window/sdl_host.h"),   # a frontend reaching another's room
    ("host/window", "host/web/dom_keys.h"),
    ("host/web", "host/sim/sim_options.h"),
    ("tools/keyzone_picture", "host/common/run_end.h"),
    ("tools", "text/cp850.h"),
]
VIEW_ALLOWED = [
    ("app", "keyboard/kbd_driver.h"),
    ("pcx", "platform/far_ptr.h"),
    ("pc", "support/result.h"),
    ("host/sim", "host/common/run_end.h"),
    ("host/web", "host/common/present_gate.h"),
    ("host/window", "host/common/snapshots.h"),
    ("tools/keyzone_picture", "app/viewer_colours.h"),
]


def self_test():
    planted = {
        "keyboard/a.cpp": '#include "pc/machine.h"\n',
        "gfx13/b.cpp": '#include "host/sim/sim_main.h"\n',
        "errors/c.cpp": "#include <cstdio>\n",
        "vesa2/d.cpp": '#include "platform/hardware.h"\n',
        "keyboard/d2.cpp": '#include "platform/direct_memory.h"\n',
        "pcx/e.cpp": '#include "app/viewer.h"\n',
        "app/f.cpp": '#include "../pc/pc.h"\n',
        "app/f2.cpp": "#include <pc/machine.h>\n",
        "platform/runtime.cpp": '#include "pc/pc.h"\n',
        "platform/heap.cpp": "#include <cstdio>\n",
        "platform/g.cpp": '#include "pc/machine.h"\n',
        "pc/h.cpp": '#include "host/window/sdl_host.h"\n',
        "pc/i.cpp": "#include <SDL.h>\n",
        "host/common/j.cpp": '#include "pc/pc.h"\n',
        "host/common/k.cpp": '#include "host/sim/sim_host.h"\n',
        "host/common/l.cpp": "#include <SDL.h>\n",
        "host/common/m.cpp": '#include "platform/loader.h"\n',
        "host/sim/n.cpp": '#include "host/window/sdl_host.h"\n',
        "host/window/o.cpp": '#include "host/web/dom_keys.h"\n',
        "host/web/p.cpp": '#include "host/sim/sim_options.h"\n#include <SDL.h>\n',
        "host/sim/q.cpp": "#include <emscripten.h>\n",
        "tools/keyzone_picture/r.cpp": '#include "host/common/run_end.h"\n',
        "tools/s.cpp": '#include "text/cp850.h"\n',
        "newroom/t.cpp": "#include <cstdint>\n",
        "realpc/u.cpp": '#include "pc/machine.h"\n#include <cstdio>\n',
        "realpc/v.cpp": '#include "platform/hardware.h"\n',
        "dos/w.cpp": '#include "app/viewer.h"\n',
        "gfx13/x.cpp": '#include "far_memory_access.h"\n',
        # Shared, but used by one frontend only.
        "host/common/only_sim.h": "#include <cstdint>\n",
    }
    allowed = {
        "app/ok.cpp": '#include "keyboard/kbd_driver.h"\n#include "platform/ports.h"\n#include <cstdint>\n',
        "platform/ok_runtime.cpp": '#include "platform/hardware.h"\n#include <cstdio>\n',
        "host/common/shared.h": '#include "pc/machine.h"\n#include "platform/far_ptr.h"\n',
        "host/common/shared.cpp": '#include "host/common/shared.h"\n#include "host/common/deeper.h"\n',
        # Used only by shared.cpp, and so by every frontend that uses shared.h.
        "host/common/deeper.h": "#include <string>\n",
        "host/window/ok.cpp": '#include "host/common/shared.h"\n#include <SDL.h>\n#include "app/program.h"\n',
        "host/sim/ok.cpp": '#include "host/common/shared.h"\n#include "host/sim/ok.h"\n',
        "host/sim/ok.h": "#include <csignal>\n",
        "host/web/ok.cpp": "#include <emscripten.h>\n",
        "host/sim/uses_only_sim.cpp": '#include "host/common/only_sim.h"\n',
        "realpc/ok.cpp": '#include "platform/end_of_run.h"\n#include "realpc/realpc.h"\n#include <cstdint>\n',
        "dos/ok.cpp": '#include "app/program.h"\n#include "realpc/program_entry.h"\n',
        "platform/far_ptr.h": '#include "far_memory_access.h"\n',
        "tools/keyzone_picture/ok.cpp": '#include "support/result.h"\n#include "pc/fonts.h"\n#include <png.h>\n',
    }
    here = os.path.dirname(os.path.abspath(__file__))
    table = os.path.join(here, "..", "..", TABLE)
    scratch = tempfile.mkdtemp(prefix="keyzone-rooms-")
    try:
        for rel, text in {**planted, **allowed}.items():
            os.makedirs(os.path.join(scratch, os.path.dirname(rel)), exist_ok=True)
            with open(os.path.join(scratch, rel), "w") as f:
                f.write(text)
        found = check(scratch, table, entries_exist=False)
        missed = [rel for rel in planted if not any(line.startswith(rel + ":") for line in found)]
        wrong = [line for line in found if line.split(":")[0] in allowed]
    finally:
        shutil.rmtree(scratch)
    for rel in missed:
        print("self-test: the breach planted in %s was not found" % rel)
    for line in wrong:
        print("self-test: an allowed include was refused: %s" % line)
    return 1 if missed or wrong else 0


def views_agree(root, views, compiler):
    """Each case compiled against its room's view, and asked of the checker."""
    rows = read_table(os.path.join(root, TABLE))
    tops = {name.split("/")[0] for name in rows}
    failures = []
    scratch = tempfile.mkdtemp(prefix="keyzone-views-")
    try:
        for cases, refused in ((VIEW_BREACHES, True), (VIEW_ALLOWED, False)):
            for room, header in cases:
                view = os.path.join(views, re.sub(r"[^A-Za-z0-9_]", "_", room))
                if not os.path.isdir(view):
                    # A build without the window has no view of its room.
                    print("skipped: %s has no view in this build" % room)
                    continue
                source = os.path.join(scratch, "planted.cpp")
                with open(source, "w") as f:
                    f.write('#include "%s"\n' % header)
                compiled = subprocess.run([compiler, "-std=c++20", "-fsyntax-only", "-I", view, source],
                                          capture_output=True, text=True).returncode == 0
                said = breach(rows[room], False, header, tops)
                if compiled == refused:
                    failures.append("%s's view %s %s" % (room, "lets" if compiled else "refuses", header))
                if (said is not None) != refused:
                    failures.append("the checker %s %s in %s" % ("refuses" if said else "lets", header, room))
    finally:
        shutil.rmtree(scratch)
    for line in failures:
        print(line)
    return 1 if failures else 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    if len(sys.argv) == 5 and sys.argv[1] == "--views":
        return views_agree(*sys.argv[2:])
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    found = check(sys.argv[1])
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())

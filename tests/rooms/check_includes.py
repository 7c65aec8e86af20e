#!/usr/bin/env python3
"""The door between the rooms, read off the sources: what each file includes.

- The program's rooms (app keyboard gfx13 pcx vesa2 errors) and the run-time library
  include the platform API, text/, the rooms below them, and standard headers that do
  no I/O; nothing of the emulated PC or the host, no SDL, no system headers.
- platform/ includes only itself and text/.
- pc/ includes no host/ header and no SDL.
- host/ meets pc/ only through its frontend interface.

Usage: check_includes.py ROOT     checks the tree, prints each breach, status 1 if any
       check_includes.py --self-test   plants breaches in a scratch tree, expects each found
"""
import os
import re
import shutil
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

# What a program room may include of the PC: the API its code calls.
API = {"platform/ports.h", "platform/far_ptr.h", "platform/interrupts.h", "platform/program_data.h",
       "platform/runtime.h", "platform/program.h"}
RUNTIME_FILES = {"platform/runtime.cpp", "platform/runtime.h", "platform/runtime_state.h", "platform/heap.cpp"}
# Standard headers that bring no I/O, threads, clocks or host files.
PURE_STD = {"algorithm", "array", "cstddef", "cstdint", "cstring", "functional", "iterator", "limits", "optional",
            "string", "string_view", "type_traits", "utility", "vector", "span", "initializer_list"}
ROOMS_BELOW = {
    "app": {"keyboard", "gfx13", "pcx", "vesa2", "errors"},
    "pcx": {"vesa2", "gfx13", "errors"},
    "vesa2": {"errors"},
    "keyboard": set(), "gfx13": set(), "errors": set(),
}
FRONTEND_INTERFACE = {"pc/machine.h", "pc/host.h", "pc/profile.h", "pc/fonts.h"}


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1) == "<", m.group(2)


def breach(rel, kind_system, name):
    """Why rel may not include name, or None."""
    room = rel.split("/")[0]
    if ".." in name.split("/"):
        return "reaches outside its folder"
    if room in ROOMS_BELOW or rel in RUNTIME_FILES:
        if kind_system:
            return None if name in PURE_STD else "a standard or system header that a DOS program's room may not use"
        top = name.split("/")[0]
        if top == "text" or top == room:
            return None
        if rel in RUNTIME_FILES:
            return None if top == "platform" else "the run-time library reaches the PC only through platform/"
        if name in API:
            return None
        if top == "platform":
            return "a part of platform/ that is not the program's API"
        if top in ROOMS_BELOW.get(room, set()):
            return None
        return "a room this room may not use"
    if room == "platform":
        if kind_system:
            return None
        return None if name.split("/")[0] in ("platform", "text") else "platform/ may use only itself and text/"
    if room == "pc":
        if kind_system:
            return "SDL belongs to the host" if name.startswith("SDL") else None
        return "a host header in the emulated PC" if name.startswith("host/") else None
    if room == "host":
        if not kind_system and name.startswith("pc/") and name not in FRONTEND_INTERFACE:
            return "a part of pc/ behind the frontend interface"
        return None
    return None


def check(root):
    found = []
    for room in list(ROOMS_BELOW) + ["platform", "pc", "host"]:
        folder = os.path.join(root, room)
        for dirpath, _, files in os.walk(folder):
            for file in sorted(files):
                if not file.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, file)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                for number, system, name in includes(path):
                    why = breach(rel, system, name)
                    if why:
                        found.append(f"{rel}:{number}: includes {'<' if system else chr(34)}{name}"
                                     f"{'>' if system else chr(34)}: {why}")
    return found


def self_test():
    planted = {
        "keyboard/a.cpp": '#include "pc/machine.h"\n',
        "gfx13/b.cpp": '#include "host/sim/sim_main.h"\n',
        "errors/c.cpp": "#include <cstdio>\n",
        "vesa2/d.cpp": '#include "platform/hardware.h"\n',
        "pcx/e.cpp": '#include "app/viewer.h"\n',
        "app/f.cpp": '#include "../pc/pc.h"\n',
        "platform/runtime.cpp": '#include "pc/pc.h"\n',
        "platform/g.cpp": '#include "pc/machine.h"\n',
        "pc/h.cpp": '#include "host/window/sdl_host.h"\n',
        "pc/i.cpp": "#include <SDL.h>\n",
        "host/j.cpp": '#include "pc/pc.h"\n',
    }
    allowed = {
        "app/ok.cpp": '#include "keyboard/kbd_driver.h"\n#include "platform/ports.h"\n#include <cstdint>\n',
        "platform/heap.cpp": '#include "platform/loader.h"\n#include <vector>\n',
        "host/ok.cpp": '#include "pc/machine.h"\n#include <SDL.h>\n',
    }
    scratch = tempfile.mkdtemp(prefix="keyzone-rooms-")
    try:
        for rel, text in {**planted, **allowed}.items():
            os.makedirs(os.path.join(scratch, os.path.dirname(rel)), exist_ok=True)
            with open(os.path.join(scratch, rel), "w") as f:
                f.write(text)
        found = check(scratch)
        missed = [rel for rel in planted if not any(line.startswith(rel + ":") for line in found)]
        wrong = [line for line in found if line.split(":")[0] in allowed]
    finally:
        shutil.rmtree(scratch)
    for rel in missed:
        print(f"self-test: the breach planted in {rel} was not found")
    for line in wrong:
        print(f"self-test: an allowed include was refused: {line}")
    return 1 if missed or wrong else 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    found = check(sys.argv[1])
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())

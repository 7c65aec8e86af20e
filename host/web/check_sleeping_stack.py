#!/usr/bin/env python3
"""The page's ASYNCIFY list (sleeping_stack.txt) against the native build: each function
must still be defined in the file its line names, so that a rename or a move fails in the
quick build instead of leaving the page broken where the program sleeps.

Files built natively are read off their objects, compiled without optimisation so that
none is inlined away: nm names every function they define. The page's own files, which
include Emscripten's headers, are read as text: the function's name must be defined there.

usage: check_sleeping_stack.py LIST ROOT OBJECT...
       check_sleeping_stack.py --expect-missing NAME LIST ROOT OBJECT...
           the same with a line for NAME planted in pc/cpu.cpp: passes only when that one
           line, and no other, is reported
"""
import re
import subprocess
import sys

NOT_OURS = "emscripten"


def entries(path):
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            where, name = line.split(None, 1)
            yield number, where, name.strip()


def native_name(name):
    # uint64_t: unsigned long long in WebAssembly, unsigned long on a 64-bit Linux.
    return name.replace("unsigned long long", "unsigned long")


def defined_in_object(obj):
    out = subprocess.run(["nm", "-C", "--defined-only", obj], capture_output=True, text=True, check=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split(None, 2)
        if len(parts) == 3 and parts[1].lower() in "tw":
            names.add(native_name(parts[2]))
    return names


def defined_in_text(path, name):
    qualified = re.escape(name.split("(", 1)[0])
    with open(path, encoding="utf-8") as f:
        text = f.read()
    return re.search(r"(^|[\s*&])" + qualified + r"\s*\(", text, re.M) is not None


def missing(list_path, root, objects, planted=()):
    by_source = {}
    for obj in objects:
        m = re.search(r"((?:[^/]+/)?[^/]+\.cpp)\.o(bj)?$", obj.replace("\\", "/"))
        if m:
            by_source.setdefault(m.group(1), obj)
    found = []
    for number, where, name in list(entries(list_path)) + list(planted):
        if where == NOT_OURS:
            continue
        obj = by_source.get(where)
        if obj is not None:
            ok = native_name(name) in defined_in_object(obj)
        else:
            try:
                ok = defined_in_text("%s/%s" % (root, where), name)
            except FileNotFoundError:
                found.append("%s:%s: %s does not exist" % (list_path, number, where))
                continue
        if not ok:
            found.append("%s:%s: %s is not defined in %s: a function of the sleeping stack was renamed or moved"
                         % (list_path, number, name, where))
    return found


def main():
    args = sys.argv[1:]
    expected = None
    if len(args) >= 2 and args[0] == "--expect-missing":
        expected, args = args[1], args[2:]
    if len(args) < 2:
        print(__doc__)
        return 2
    list_path, root, objects = args[0], args[1], args[2:]
    planted = [("planted", "pc/cpu.cpp", expected)] if expected else []
    found = missing(list_path, root, objects, planted)
    if expected:
        if len(found) == 1 and expected in found[0]:
            return 0
        print("expected only the planted %s to be missing, found:" % expected)
    for line in found:
        print(line)
    return 1 if found or expected else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Prints the sizes of a DOS executable built with realpc/dos_exe.ld, from its link map.

Usage: exe_sizes.py MAP [RECORD_TOOL]
The code segment holds .text; the data segment .data (in the file), .bss and .stack.
RECORD_TOOL, when given, is run and prints the data records' bytes and count: they live in
memory that DOS gives at run time, outside both segments. The linker script itself refuses
a segment past 60 KiB; this only reports.
"""
import os
import re
import subprocess
import sys

LIMIT = 60 * 1024


def section_sizes(map_path):
    sizes = {}
    with open(map_path) as f:
        for line in f:
            m = re.match(r"^\.(text|data|bss|stack)\s+0x[0-9a-f]+\s+0x([0-9a-f]+)", line)
            if m:
                sizes[m.group(1)] = int(m.group(2), 16)
    return sizes


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    sizes = section_sizes(sys.argv[1])
    if set(sizes) != {"text", "data", "bss", "stack"}:
        print(f"{sys.argv[1]}: no .text, .data, .bss and .stack in the map", file=sys.stderr)
        return 1
    name = os.path.basename(sys.argv[1]).removesuffix(".map")
    data_segment = sizes["data"] + sizes["bss"] + sizes["stack"]
    print(f"{name}: code {sizes['text']} bytes of {LIMIT}; data segment {data_segment} of {LIMIT} "
          f"(data {sizes['data']}, BSS {sizes['bss']}, stacks {sizes['stack']})", end="")
    if len(sys.argv) == 3:
        records = subprocess.run([sys.argv[2]], capture_output=True, text=True, check=True).stdout.split()
        print(f"; records {records[0]} bytes in {records[1]}, in memory from DOS", end="")
    print()
    return 0


if __name__ == "__main__":
    sys.exit(main())

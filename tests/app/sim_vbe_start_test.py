#!/usr/bin/env python3
"""The program started while a VBE mode is current: the rows of the picture go through the
banked row writer with that mode's line width, across the 64 KiB banks of video memory,
although the BIOS then shows mode 13h. The labels that follow are drawn for mode 13h
through the same window, which the last rows left on bank 1: they land there, over the
picture's rows from 157 on, as they would on the hardware.

usage: sim_vbe_start_test.py KEYZONE_SIM PICTURE
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from keyzone_files import read_pcx  # noqa: E402  the picture decoded independently

ESCAPE = "3 01\n5 81\n"


def main():
    sim, picture = sys.argv[1:3]
    width, height, pixels = read_pcx(picture)
    assert (width, height) == (320, 200), "the picture is not 320x200"
    failures = []
    # start mode, granularity in KiB: 640x480x8 with 64 KiB and with 4 KiB windows.
    for start, granularity in (("101", 64), ("101", 4), ("100", 16)):
        width = 640
        with tempfile.TemporaryDirectory() as here:
            shutil.copy(picture, os.path.join(here, "Keyzone.pcx"))
            open(os.path.join(here, "keys"), "w").write(ESCAPE)
            machine = "start-mode=%s,granularity=%d" % (start, granularity)
            done = subprocess.run([sim, "--machine", machine, "--keys", "keys", "--vram", "vram.bin"],
                                  cwd=here, capture_output=True, text=True, timeout=120)
            if done.returncode != 0:
                failures.append("%s: exit %d %s" % (machine, done.returncode, done.stderr.strip()))
                continue
            vram = open(os.path.join(here, "vram.bin"), "rb").read()
            for y in range(157):
                row = vram[y * width:y * width + 320]
                if row != pixels[y * 320:(y + 1) * 320]:
                    failures.append("%s: row %d not at %d" % (machine, y, y * width))
                    break
                if any(vram[y * width + 320:(y + 1) * width]):
                    failures.append("%s: row %d spilled past its 320 pixels" % (machine, y))
                    break
            # "Majuscule" at (0, 110) of a 320-wide screen, seen through bank 1.
            if not any(vram[65536 + 110 * 320:65536 + 118 * 320]):
                failures.append("%s: the labels are not in bank 1" % machine)
    for f in failures:
        print("FAIL:", f)
    print("%d passed, %d failed" % (3 - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The picture and the program together: the built Keyzone.pcx shown by keyzone-sim with a key
held, and the colours a user sees checked against the colours themselves, not against the
palette entries the program and the picture share. Held keys are green, keys up red, "ON"
yellow and the labels white, as the README says.

usage: sim_picture_colours_test.py KEYZONE_SIM FONT_PSF PICTURE

Where to look comes from outside the program: the keys from the picture file's own pixels
(each key painted in its scan index), the texts from the 8x8 console font file the emulated
BIOS is made from.
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from keyzone_files import Png, read_pcx, read_psf_font  # noqa: E402

# 8-bit colours, as the snapshot's palette gives them.
GREEN, RED, YELLOW, WHITE = (0, 255, 0), (255, 0, 0), (255, 255, 85), (255, 255, 255)
KEY_A, KEY_Z = 16, 17        # A held from frame 20 on; Z never pressed
NUM_LOCK_LINE_Y = 118        # "Verrouille  : ON": Num Lock is on at power-on
UPPER_CASE_LINE_Y = 110      # "Majuscule   : off"
VALUE_X = 112


def glyph_pixels(font, text, x, y):
    """The pixels that text's glyphs set, drawn from (x, y)."""
    for i, code in enumerate(text.encode("cp850")):
        for row in range(8):
            bits = font[code * 8 + row]
            for column in range(8):
                if bits & (0x80 >> column):
                    yield x + i * 8 + column, y + row


def main():
    sim, font_path, picture = sys.argv[1:4]
    _, font = read_psf_font(font_path)
    width, _, painted = read_pcx(picture)
    tmp = tempfile.mkdtemp(prefix="keyzone-colours-")
    failures = []
    try:
        drive = os.path.join(tmp, "c")
        os.makedirs(drive)
        shutil.copy(picture, os.path.join(drive, "Keyzone.pcx"))
        keys = os.path.join(tmp, "held.keys")
        with open(keys, "w") as f:
            f.write("20 10\n")
        snapshot = os.path.join(tmp, "60.png")
        run = subprocess.run([sim, "--drive", drive, "--keys", keys, "--frames", "61", "--snapshot", "60:" + snapshot],
                             capture_output=True, text=True)
        if run.returncode != 124:
            print("keyzone-sim ended with %d: %s" % (run.returncode, run.stderr))
            return 1
        shown = Png(snapshot)

        def colour(x, y):
            return tuple(shown.palette[shown.index(x, y)])

        def expect(what, pixels, want):
            pixels = list(pixels)
            wrong = [(x, y, colour(x, y)) for x, y in pixels if colour(x, y) != want]
            if not pixels:
                failures.append("%s: no pixels to look at" % what)
            elif wrong:
                failures.append("%s: %d of %d pixels are not %s, such as %s" % (what, len(wrong), len(pixels), want, wrong[0]))

        def key(index):
            return [(i % width, i // width) for i, v in enumerate(painted) if v == index]

        expect("the key held (A)", key(KEY_A), GREEN)
        expect("a key up (Z)", key(KEY_Z), RED)
        expect('"ON" of Num Lock', glyph_pixels(font, "ON", VALUE_X, NUM_LOCK_LINE_Y), YELLOW)
        expect('the label "Verrouille"', glyph_pixels(font, "Verrouille", 0, NUM_LOCK_LINE_Y), WHITE)
        expect('"off" of upper case', glyph_pixels(font, "off", VALUE_X, UPPER_CASE_LINE_Y), WHITE)
    finally:
        shutil.rmtree(tmp)
    for line in failures:
        print(line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

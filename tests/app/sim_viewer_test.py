#!/usr/bin/env python3
"""The viewer end to end through keyzone-sim: runs one key script and checks the screen
snapshots by palette index and palette entry, and the final state.

usage: sim_viewer_test.py KEYZONE_SIM FONT_PSF KEYS_DIR CASE PICTURE

Expected cells are built from the 8x8 console font file that the emulated BIOS is made
from, so the check does not lean on the program's own drawing code.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from keyzone_files import Png, read_pcx, read_psf_font  # noqa: E402

WIDTH, HEIGHT = 320, 200
LABEL, LOCK_ON, PAPER = 254, 253, 255


# ---- reading what keyzone-sim wrote --------------------------------------------------------

def read_snapshot(path):
    """A mode-13h snapshot: (pixel indexes row by row, palette as (r, g, b) triples)."""
    png = Png(path)
    if (png.width, png.height, png.depth, png.colour_type) != (WIDTH, HEIGHT, 8, 3):
        raise ValueError("%s: %dx%d depth %d type %d, not a mode-13h snapshot"
                         % (path, png.width, png.height, png.depth, png.colour_type))
    return b"".join(png.rows), png.palette


def dac_entry(palette, index):
    """The 6-bit DAC value behind a snapshot palette entry (widened as v << 2 | v >> 4)."""
    return tuple(v >> 2 for v in palette[index])


def read_picture(path):
    """The pixels of the 320x200 8-bit keyboard picture, decoded here and not by the program."""
    width, height, pixels = read_pcx(path)
    assert (width, height) == (WIDTH, HEIGHT), "the picture is not 320x200"
    return pixels


def read_font(path):
    height, glyphs = read_psf_font(path)
    if height != 8:
        raise ValueError(path + ": not an 8x8 PSF1 font")
    return glyphs


# ---- what the screen should hold ------------------------------------------------------------

def paint(frame, font, x, y, text, fg, bg=None):
    """Cells of text (code page 850) with top left at (x, y); bg None leaves blank bits."""
    for i, code in enumerate(text.encode("cp850")):
        for r in range(8):
            bits = font[code * 8 + r]
            for j in range(8):
                at = (y + r) * WIDTH + x + 8 * i + j
                if bits & (0x80 >> j):
                    frame[at] = fg
                elif bg is not None:
                    frame[at] = bg


def region(frame, x, y, w, h):
    return bytes(b for row in range(y, y + h) for b in frame[row * WIDTH + x:row * WIDTH + x + w])


class Checker:
    def __init__(self, font, out, picture):
        self.font, self.out, self.picture, self.failures = font, out, picture, []

    def snapshot(self, frame):
        return read_snapshot(os.path.join(self.out, "%d.png" % frame))

    def expect(self, ok, what):
        if not ok:
            self.failures.append(what)

    def text(self, frame, x, y, text, fg, bg):
        """A text compared cell by cell; with bg None, drawn over the picture."""
        pixels, _ = self.snapshot(frame)
        want = bytearray(pixels if bg is not None else self.picture)
        paint(want, self.font, x, y, text, fg, bg)
        w = 8 * len(text)
        self.expect(region(pixels, x, y, w, 8) == region(want, x, y, w, 8),
                    "frame %d: %r in %d on %s expected at (%d, %d)" % (frame, text, fg, bg, x, y))

    def colour(self, frame, index, rgb):
        _, palette = self.snapshot(frame)
        got = dac_entry(palette, index)
        self.expect(got == rgb, "frame %d: palette entry %d is %s, expected %s" % (frame, index, got, rgb))

    def lock_lines(self, frame, flags):
        for y, on in zip((110, 118, 126, 134), flags):
            self.text(frame, 112, y, "ON " if on else "off", LOCK_ON if on else LABEL, PAPER)


RED, GREEN, YELLOW, WHITE = (63, 0, 0), (0, 63, 0), (63, 63, 0), (63, 63, 63)
NUM_LOCK_AT_POWER_ON = (0, 1, 0, 0)  # the machine's BIOS flag byte starts as 20h


def case_labels(c):
    # The labels on the picture and the lock lines: every pixel of the frame.
    pixels, palette = c.snapshot(5)
    want = bytearray(c.picture)
    for y, text in ((110, "Majuscule   : ON"), (118, "Verrouille  : ON"),
                    (126, "Arrêt défil : ON"), (134, "Insertion   : ON"),
                    (168, 'Code ASCII = ??? - "?"'), (184, "->")):
        paint(want, c.font, 0, y, text, LABEL)
    paint(want, c.font, 24, 184, "Pressez une touche", 0)
    for y, on in zip((110, 118, 126, 134), NUM_LOCK_AT_POWER_ON):
        paint(want, c.font, 112, y, "ON " if on else "off", LOCK_ON if on else LABEL, PAPER)
    wrong = [i for i in range(WIDTH * HEIGHT) if pixels[i] != want[i]]
    c.expect(not wrong, "frame 5: %d pixels differ, first at (%d, %d)" %
             (len(wrong), wrong[0] % WIDTH, wrong[0] // WIDTH) if wrong else "")
    for i in range(1, 223):
        got = dac_entry(palette, i)
        c.expect(got == (YELLOW if i == 100 else RED), "frame 5: palette entry %d is %s" % (i, got))
    return 40


def case_key_colours(c):
    c.colour(15, 16, GREEN)    # A
    c.colour(15, 205, GREEN)   # right arrow: 4Dh behind E0h
    c.colour(15, 77, RED)      # 4Dh without prefix is the keypad's 6, not held
    c.colour(15, 100, YELLOW)
    c.colour(25, 16, RED)
    c.colour(25, 205, GREEN)
    c.colour(35, 205, RED)
    return 40


def case_pause(c):
    c.colour(15, 100, WHITE)
    c.text(15, 104, 168, "224", LABEL, PAPER)
    c.text(15, 160, 168, "Ó", LABEL, PAPER)  # E0h in code page 850
    c.colour(25, 100, YELLOW)
    return 30


def case_locks(c):
    c.lock_lines(5, NUM_LOCK_AT_POWER_ON)
    c.lock_lines(15, (1, 1, 0, 0))
    c.lock_lines(25, (0, 1, 0, 0))
    c.lock_lines(35, (0, 0, 1, 1))
    return 40


def case_typing(c):
    # One character per pass: each of a, z, e shows in turn, code and glyph together.
    seen = []
    for frame in range(10, 25):
        pixels, _ = c.snapshot(frame)
        for code, ch in ((97, "a"), (122, "z"), (101, "e")):
            want = bytearray(pixels)
            paint(want, c.font, 104, 168, "%3d" % code, LABEL, PAPER)
            paint(want, c.font, 160, 168, ch, LABEL, PAPER)
            if region(pixels, 104, 168, 72, 8) == region(want, 104, 168, 72, 8):
                if not seen or seen[-1] != ch:
                    seen.append(ch)
    c.expect(seen == ["a", "z", "e"], "characters shown in turn: %s, expected a, z, e" % seen)
    c.text(5, 104, 168, "???", LABEL, None)  # the label's own until the first character
    return 30


def case_overrun(c):
    c.colour(14, 16, GREEN)  # one frame late: the pass that took "a" waited a retrace of its own
    for frame in (19, 29):
        c.text(frame, 112, 96, "TAMPON PLEIN", LABEL, 0)
    c.text(35, 112, 96, " " * 12, LABEL, PAPER)
    # The overrun forgot the keys held: A shows up though it was never released.
    c.colour(35, 16, RED)
    return 40


CASES = {
    "labels": (case_labels, [5]),
    "key_colours": (case_key_colours, [15, 25, 35]),
    "pause": (case_pause, [15, 25]),
    "locks": (case_locks, [5, 15, 25, 35]),
    "typing": (case_typing, [5] + list(range(10, 25))),
    "overrun": (case_overrun, [14, 19, 29, 35]),
}


def main():
    sim, font_path, keys_dir, name, picture = sys.argv[1:6]
    check, frames = CASES[name]
    with tempfile.TemporaryDirectory() as out:
        shutil.copy(picture, os.path.join(out, "Keyzone.pcx"))
        args = [sim, "--keys", os.path.join(keys_dir, name + ".keys"), "--frames", "400",
                "--final-state", os.path.join(out, "final.json")]
        for f in frames:
            args += ["--snapshot", "%d:%s" % (f, os.path.join(out, "%d.png" % f))]
        run = subprocess.run(args, cwd=out, capture_output=True, text=True)
        c = Checker(read_font(font_path), out, read_picture(picture))
        final = json.load(open(os.path.join(out, "final.json")))
        escape_frame = check(c)
        # Escape ends the viewer: text mode back, the BIOS routine on vector 9 and its flag
        # byte given back as 20h, exit code 0.
        c.expect(run.returncode == 0, "keyzone-sim exited with %d: %s" % (run.returncode, run.stderr.strip()))
        c.expect(final["end"] == "exit" and final["exit_code"] == 0,
                 "ended %s with code %s" % (final["end"], final["exit_code"]))
        c.expect(final["mode"] == 3, "mode %d at the end" % final["mode"])
        c.expect(final["vector9_bios"] is True, "vector 9 is %s, not the BIOS's" % final["vector9"])
        c.expect(final["bios_flags"] == 0x20, "BIOS flags %02Xh at the end" % final["bios_flags"])
        c.expect(escape_frame <= final["frame"] <= escape_frame + 2,
                 "ended at frame %d, Escape came at %d" % (final["frame"], escape_frame))
    for f in c.failures:
        print("FAIL:", f)
    return 1 if c.failures else 0


if __name__ == "__main__":
    sys.exit(main())

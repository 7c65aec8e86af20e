#!/usr/bin/env python3
"""Key scripts for keyzone-sim that type for a long time at a steady rate.

Usage: make_soak_script.py SECONDS SCRIPT EXPECTED [--rate BYTES_PER_SECOND] [--seed N]

Writes SCRIPT, one line per frame ("FRAME HH HH ..."), with about BYTES_PER_SECOND key
bytes a second (1000 by default) for SECONDS of frames, and EXPECTED, the code page 850
code of every character the typing gives, one decimal number a line, in order. Real keys
go down and come back up: letters, digits through Shift, the dead circumflex and
diaeresis, arrows, the keypad with and without Num Lock, Pause, Insert. Between two keys
that give a character at least three frames pass, so that the viewer, which shows one
character every two frames, never falls behind; the rest of each frame's bytes are keys
that give none (Ctrl, Shift pressed alone, Scroll Lock, Print Screen, releases). Escape
is never pressed. The same arguments always give the same files.
"""
import argparse
import random

FRAMES_PER_SECOND = 70

# Letter keys of the French layout: scan code, plain character, with upper case.
LETTERS = [
    (0x10, 97, 65), (0x11, 122, 90), (0x12, 101, 69), (0x13, 114, 82), (0x14, 116, 84),
    (0x15, 121, 89), (0x16, 117, 85), (0x17, 105, 73), (0x18, 111, 79), (0x19, 112, 80),
    (0x1E, 113, 81), (0x1F, 115, 83), (0x20, 100, 68), (0x21, 102, 70), (0x22, 103, 71),
    (0x23, 104, 72), (0x24, 106, 74), (0x25, 107, 75), (0x26, 108, 76), (0x27, 109, 77),
    (0x2C, 119, 87), (0x2D, 120, 88), (0x2E, 99, 67), (0x2F, 118, 86), (0x30, 98, 66),
    (0x31, 110, 78),
]
# The top row: digits come with upper case.
DIGITS = [(0x02, 49), (0x03, 50), (0x04, 51), (0x05, 52), (0x06, 53), (0x07, 54),
          (0x08, 55), (0x09, 56), (0x0A, 57), (0x0B, 48)]
# Dead key, then a vowel: circumflex without Shift, diaeresis with it.
CIRCUMFLEX = {0x10: 131, 0x12: 136, 0x17: 140, 0x18: 147, 0x16: 150}
DIAERESIS = {0x10: 132, 0x12: 137, 0x17: 139, 0x18: 148, 0x16: 129, 0x15: 152}
# Arrows and the editing block behind E0: they give their own scan index.
EXTENDED = [(0x48, 200), (0x50, 208), (0x4B, 203), (0x4D, 205), (0x47, 199), (0x4F, 207),
            (0x49, 201), (0x51, 209), (0x53, 211)]
# Keypad digits: with Num Lock, then without.
KEYPAD = [(0x47, 55, 199), (0x48, 56, 200), (0x49, 57, 201), (0x4B, 52, 203), (0x4D, 54, 205),
          (0x4F, 49, 207), (0x50, 50, 208), (0x51, 51, 209), (0x52, 48, 210)]
OTHERS = [(0x39, 32), (0x1C, 13), (0x0E, 8), (0x0F, 9), (0x29, 253)]

# Keys that give no character and leave no state that changes one: pressed and released.
FILLERS = [
    [0x1D, 0x9D],                          # Ctrl
    [0xE0, 0x1D, 0xE0, 0x9D],              # right Ctrl
    [0x2A, 0xAA],                          # Shift alone (upper case ends off, as before)
    [0x46, 0xC6],                          # Scroll Lock
    [0xE0, 0x2A, 0xE0, 0x37, 0xE0, 0xB7, 0xE0, 0xAA],  # Print Screen
    [0x9E],                                # a release of a key that was not down
]


def press(scan):
    return [scan, scan | 0x80]


class Typist:
    def __init__(self, rng):
        self.rng = rng
        self.num_lock = True  # the BIOS's flag byte starts with Num Lock on

    def character_key(self):
        """The bytes of one key that gives exactly one character, and that character."""
        kind = self.rng.randrange(100)
        if kind < 45:
            scan, plain, upper = self.rng.choice(LETTERS)
            if self.rng.randrange(3) == 0:
                return [0x2A] + press(scan) + [0xAA], upper
            return press(scan), plain
        if kind < 55:
            scan, digit = self.rng.choice(DIGITS)
            return [0x36] + press(scan) + [0xB6], digit
        if kind < 63:
            scan = self.rng.choice(sorted(CIRCUMFLEX))
            return press(0x1A) + press(scan), CIRCUMFLEX[scan]
        if kind < 68:
            scan = self.rng.choice(sorted(DIAERESIS))
            return [0x2A] + press(0x1A) + [0xAA] + press(scan), DIAERESIS[scan]
        if kind < 78:
            scan, code = self.rng.choice(EXTENDED)
            return [0xE0, scan, 0xE0, scan | 0x80], code
        if kind < 88:
            scan, with_num, without = self.rng.choice(KEYPAD)
            out = []
            if self.rng.randrange(4) == 0:
                out += press(0x45)
                self.num_lock = not self.num_lock
            return out + press(scan), with_num if self.num_lock else without
        if kind < 90:
            return [0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5], 224
        if kind < 92:
            return [0xE0, 0x52, 0xE0, 0xD2], 210
        scan, code = self.rng.choice(OTHERS)
        return press(scan), code


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("seconds", type=float)
    parser.add_argument("script")
    parser.add_argument("expected")
    parser.add_argument("--rate", type=float, default=1000.0)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()

    rng = random.Random(args.seed)
    typist = Typist(rng)
    frames = int(args.seconds * FRAMES_PER_SECOND)
    per_frame = args.rate / FRAMES_PER_SECOND
    budget = 0.0
    cooldown = 0
    sent = 0
    with open(args.script, "w") as script, open(args.expected, "w") as expected:
        script.write("# %d frames, about %g key bytes a second, seed %d\n" % (frames, args.rate, args.seed))
        for frame in range(frames):
            budget += per_frame
            line = []
            if cooldown == 0 and budget >= 8:
                keys, code = typist.character_key()
                line += keys
                expected.write("%d\n" % code)
                cooldown = 3
            while budget - len(line) >= 2:
                line += rng.choice(FILLERS)
            budget -= len(line)
            cooldown = max(0, cooldown - 1)
            sent += len(line)
            if line:
                script.write("%d %s\n" % (frame, " ".join("%02X" % b for b in line)))
    print("%d frames, %d key bytes" % (frames, sent))


if __name__ == "__main__":
    main()

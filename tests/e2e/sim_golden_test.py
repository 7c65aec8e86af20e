#!/usr/bin/env python3
"""Golden runs of keyzone-sim around the scripted test program (tests/e2e/test_programs.h).

Usage: sim_golden_test.py PATH/TO/keyzone-sim-testprog

Every expected value here is typed by hand from what the test program does and how the
runner's clock and keyboard are meant to behave; nothing is read back from the code.
"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from keyzone_files import Png  # noqa: E402

SIM = None

# The 16 text colours, as the frontends document them.
TEXT_COLOURS = [
    (0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
    (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
    (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF),
]


class Run:
    def __init__(self, directory, args, script=None):
        self.dir = directory
        cmd = [SIM]
        if script is not None:
            with open(self.path("keys.txt"), "w") as f:
                f.write(script)
            cmd += ["--keys", "keys.txt"]
        cmd += args
        done = subprocess.run(cmd, cwd=directory, capture_output=True, timeout=120)
        self.status, self.stdout, self.stderr = done.returncode, done.stdout.decode(), done.stderr.decode()

    def path(self, name):
        return os.path.join(self.dir, name)

    def state(self):
        with open(self.path("state.json"), encoding="utf-8") as f:
            return json.load(f)

    def png(self, name):
        return Png(self.path(name))


def logged(state):
    """The (byte, frame) pairs that the test program lists from text row 3 on."""
    pairs = []
    for row in state["text"][3:23]:
        for entry in row.split():
            byte, frame = entry.split("@")
            pairs.append((int(byte, 16), int(frame, 16)))
    return pairs


class SimTestCase(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.tmp.cleanup()

    def run_sim(self, args, script=None):
        return Run(self.tmp.name, args, script)


FORTY = " ".join("%02X" % (0x40 + i) for i in range(40))
TIMING_SCRIPT = f"""# bytes of frame 0 go out at the first present
0 1E 9E
3 30
3 b0   # a second line for the same frame, lower case
5 {FORTY}
8 FF
10 01
"""


class FrameAndByteTiming(SimTestCase):
    """Frame k's bytes reach the program after snapshot k is taken, all within frame k,
    one at a time however many there are, and the run ends where the program ends."""

    def setUp(self):
        super().setUp()
        snaps = ["--snapshot", "0:s0.png", "--snapshot", "3:s3.png", "--snapshot", "4:s4.png",
                 "--snapshot", "10:s10.png", "--snapshot", "11:s11.png"]
        self.run = self.run_sim(snaps + ["--final-state", "state.json", "--vram", "vram.bin"], TIMING_SCRIPT)

    def test_exit_status_is_the_programs_exit_code(self):
        # The program exits with the number of bytes it took: 2 + 2 + 40 + 1 + 1.
        self.assertEqual(self.run.status, 46, self.run.stderr)
        self.assertEqual(self.run.stdout, "")  # it ended in mode 13h: nothing to print

    def test_every_byte_arrives_in_its_frame_in_order_without_overrun(self):
        expected = [(0x1E, 0), (0x9E, 0), (0x30, 3), (0xB0, 3)]
        expected += [(0x40 + i, 5) for i in range(40)]
        expected += [(0xFF, 8), (0x01, 10)]
        self.assertEqual(logged(self.run.state()), expected)

    def test_final_state(self):
        s = self.run.state()
        self.assertEqual((s["end"], s["exit_code"], s["frame"], s["mode"]), ("exit", 46, 10, 0x13))
        self.assertTrue(s["vector9_bios"])  # the program put the BIOS routine back
        self.assertRegex(s["vector9"], r"^[0-9A-F]{4}:[0-9A-F]{4}$")
        self.assertEqual(s["bios_flags"], 0x20)
        self.assertEqual(s["dac"][1], [63, 0, 32])
        self.assertEqual(len(s["text"]), 25)
        self.assertTrue(all(len(row) == 80 for row in s["text"]))
        self.assertTrue(all(len(row) == 160 for row in s["attributes"]))
        self.assertEqual(s["text"][1], "FLAGS 20".ljust(80))

    def test_first_snapshot_comes_before_any_byte(self):
        png = self.run.png("s0.png")
        self.assertEqual((png.width, png.height, png.depth, png.colour_type), (320, 200, 8, 3))
        self.assertEqual(len(png.palette), 256)
        # Mode 13h and the DAC were set before the first wait: start-up takes no time.
        self.assertEqual(png.palette[1], (255, 0, 130))  # 63 -> 255, 32 -> 130
        self.assertEqual([png.index(x, 1) for x in range(4)], [0, 0, 0, 0])
        self.assertEqual([png.index(x, 0) for x in range(4)], [0, 0, 0, 0])

    def test_snapshot_k_shows_bytes_of_earlier_frames_only(self):
        cases = [
            # snapshot, row 0 pixels 0..11 (the frames drawn), row 1 pixels 0..5 (bytes)
            ("s3.png", [0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0], [0x1E, 0x9E, 0, 0, 0, 0]),
            ("s4.png", [0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0], [0x1E, 0x9E, 0x30, 0xB0, 0, 0]),
            ("s10.png", [0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0], [0x1E, 0x9E, 0x30, 0xB0, 0x40, 0x41]),
            # Frame 11 began after the program ended in frame 10: the screen as it was left.
            ("s11.png", [0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0], [0x1E, 0x9E, 0x30, 0xB0, 0x40, 0x41]),
        ]
        for name, row0, row1 in cases:
            with self.subTest(name):
                png = self.run.png(name)
                self.assertEqual([png.index(x, 0) for x in range(12)], row0)
                self.assertEqual([png.index(x, 1) for x in range(6)], row1)
        # The byte of frame 10 shows only after the end, the one of frame 8 before frame 10.
        self.assertEqual(self.run.png("s10.png").index(44, 1), 0xFF)
        self.assertEqual(self.run.png("s10.png").index(45, 1), 0)
        self.assertEqual(self.run.png("s11.png").index(45, 1), 0x01)

    def test_vram_dump_is_all_of_video_memory(self):
        with open(self.run.path("vram.bin"), "rb") as f:
            vram = f.read()
        self.assertEqual(len(vram), 4 << 20)
        self.assertEqual(vram[320:324], bytes([0x1E, 0x9E, 0x30, 0xB0]))
        self.assertEqual(vram[1:11], bytes([1] * 10))


class PaletteAndStop(SimTestCase):
    """The PNG palette is the DAC as the pixel mask shows it, at the frame asked for, and
    --frames stops the run with 124 after presenting its frame."""

    def setUp(self):
        super().setUp()
        snaps = ["--snapshot", "2:s2.png", "--snapshot", "3:s3.png", "--snapshot", "5:s5.png",
                 "--snapshot", "6:s6.png"]
        self.run = self.run_sim(["--frames", "6", "--final-state", "state.json"] + snaps, "2 20\n4 32\n")

    def test_stopped_with_124(self):
        self.assertEqual(self.run.status, 124, self.run.stderr)
        s = self.run.state()
        self.assertEqual((s["end"], s["exit_code"], s["frame"]), ("stopped", None, 6))
        self.assertFalse(s["vector9_bios"])  # stopped with the program's routine in place

    def test_palettes(self):
        cases = [
            # snapshot, palette entries 1, 2, 3
            ("s2.png", (255, 0, 130), (0, 170, 0), (0, 170, 170)),   # default 2 and 3 are 42s
            ("s3.png", (255, 0, 130), (0, 255, 0), (0, 170, 170)),   # register 2 written in frame 2
            ("s5.png", (0, 0, 0), (0, 255, 0), (0, 255, 0)),         # mask FEh: 1 -> 0, 3 -> 2
            ("s6.png", (0, 0, 0), (0, 255, 0), (0, 255, 0)),
        ]
        for name, one, two, three in cases:
            with self.subTest(name):
                palette = self.run.png(name).palette
                self.assertEqual((palette[1], palette[2], palette[3]), (one, two, three))

    def test_final_dac_is_the_registers_without_the_mask(self):
        s = self.run.state()
        self.assertEqual(s["dac"][1], [63, 0, 32])
        self.assertEqual(s["dac"][2], [0, 63, 0])
        self.assertEqual(len(s["dac"]), 256)

    def test_default_stop_is_frame_3000(self):
        run = self.run_sim(["--final-state", "state.json"])
        self.assertEqual(run.status, 124, run.stderr)
        self.assertEqual(run.state()["frame"], 3000)


class TextMode(SimTestCase):
    """The text screen: snapshot in the 16 colours with the 8x16 font and no cursor, the
    final state's text and attributes, and the screen on stdout when the program ends."""

    def setUp(self):
        super().setUp()
        self.run = self.run_sim(["--final-state", "state.json", "--snapshot", "2:t.png"], "1 14\n3 01\n")

    def test_status_and_state(self):
        self.assertEqual(self.run.status, 2, self.run.stderr)
        s = self.run.state()
        self.assertEqual((s["mode"], s["cursor"], s["hardware_cursor"]), (3, [5, 25], 23 * 80 + 30))
        self.assertEqual(s["text"][23], ("█" * 16 + "    ▀ ☺⌂ é█").ljust(80))
        self.assertEqual(s["attributes"][23], "000102030405060708090A0B0C0D0E0F" + "07" * 4 + "4A1E07070707" + "87" +
                         "07" * 53)
        self.assertEqual(s["attributes"][24], "40" + "07" * 79)
        self.assertEqual(s["text"][24], " " * 80)

    def test_stdout_is_the_screen_down_to_its_last_row_that_is_not_blank(self):
        lines = self.run.stdout.split("\n")
        self.assertEqual(lines[-1], "")  # ends with a newline
        lines = lines[:-1]
        self.assertEqual(len(lines), 24)  # row 24 holds only a red space: blank for a plain terminal
        self.assertEqual(lines[1], "FLAGS 20")
        self.assertEqual(lines[2], "")
        self.assertEqual(lines[3], "14@0001 01@0003")
        self.assertEqual(lines[23], "█" * 16 + "    ▀ ☺⌂ é█")

    def test_snapshot_colours_and_no_cursor(self):
        png = self.run.png("t.png")
        self.assertEqual((png.width, png.height, png.colour_type), (640, 400, 2))

        def cell(column, row):
            return {png.rgb(column * 8 + x, row * 16 + y) for x in range(8) for y in range(16)}

        for colour in range(16):
            with self.subTest(colour=colour):
                self.assertEqual(cell(colour, 23), {TEXT_COLOURS[colour]})
        self.assertEqual(cell(21, 23), {(0x00, 0x00, 0xAA)})   # a space on blue
        self.assertEqual(cell(26, 23), {(0xAA, 0xAA, 0xAA)})   # the blink bit does not brighten
        self.assertEqual(cell(0, 24), {(0xAA, 0x00, 0x00)})    # a space on red
        self.assertEqual(cell(30, 23), {(0, 0, 0)})            # under the hardware cursor
        self.assertEqual(png.rgb(20 * 8, 23 * 16), (0x55, 0xFF, 0x55))       # upper half: foreground
        self.assertEqual(png.rgb(20 * 8, 23 * 16 + 15), (0xAA, 0x00, 0x00))  # lower half: background


class Ends(SimTestCase):
    def test_run_time_error(self):
        run = self.run_sim(["--final-state", "state.json"], "1 13\n")
        self.assertEqual(run.status, 103)
        self.assertEqual(len(run.stderr.splitlines()), 1)
        self.assertIn("103", run.stderr)
        s = run.state()
        self.assertEqual((s["end"], s["exit_code"], s["frame"]), ("run-time-error", 103, 1))
        self.assertIn("103", s["message"])
        self.assertFalse(s["vector9_bios"])

    def test_platform_fault(self):
        run = self.run_sim(["--final-state", "state.json"], "2 23\n")
        self.assertEqual(run.status, 126)
        self.assertIn("keyzone-sim: platform fault", run.stderr)
        s = run.state()
        self.assertEqual((s["end"], s["exit_code"]), ("fault", None))

    def test_machine_profile_reaches_the_program(self):
        run = self.run_sim(["--machine", "bios-flags=70", "--final-state", "state.json"], "1 01\n")
        self.assertEqual(run.status, 1, run.stderr)
        s = run.state()
        self.assertEqual(s["bios_flags"], 0x70)
        self.assertEqual(s["text"][1], "FLAGS 70".ljust(80))

    def test_runs_are_exactly_repeatable(self):
        outputs = []
        for n in range(2):
            run = self.run_sim(["--final-state", f"state{n}.json", "--snapshot", f"5:s{n}.png"], TIMING_SCRIPT)
            with open(run.path(f"state{n}.json"), "rb") as a, open(run.path(f"s{n}.png"), "rb") as b:
                outputs.append((run.status, a.read(), b.read()))
        self.assertEqual(outputs[0], outputs[1])


class BadCommandLines(SimTestCase):
    """125 before anything runs: one line on stderr, no output file written."""

    CASES = [
        ("unknown option", ["--bogus"], None, "--bogus"),
        ("frames not a number", ["--frames", "ten"], None, "--frames"),
        ("snapshot beyond the stop", ["--frames", "6", "--snapshot", "7:x.png"], None, "7:x.png"),
        ("snapshot without colon", ["--snapshot", "x.png"], None, "--snapshot"),
        ("option without value", ["--keys"], None, "--keys"),
        ("unknown machine key", ["--machine", "colour=1"], None, "colour"),
        ("bad machine value", ["--machine", "vbe=9.9"], None, "9.9"),
        ("missing key script", ["--keys", "none.txt"], None, "none.txt"),
        ("frames going back", [], "5 1E\n3 9E\n", "line 2"),
        ("line without bytes", [], "# start\n4\n", "line 2"),
        ("not a hex byte", [], "2 1G\n", "1G"),
        ("three digits", [], "2 1E0\n", "1E0"),
        ("negative frame", [], "-1 1E\n", "-1"),
    ]

    def test_bad_command_lines(self):
        for name, args, script, named in self.CASES:
            with self.subTest(name):
                run = self.run_sim(["--final-state", "bad.json"] + args, script)
                self.assertEqual(run.status, 125)
                self.assertEqual(len(run.stderr.splitlines()), 1, run.stderr)
                self.assertIn(named, run.stderr)
                self.assertFalse(os.path.exists(run.path("bad.json")))


if __name__ == "__main__":
    SIM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)

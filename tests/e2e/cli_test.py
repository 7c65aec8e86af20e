#!/usr/bin/env python3
"""Both frontends' command lines as a user meets them: --version and --help print and
exit 0 before anything else (no display needed), a bad --drive is one line and 125, and
keyzone-sim's drive C: is the folder --drive names, or always the current folder, wherever
the executable lies, but for a recording made with the installed picture, replayed where it
was made.

Usage: cli_test.py PATH/TO/keyzone-sim PATH/TO/keyzone-or-NONE PATH/TO/Keyzone.pcx VERSION
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zlib

SIM = None
WINDOW = None
PICTURE = None
VERSION = None

# The help's lines stay readable on a terminal of 100 columns.
HELP_WIDTH = 100


def frontends():
    return [("keyzone-sim", SIM)] + ([("keyzone", WINDOW)] if WINDOW else [])


class CommandLineTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="keyzone-cli-")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def run_tool(self, tool, *args, cwd=None):
        # No display: --help and --version must not need one.
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        return subprocess.run([tool, *args], cwd=cwd or self.dir, env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=120)

    def test_version_is_the_name_and_the_projects_version(self):
        for name, tool in frontends():
            with self.subTest(tool=name):
                run = self.run_tool(tool, "--version")
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(run.stdout.decode(), "%s %s\n" % (name, VERSION))
                self.assertEqual(run.stderr, b"")

    def test_help_and_h_print_the_same_help(self):
        for name, tool in frontends():
            with self.subTest(tool=name):
                long, short = self.run_tool(tool, "--help"), self.run_tool(tool, "-h")
                self.assertEqual((long.returncode, short.returncode), (0, 0), long.stderr)
                self.assertEqual(long.stdout, short.stdout)
                self.assertEqual(long.stderr, b"")
                text = long.stdout.decode()
                self.assertTrue(text.startswith("usage: %s " % name), text)
                self.assertIn("Exit status:", text)
                self.assertIn("man " + name, text)
                for line in text.splitlines():
                    self.assertLessEqual(len(line), HELP_WIDTH, line)

    def test_help_comes_before_opening_any_file(self):
        # --help comes before anything else: it creates none of the outputs.
        for name, tool in frontends():
            with self.subTest(tool=name):
                log = os.path.join(self.dir, name + ".log")
                option = "--key-log" if name == "keyzone" else "--final-state"
                run = self.run_tool(tool, option, log, "--help")
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertFalse(os.path.exists(log))

    def test_a_bad_drive_is_one_line_and_125(self):
        plain_file = os.path.join(self.dir, "file")
        open(plain_file, "w").close()
        cases = [(os.path.join(self.dir, "missing"), "no such folder"), (plain_file, "not a folder")]
        for name, tool in frontends():
            for value, reason in cases:
                with self.subTest(tool=name, value=value):
                    run = self.run_tool(tool, "--drive", value)
                    self.assertEqual(run.returncode, 125)
                    self.assertEqual(run.stderr.decode(), "%s: --drive '%s': %s\n" % (name, value, reason))
                    self.assertEqual(run.stdout, b"")

    def test_a_flag_given_a_value_is_refused(self):
        for name, tool in frontends():
            with self.subTest(tool=name):
                run = self.run_tool(tool, "--version=2")
                self.assertEqual(run.returncode, 125)
                self.assertEqual(run.stderr.decode(), "%s: --version takes no value\n" % name)

    def test_options_that_cannot_go_together_are_refused_before_the_display(self):
        if not WINDOW:
            self.skipTest("no window frontend")
        cases = [(["--chatter-ms", "20"], "--chatter-ms needs --report or --log, which count chatter"),
                 (["--chatter-ms", "20", "--key-log", "k"], "--chatter-ms needs --report or --log, which count chatter"),
                 (["--log", "-", "--report", "-"], "--report - and --log - cannot both take standard output")]
        for args, line in cases:
            with self.subTest(args=args):
                run = self.run_tool(WINDOW, *args)
                self.assertEqual(run.returncode, 125)
                self.assertEqual(run.stderr.decode(), "keyzone: %s\n" % line)
                self.assertEqual(os.listdir(self.dir), [])

    def snapshot(self, *args, cwd):
        out = os.path.join(self.dir, "shot-%d.png" % len(os.listdir(self.dir)))
        run = self.run_tool(SIM, "--frames", "10", "--snapshot", "5:" + out, *args, cwd=cwd)
        self.assertEqual(run.returncode, 124, run.stderr)
        with open(out, "rb") as f:
            return f.read()

    def test_the_sim_finds_its_picture_on_the_drive_it_is_given(self):
        drive = os.path.join(self.dir, "drive")
        os.mkdir(drive)
        shutil.copy(PICTURE, os.path.join(drive, "kEyZoNe.PcX"))
        empty = os.path.join(self.dir, "empty")
        os.mkdir(empty)
        self.assertEqual(self.snapshot("--drive", drive, cwd=empty), self.snapshot(cwd=drive))
        # The last --drive counts.
        self.assertEqual(self.snapshot("--drive", empty, "--drive=" + drive, cwd=empty), self.snapshot(cwd=drive))

    def install_sim(self):
        """keyzone-sim and its picture laid out as a package installs them, under self.dir/usr,
        and an empty folder to run it in: its installed path, the picture's and the folder."""
        prefix = os.path.join(self.dir, "usr")
        os.makedirs(os.path.join(prefix, "bin"))
        os.makedirs(os.path.join(prefix, "share", "keyzone"))
        installed = os.path.join(prefix, "bin", "keyzone-sim")
        shutil.copy(SIM, installed)
        picture = os.path.join(prefix, "share", "keyzone", "Keyzone.pcx")
        shutil.copy(PICTURE, picture)
        empty = os.path.join(self.dir, "empty")
        os.mkdir(empty)
        return installed, picture, empty

    def test_the_sims_drive_is_the_current_folder_even_beside_an_installation(self):
        installed, _, empty = self.install_sim()
        run = self.run_tool(installed, "--frames", "100", cwd=empty)
        self.assertEqual(run.returncode, 2, run.stderr)
        self.assertIn("(fichier:'Keyzone.pcx')", run.stdout.decode())

    def test_a_recording_made_with_the_installed_picture_replays_on_it(self):
        installed, picture, empty = self.install_sim()
        with open(PICTURE, "rb") as f:
            checksum = "crc32:%08X" % zlib.crc32(f.read())
        for made_with, replayed_on_it in ((checksum, True), ("crc32:00000000", False)):
            with self.subTest(picture=made_with):
                recording = os.path.join(self.dir, "run.keys")
                with open(recording, "w") as f:
                    f.write("# keyzone-version %s\n# keyzone-picture %s\n0 1E\n5 9E\n# keyzone-end 9\n" % (VERSION, made_with))
                run = self.run_tool(installed, "--keys", recording, cwd=empty)
                stderr = run.stderr.decode()
                if replayed_on_it:
                    self.assertEqual(run.returncode, 124, stderr)
                    self.assertEqual(stderr, "keyzone-sim: no Keyzone.pcx here: the replay takes %s, the installed "
                                     "picture, whose checksum is the recording's\n" % os.path.realpath(picture))
                else:
                    self.assertEqual(run.returncode, 2, stderr)
                    self.assertIn("another picture", stderr)


if __name__ == "__main__":
    SIM, WINDOW, PICTURE, VERSION = sys.argv[1:5]
    if WINDOW == "NONE":
        WINDOW = None
    unittest.main(argv=sys.argv[:1], verbosity=2)

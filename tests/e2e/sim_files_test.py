#!/usr/bin/env python3
"""keyzone-sim as a hostile user meets it: key scripts it cannot read, of any size, from
pipes and FIFOs, with bad words and lone CRs; recordings whose header holds anything, or
lines after their end; outputs that cannot be written; two options naming one file,
standard output and dangling links included; machine profiles that would end in a
frontend's own status.

Usage: sim_files_test.py PATH/TO/keyzone-sim PATH/TO/Keyzone.pcx
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unicodedata
import unittest

SIM = None
PICTURE = None

# Far more than a script's lines need (a sanitizer build included), far less than reading
# a huge file whole would take.
PEAK_MEMORY_LIMIT_KIB = 400 << 10


class SimTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="keyzone-sim-files-")
        shutil.copy(PICTURE, os.path.join(self.dir, "Keyzone.pcx"))

    def tearDown(self):
        shutil.rmtree(self.dir)

    def path(self, name):
        return os.path.join(self.dir, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode())
        return self.path(name)

    def run_sim(self, *args, stdout=subprocess.PIPE, **kwargs):
        return subprocess.run([SIM, *args], cwd=self.dir, stdout=stdout, stderr=subprocess.PIPE, timeout=120, **kwargs)

    def run_measured(self, *args):
        """Runs keyzone-sim; its status, its stderr and its own peak resident memory in KiB."""
        child = subprocess.Popen([SIM, *args], cwd=self.dir, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        stderr = child.stderr.read()
        _, status, usage = os.wait4(child.pid, 0)
        child.stderr.close()
        child.returncode = os.waitstatus_to_exitcode(status)
        return child.returncode, stderr, usage.ru_maxrss

    def assert_one_line(self, stderr, *parts):
        text = stderr.decode("utf-8")
        self.assertEqual(text.count("\n"), 1, text)
        self.assertTrue(text.endswith("\n"), text)
        self.assertNotIn("\x1b", text)
        self.assertNotIn("\0", text)
        for part in parts:
            self.assertIn(part, text)
        return text


class KeyScriptsItCannotRead(SimTest):
    def test_a_directory_or_an_unreadable_file_is_one_line_and_125(self):
        for script, reason in ((self.dir, "Is a directory"), ("/proc/self/mem", "Input/output error"),
                               (self.path("absent"), "No such file or directory")):
            with self.subTest(script=script):
                run = self.run_sim("--keys", script)
                self.assertEqual(run.returncode, 125)
                self.assert_one_line(run.stderr, script, "cannot read the key script", reason)

    def test_an_endless_source_is_refused_at_its_first_overlong_line(self):
        status, stderr, peak = self.run_measured("--keys", "/dev/zero")
        self.assertEqual(status, 125)
        self.assert_one_line(stderr, "/dev/zero: line 1: longer than 65536 characters")
        self.assertLess(peak, PEAK_MEMORY_LIMIT_KIB)

    def test_a_sparse_file_of_two_gigabytes_costs_no_memory(self):
        path = self.path("huge.keys")
        with open(path, "wb") as f:
            f.write(b"0 1E\n0 9E\n")
            f.truncate(2 << 30)
        status, stderr, peak = self.run_measured("--keys", path)
        self.assertEqual(status, 125)
        self.assert_one_line(stderr, "line 3: longer than 65536 characters")
        self.assertLess(peak, PEAK_MEMORY_LIMIT_KIB)

    def test_a_long_valid_script_is_read_whole(self):
        path = self.path("long.keys")
        with open(path, "w") as f:
            for frame in range(200000):
                f.write("%d 1E 9E\n" % frame)
        status, stderr, peak = self.run_measured("--keys", path, "--frames", "10")
        self.assertEqual(status, 124, stderr)
        self.assertLess(peak, PEAK_MEMORY_LIMIT_KIB)

    def test_the_line_limit_is_65536_characters(self):
        longest = "0" + " 01" * 21845
        self.assertEqual(len(longest), 65536)
        ok = self.write("ok.keys", longest + "\r\n")
        run = self.run_sim("--keys", ok, "--frames", "1")
        self.assertEqual(run.returncode, 124, run.stderr)
        long = self.write("long.keys", "0 1E\n" + longest + " \n")
        run = self.run_sim("--keys", long, "--frames", "1")
        self.assertEqual(run.returncode, 125)
        self.assert_one_line(run.stderr, "line 2: longer than 65536 characters")


class KeyScriptsFromPipes(SimTest):
    def final_state(self, *args, **kwargs):
        out = self.path("final.json")
        run = self.run_sim(*args, "--frames", "20", "--final-state", out, **kwargs)
        self.assertEqual(run.returncode, 124, run.stderr)
        with open(out) as f:
            return json.load(f)

    def test_a_pipe_and_a_fifo_are_read_as_they_come(self):
        script = b"0 3A BA\n5 1E\n"  # Caps Lock pressed and released, then A held to the end
        from_file = self.final_state("--keys", self.write("s.keys", script))
        from_pipe = self.final_state("--keys", "/dev/stdin", input=script)
        fifo = self.path("fifo")
        os.mkfifo(fifo)

        def writer():
            with open(fifo, "wb") as f:
                for line in script.splitlines(keepends=True):
                    f.write(line)
                    f.flush()
                    time.sleep(0.05)

        thread = threading.Thread(target=writer)
        thread.start()
        from_fifo = self.final_state("--keys", fifo)
        thread.join()
        self.assertEqual(from_file["dac"][0x1E], [0, 63, 0], "A is held at the end")
        self.assertEqual(from_pipe, from_file)
        self.assertEqual(from_fifo, from_file)


class MessagesThatQuoteInput(SimTest):
    def test_a_long_bad_word_is_quoted_short_and_the_sentence_finished(self):
        script = self.write("w.keys", "0 1E " + "A" * 60000 + "\n")
        run = self.run_sim("--keys", script)
        self.assertEqual(run.returncode, 125)
        text = self.assert_one_line(run.stderr, "line 1: '" + "A" * 40 + "...' is not a byte (two hexadecimal digits)")
        self.assertLess(len(text), 200)

    def test_nul_and_escapes_are_shown_escaped(self):
        script = self.write("w.keys", b"0 1\0E 1\x1b]0;owned\x07\n")
        run = self.run_sim("--keys", script)
        self.assertEqual(run.returncode, 125)
        self.assert_one_line(run.stderr, "'1\\x00E' is not a byte")
        run = self.run_sim("--frames", "\x1b[2J12")
        self.assertEqual(run.returncode, 125)
        self.assert_one_line(run.stderr, "--frames '\\x1b[2J12': expected a decimal frame number")
        run = self.run_sim("--machine", "vbe=\x1b]0;t\x07")
        self.assertEqual(run.returncode, 125)
        self.assert_one_line(run.stderr, "bad value '\\x1b]0;t\\x07' for vbe")

    def test_invisible_and_bidirectional_characters_are_shown_by_number(self):
        for text, shown in (("vbe=2\u202e0.1", "'2\\u{202e}0.1'"), ("vbe=\ufeff2.0", "'\\u{feff}2.0'"),
                            ("vbe=2\u200b.0\u2066", "'2\\u{200b}.0\\u{2066}'"), ("vbe=\u00ad1", "'\\u{ad}1'")):
            with self.subTest(text=text):
                run = self.run_sim("--machine", text)
                self.assertEqual(run.returncode, 125)
                line = self.assert_one_line(run.stderr, "bad value " + shown + " for vbe")
                for c in line:
                    self.assertNotEqual(unicodedata.category(c), "Cf", line)

    def test_a_recordings_header_is_quoted_as_any_input(self):
        for value, shown in ((b"1.0\x1b[2J\x07", "'1.0\\x1b[2J\\x07'"), (b"\xff\xfe1", "'\\xff\\xfe1'"),
                             (b"1\x00.0", "'1\\x00.0'"), (b"9" * 65000, "'" + "9" * 40 + "...'"),
                             ("2\u202e.0".encode(), "'2\\u{202e}.0'")):
            with self.subTest(value=value[:20]):
                script = self.write("h.keys", b"# keyzone-version " + value + b"\n0 1E\n")
                run = self.run_sim("--keys", script, "--frames", "2")
                self.assertEqual(run.returncode, 124, run.stderr)
                text = self.assert_one_line(run.stderr, "the recording was made by keyzone " + shown + ", this is ")
                self.assertLess(len(text), 200)

    def test_lines_after_a_recordings_end_are_named(self):
        script = self.write("end.keys", "# keyzone-version %s\n0 1E\n# keyzone-end 5\n\n# a remark\n3 9E\n9 1F\n"
                            % self.version())
        final = self.path("final.json")
        run = self.run_sim("--keys", script, "--final-state", final)
        self.assertEqual(run.returncode, 124, run.stderr)
        self.assert_one_line(run.stderr, "keyzone-sim: line 6 comes after the recording's end (line 3, frame 5): "
                             "nothing after frame 5 is played")
        with open(final) as f:
            state = json.load(f)
        self.assertEqual(state["frame"], 5)
        self.assertEqual(state["dac"][30], [63, 0, 0], "Q was let go by line 6, of frame 3")
        self.assertEqual(state["dac"][31], [63, 0, 0], "S, of frame 9, was never pressed")

    def version(self):
        return self.run_sim("--version").stdout.decode().split()[1]

    def test_lone_carriage_returns_are_refused_and_crlf_taken(self):
        lone = self.write("cr.keys", b"0 10 90\r20 11 91\r")
        run = self.run_sim("--keys", lone)
        self.assertEqual(run.returncode, 125)
        self.assert_one_line(run.stderr, "line 1: a carriage return that does not end the line")
        crlf = self.write("crlf.keys", b"0 10 90\r\n20 11 91\r\n")
        run = self.run_sim("--keys", crlf, "--frames", "30")
        self.assertEqual(run.returncode, 124, run.stderr)


class OutputsThatFail(SimTest):
    def test_standard_output_closed_or_full_is_said_and_127(self):
        # vbe=1.1: the program ends at once in text mode with its report, for stdout.
        closed = self.run_sim("--machine", "vbe=1.1", stdout=subprocess.DEVNULL, preexec_fn=lambda: os.close(1))
        self.assertEqual(closed.returncode, 127)
        self.assert_one_line(closed.stderr, "keyzone-sim: standard output: Bad file descriptor")
        with open("/dev/full", "w") as full:
            run = self.run_sim("--machine", "vbe=1.1", stdout=full)
        self.assertEqual(run.returncode, 127)
        self.assert_one_line(run.stderr, "keyzone-sim: standard output: No space left on device")

    def test_each_output_says_why_it_could_not_be_written(self):
        for option, value, reason in (
                ("--final-state", "/dev/full", "/dev/full: cannot write the file (No space left on device)"),
                ("--vram", "/dev/full", "/dev/full: cannot write the file (No space left on device)"),
                ("--final-state", self.path("none/x.json"), "x.json: cannot write the file (No such file or directory)"),
                ("--snapshot", "0:/dev/full", "/dev/full: cannot write the file (No space left on device)"),
                ("--snapshot", "0:" + self.path("none/x.png"), "x.png: cannot write the file (No such file or directory)")):
            with self.subTest(option=option, value=value):
                run = self.run_sim("--frames", "1", option, value)
                self.assertEqual(run.returncode, 127)
                text = self.assert_one_line(run.stderr, reason)
                self.assertNotIn("Write Error", text)

    def test_the_outputs_that_could_be_written_still_are(self):
        out = self.path("final.json")
        run = self.run_sim("--frames", "1", "--vram", "/dev/full", "--final-state", out)
        self.assertEqual(run.returncode, 127)
        with open(out) as f:
            self.assertEqual(json.load(f)["end"], "stopped")


class OneFileNamedTwice(SimTest):
    def test_two_names_of_one_file_are_refused_before_the_run(self):
        self.write("s.keys", "0 1E\n")
        os.symlink(self.path("s.keys"), self.path("link.keys"))
        for args in (["--final-state", "out", "--vram", "./out"],
                     ["--snapshot", "1:a.png", "--snapshot", "2:sub/../a.png"],
                     ["--keys", "s.keys", "--final-state", "s.keys"],
                     ["--keys", "link.keys", "--vram", "s.keys"]):
            with self.subTest(args=args):
                os.makedirs(self.path("sub"), exist_ok=True)
                run = self.run_sim("--frames", "3", *args)
                self.assertEqual(run.returncode, 125)
                self.assert_one_line(run.stderr, "name the same file")
                self.assertFalse(os.path.exists(self.path("out")))
        with open(self.path("s.keys")) as f:
            self.assertEqual(f.read(), "0 1E\n", "the key script was left as it was")

    def test_standard_output_and_dangling_links_are_names_of_a_file_too(self):
        out = self.path("out.json")
        with open(out, "w") as f:
            f.write("keep")
        with open(out, "a") as stdout:
            run = self.run_sim("--frames", "3", "--final-state", out, stdout=stdout)
        self.assertEqual(run.returncode, 125)
        self.assert_one_line(run.stderr, "--final-state %s and standard output name the same file" % out)
        os.symlink(self.path("target.json"), self.path("dangling"))
        run = self.run_sim("--frames", "3", "--snapshot", "1:" + self.path("dangling"), "--final-state", "target.json")
        self.assertEqual(run.returncode, 125)
        self.assert_one_line(run.stderr, "--snapshot %s and --final-state target.json name the same file"
                             % self.path("dangling"))
        self.assertFalse(os.path.exists(self.path("target.json")))
        with open(out) as f:
            self.assertEqual(f.read(), "keep")

    def test_character_devices_may_repeat(self):
        run = self.run_sim("--frames", "2", "--final-state", "/dev/null", "--vram", "/dev/null")
        self.assertEqual(run.returncode, 124, run.stderr)


class StatusesThatCollide(SimTest):
    def test_open_error_refuses_the_frontends_own_statuses(self):
        for value in (124, 125, 126, 127, 129, 130, 143):
            with self.subTest(value=value):
                run = self.run_sim("--machine", "open-error=%d" % value)
                self.assertEqual(run.returncode, 125)
                self.assert_one_line(run.stderr, "open-error", "frontends' own exit statuses")

    def test_other_open_errors_reach_the_program_end_to_end(self):
        for value in (5, 123, 128, 152, 255):
            with self.subTest(value=value):
                run = self.run_sim("--machine", "open-error=%d" % value)
                self.assertEqual(run.returncode, value, run.stderr)


if __name__ == "__main__":
    SIM, PICTURE = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)

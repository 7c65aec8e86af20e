#!/usr/bin/env python3
"""KEYZONE.EXE in DOSBox, an independent PC, against keyzone-sim on our emulated PC: the
same keys (DOSBox gets them by X keycode, keyzone-sim the set-1 bytes a PC keyboard sends
for them), the machine profile and 8x8 font that DOSBox's BIOS reports (dumped by
KZINFO.EXE in DOSBox), and every screen, exit code, text screen and run-time error line
compared, pixel for pixel in 6-bit DAC values.

usage: dosbox_test.py --exe-dir DIR --sim KEYZONE_SIM [--kzinfo EXE] [--picture PCX]
                      [--case NAME]... [--list] [--keep DIR]

DIR holds KEYZONE.EXE, and KZINFO.EXE and Keyzone.pcx unless --kzinfo and --picture name
others. Any DIR will do, so a build with a planted fault can be run in its place.
--keep DIR keeps the scratch folder (drives, configs, logs, every grab as a PPM) there.
Prints one line per mismatch and exits with 0 when every case passed, 1 otherwise, 77
when the machine lacks DOSBox, Xvfb, xdotool or xwd.
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # run from the source tree, as root too: leave nothing there
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "web"))

import dosbox_run  # noqa: E402
import pc_keys  # noqa: E402
import screens  # noqa: E402
from dosbox_run import DosBox, HarnessError  # noqa: E402
from sim_run import START_FRAME, SimRun, Timeline  # noqa: E402

SKIP = 77
TOOLS = ("dosbox", "Xvfb", "xdotool", "xwd")
KEY_GAP_S = 0.04   # between the key events of a typed group
# A held group is held this long by xdotool itself, under the longest hold.
HOLD_S = dosbox_run.LONGEST_HOLD_S - 0.02
# A held group's screen takes two frames a character to draw: the first grab waits for a
# three-character chord, and the second still comes within the hold.
HELD_SETTLE_S = 0.1
HELD_ATTEMPTS = 3
TOGGLES = {"NumLock", "Insert", "Pause"}


class Step:
    """A screen of a session: groups of keys, each pressed in order and let go in reverse;
    held: the screen is compared while the last group is held as well; burst: the events
    go out with no pause, so that DOSBox's keyboard has them all queued at once."""

    def __init__(self, name, groups, held=False, burst=False):
        self.name, self.groups, self.held, self.burst = name, groups, held, burst
        assert not (held and TOGGLES & set(groups[-1])), "a held group may be pressed twice"


def taps(*names):
    return [[n] for n in names]


TYPED_SESSION = [
    Step("letter", taps("A")),
    Step("letters", taps("Z", "E", "R")),
    Step("letter_held", [["A"]], held=True),
    Step("shift_held", [["LeftShift"]], held=True),
    Step("shifted_letter", [["LeftShift", "A"]]),
    Step("altgr_at_sign", [["AltGr", "0"]]),
    Step("dead_circumflex_then_e", taps("Circumflex", "E")),
    Step("dead_tilde_then_space", [["AltGr", "2"], ["Space"]]),
    Step("num_lock", taps("NumLock")),
    Step("keypad_7_under_num_lock", taps("Keypad7")),
    Step("insert", taps("Insert")),
    Step("pause", taps("Pause")),
    Step("chord_held", [["LeftShift", "Q", "S", "LessGreater"]], held=True),
    Step("pause_again", taps("Pause")),
]

BURSTS = [
    Step("pause_six_bytes", taps("Pause"), burst=True),
    Step("e0_pairs", [["RightCtrl", "Up", "Left", "Home", "KeypadSlash", "KeypadEnter"]], burst=True),
    Step("six_key_chord", [["A", "Z", "E", "R", "T", "Y"]], burst=True),
    # Keys that type nothing, so that the held screen is drawn within a frame or two.
    Step("six_modifiers_held", [["LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "AltGr"]],
         held=True, burst=True),
    Step("six_key_chord_behind_e0", [["AltGr", "Q", "S", "D", "F", "G"]], burst=True),
]


FOLDER = "folder"  # a folder by the picture's name


def keyzone_cut(length):
    """The build's Keyzone.pcx cut short: a function of its bytes, read only when a case
    runs, so that --list needs no picture yet."""
    return lambda whole: whole[:length]


class Case:
    """picture: the bytes of Keyzone.pcx, None for none, FOLDER, "keyzone" for the build's
    picture or a function of the build's picture;
    keyboard_back: after Escape, DOS must take a key again (CHOICE reads it); records: no
    run of Keyzone but KZINFO RECORDS, which places Keyzone's data records as the program
    does."""

    def __init__(self, name, machine="svga_s3", picture="keyzone", steps=(), keyboard_back=False, records=False):
        self.name, self.machine, self.picture = name, machine, picture
        self.steps, self.keyboard_back, self.records = list(steps), keyboard_back, records


def not_pcx():
    """A Windows bitmap's header and a little of its body under the picture's name."""
    import struct
    return b"BM" + struct.pack("<IHHI", 1078 + 64, 0, 0, 1078) + bytes(1200)


def web_pictures():
    """The two pictures the page's tests run as Keyzone.pcx against keyzone-sim."""
    import pictures
    palette = [(i, 255 - i, (i * 7) & 0xFF) for i in range(256)]
    return [("gradient_24_bit", pictures.pcx(200, 120, 3, lambda x, y: (x, (2 * y) & 0xFF, (x ^ y) & 0xFF))),
            ("stripes_8_bit", pictures.pcx(320, 200, 1, lambda x, y: (x // 4 + y) & 0xFF, palette))]


def tool_pictures(scratch):
    """The pictures ImageMagick and netpbm make for the picture fuzz target, without the
    target's four option bytes (all 0 there: the usual machine)."""
    out = os.path.join(scratch, "tool-seeds")
    os.makedirs(out, exist_ok=True)
    done = subprocess.run(["sh", os.path.join(HERE, "..", "fuzz", "tool_seeds.sh"), out],
                          capture_output=True, text=True, timeout=120)
    if done.returncode != 0:
        raise HarnessError("tool_seeds.sh: " + done.stderr.strip())
    found = []
    for name in sorted(os.listdir(out)):
        with open(os.path.join(out, name), "rb") as f:
            found.append((name.replace("-", "_"), f.read()[4:]))
    return found


def make_cases(scratch):
    cases = [
        Case("data_records", records=True),
        Case("start_up"),
        Case("typed_session", steps=TYPED_SESSION),
        Case("escape", keyboard_back=True),
        Case("bursts", steps=BURSTS),
        Case("no_picture", picture=None),
        Case("another_format", picture=not_pcx()),
        Case("picture_is_a_folder", picture=FOLDER),
        Case("no_vesa_bios", machine="vgaonly"),
        Case("truncated_in_header", picture=keyzone_cut(50)),
        Case("truncated_before_palette", picture=keyzone_cut(200)),
    ]
    pictures = web_pictures()
    if os.path.exists(os.path.join(HERE, "..", "fuzz", "tool_seeds.sh")):
        pictures += tool_pictures(scratch)
    cases += [Case("picture_" + name, picture=data) for name, data in pictures]
    return cases


class Failures:
    def __init__(self):
        self.lines = []

    def add(self, case, step, what):
        line = "FAIL %s: %s: %s" % (case, step, what)
        self.lines.append(line)
        print(line, flush=True)


def save_grab(folder, name, grab):
    """Each grab kept beside the case's other files, for --keep."""
    if grab is not None:
        file_name = "".join(c if c.isalnum() or c in "-_" else "_" for c in name) + ".ppm"
        with open(os.path.join(folder, file_name), "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (grab.width, grab.height) + grab.rgb)


class Runner:
    def __init__(self, args, scratch):
        self.args, self.scratch = args, scratch
        self.profiles = {}
        self.failures = Failures()

    # ---- what DOSBox's machine is ------------------------------------------------------------

    def profile(self, machine):
        """keyzone's machine profile for a DOSBox machine type, as KZINFO PROFILE reads it
        from DOSBox's BIOS and DOS, with DOSBox's 8x8 font as the ROM font."""
        if machine in self.profiles:
            return self.profiles[machine]
        folder = os.path.join(self.scratch, "kzinfo-" + machine)
        drive = os.path.join(folder, "c")
        os.makedirs(drive)
        shutil.copy(self.kzinfo(), os.path.join(drive, "KZINFO.EXE"))
        box = DosBox(folder, drive, machine,
                     ["KZINFO.EXE PROFILE"] + dosbox_run.errorlevel_ladder("KZCODE.TXT"))
        try:
            ended = box.finish(timeout=60)
        finally:
            box.close()
        code = box.read_code("KZCODE.TXT", timeout=0)
        text, font = box.path("PROFILE.TXT"), box.path("FONT8X8.BIN")
        if not ended or code != 0 or not text or not font:
            raise HarnessError("KZINFO PROFILE on %s: %s, exit code %s, PROFILE.TXT %s, FONT8X8.BIN %s" % (
                machine, "ended" if ended else "killed after 60 s", code, "made" if text else "missing",
                "made" if font else "missing"))
        if os.path.getsize(font) != 2048:
            raise HarnessError("KZINFO PROFILE on %s: FONT8X8.BIN holds %d bytes" % (machine, os.path.getsize(font)))
        line = open(text, "rb").read().decode("ascii").strip()
        kept = os.path.join(self.scratch, "font-%s.bin" % machine)
        shutil.copy(font, kept)
        self.profiles[machine] = line + ",rom-font=" + kept
        print("# %s: %s" % (machine, self.profiles[machine]), flush=True)
        return self.profiles[machine]

    def kzinfo(self):
        return self.args.kzinfo or os.path.join(self.args.exe_dir, "KZINFO.EXE")

    # ---- one case ------------------------------------------------------------------------------

    def run(self, case):
        folder = os.path.join(self.scratch, case.name)
        os.makedirs(folder)
        if case.records:
            return self.records(case, folder)
        picture = case.picture
        if picture == "keyzone":
            picture = self.keyzone_picture
        elif callable(picture):
            picture = picture(self.keyzone_picture)
        profile = self.profile(case.machine)

        # What our PC makes of it; the program ends with Escape after the last step.
        timeline = Timeline()
        frames = [START_FRAME]
        expected = []
        for step in case.steps:
            held_frame, after = timeline.step(step.groups, step.held)
            expected.append((step, held_frame, after))
            frames += [f for f in (held_frame, after) if f is not None]
        timeline.step([["Esc"]], False)
        sim = SimRun(self.args.sim, os.path.join(folder, "sim"), picture, profile, timeline, frames,
                     timeline.frame + 10)
        graphics_end = sim.final["end"] == "run-time-error" and sim.final["mode"] == 0x13
        session = sim.final["end"] == "exit" and sim.final["exit_code"] == 0
        text_end = sim.final["mode"] == 3

        lines = ["KEYZONE.EXE >OUT.TXT"] + dosbox_run.errorlevel_ladder("CODE.TXT")
        if text_end:
            lines += ["KZINFO.EXE TEXT"]
        if graphics_end:
            # Held until the screen is grabbed. PAUSE idles in the BIOS's keyboard wait,
            # where DOSBox runs at full speed and shows the program's last frame within a
            # few of its own; a loop of batch lines would slow its display by a tenth of a
            # second and more. The key that ends it needs the BIOS's keyboard routine back.
            lines += ["PAUSE >NUL"]
        if case.keyboard_back:
            lines += ["CHOICE /C:YN /N >NUL"] + dosbox_run.errorlevel_ladder("KEYS.TXT")
        drive = os.path.join(folder, "c")
        os.makedirs(drive)
        shutil.copy(os.path.join(self.args.exe_dir, "KEYZONE.EXE"), drive)
        if text_end:
            shutil.copy(self.kzinfo(), os.path.join(drive, "KZINFO.EXE"))
        if picture == FOLDER:
            os.makedirs(os.path.join(drive, "Keyzone.pcx"))
        elif picture is not None:
            with open(os.path.join(drive, "Keyzone.pcx"), "wb") as f:
                f.write(picture)

        box = DosBox(folder, drive, case.machine, lines)
        try:
            box.find_window()
            if session or graphics_end:
                self.screens(case, box, sim, expected, folder, graphics_end)
            if session:
                box.focus()
                self.tap(box, ["Esc"])
            if case.keyboard_back:
                if box.read_code("CODE.TXT", timeout=20) is not None:
                    box.focus()
                    self.tap(box, ["N"])
            if graphics_end and box.read_code("CODE.TXT", timeout=20) is not None:
                box.focus()
                self.tap(box, ["Space"])
            if not box.finish(timeout=30):
                self.failures.add(case.name, "end", "DOSBox did not come to the batch file's end within 30 s" + (
                    " (PAUSE took no key after the run-time error)" if graphics_end else ""))
        finally:
            box.close()
        self.ending(case, box, sim)

    def records(self, case, folder):
        """Every data record in a memory block that DOS gave the program, as KZINFO RECORDS
        finds them through DOS's chain of memory blocks."""
        drive = os.path.join(folder, "c")
        os.makedirs(drive)
        shutil.copy(self.kzinfo(), os.path.join(drive, "KZINFO.EXE"))
        box = DosBox(folder, drive, case.machine, ["KZINFO.EXE RECORDS"] + dosbox_run.errorlevel_ladder("CODE.TXT"))
        try:
            if not box.finish(timeout=60):
                self.failures.add(case.name, "end", "DOSBox did not come to the batch file's end within 60 s")
        finally:
            box.close()
        code, listing = box.read_code("CODE.TXT", timeout=0), box.path("RECORDS.TXT")
        lines = open(listing, "rb").read().decode("ascii", "replace").split("\r\n") if listing else []
        outside = [line for line in lines if line.endswith(" OUTSIDE")]
        records = [line for line in lines if line.endswith(" inside") or line.endswith(" OUTSIDE")]
        if code != 0 or outside or "every record inside" not in lines:
            self.failures.add(case.name, "KZINFO RECORDS", "exit code %s, %d records, outside: %s" % (
                code, len(records), "; ".join(outside[:screens.FIRST_FEW]) or "none"))
        if not any(not line.startswith("Kzinfo") for line in records):
            self.failures.add(case.name, "KZINFO RECORDS", "Keyzone's own records are not in the list")

    def tap(self, box, names):
        chain = []
        for name in names:
            chain += ["keydown", pc_keys.xdotool_word(name), "sleep", str(KEY_GAP_S)]
        for name in reversed(names):
            chain += ["keyup", pc_keys.xdotool_word(name), "sleep", str(KEY_GAP_S)]
        box.keys(chain)

    def compare(self, case, step, grab, why, want_path, folder):
        save_grab(folder, "dosbox-" + step, grab)
        if why:
            self.failures.add(case.name, step, why)
            if grab is None or (grab.width, grab.height) != (screens.WIDTH, screens.HEIGHT):
                return
        got, bad = screens.grab_dac(grab)
        if bad:
            self.failures.add(case.name, step, bad)
            return
        problem = screens.compare_dac(got, screens.snapshot_dac(want_path))
        if problem:
            self.failures.add(case.name, step, problem)

    def screens(self, case, box, sim, expected, folder, graphics_end):
        grab, why = box.steady_grab(timeout=60)
        self.compare(case, "start-up screen" if not graphics_end else "screen left by the run-time error",
                     grab, why, sim.snapshots[START_FRAME], folder)
        previous_want = screens.snapshot_dac(sim.snapshots[START_FRAME])
        for step, held_frame, after_frame in expected:
            box.focus()
            for i, group in enumerate(step.groups):
                held = step.held and i == len(step.groups) - 1
                # A held group goes down at once, so that its first key's hold is the
                # screen's time to settle and no more.
                gap = [] if step.burst or held else ["sleep", str(KEY_GAP_S)]
                codes = [pc_keys.xdotool_word(n) for n in group]
                down, up = [], []
                for c in codes:
                    down += ["keydown", c] + gap
                for c in reversed(codes):
                    up += ["keyup", c] + gap
                if held:
                    # Pressed again when the screen does not settle within the hold: a held
                    # group toggles nothing, so a second press leaves what the first did.
                    for attempt in range(HELD_ATTEMPTS):
                        grab, why = self.held_grab(box, down, up)
                        if not why:
                            break
                        box.steady_grab(timeout=10)
                    self.compare(case, step.name + " (held)", grab, why, sim.snapshots[held_frame], folder)
                else:
                    box.keys(down + up)
            want = screens.snapshot_dac(sim.snapshots[after_frame])
            unlike = grab if want != previous_want else None
            grab, why = box.steady_grab(timeout=10, unlike=unlike)
            self.compare(case, step.name, grab, why, sim.snapshots[after_frame], folder)
            previous_want = want

    def held_grab(self, box, down, up):
        """The screen while keys are held: two grabs GRAB_GAP_S apart that agree, both
        taken while xdotool holds the keys for HOLD_S, timed from when the screen first
        shows the press (xdotool's own start takes tens of milliseconds)."""
        before = box.grab()
        keys = box.start_keys(down + ["sleep", str(HOLD_S)] + up)
        try:
            deadline = time.monotonic() + 5
            while True:
                seen = box.grab()
                if not seen.same_as(before):
                    break
                if keys.poll() is not None or time.monotonic() > deadline:
                    return seen, "the screen did not change while the keys were held"
                time.sleep(0.01)
            time.sleep(HELD_SETTLE_S)
            first = box.grab()
            time.sleep(dosbox_run.GRAB_GAP_S)
            second = box.grab()
            if keys.poll() is not None:
                return second, "the keys were let go before the held screen was grabbed twice"
            if not second.same_as(first):
                return second, "the held screen did not settle within %d ms" % (HOLD_S * 1000)
            return second, None
        finally:
            try:
                keys.wait(timeout=10)
            except subprocess.TimeoutExpired:
                keys.kill()
                keys.wait()
    def ending(self, case, box, sim):
        code = box.read_code("CODE.TXT", timeout=0)
        want = sim.final["exit_code"]
        if code != want:
            self.failures.add(case.name, "exit code", "%s in DOSBox, %s in keyzone-sim" % (
                "none written" if code is None else code, want))
        out = box.path("OUT.TXT")
        got_out = open(out, "rb").read() if out else None
        want_out = b""
        if sim.final["end"] == "run-time-error":
            want_out = sim.final["message"].encode("cp850") + b"\r\n"
        if got_out != want_out:
            self.failures.add(case.name, "standard output", "DOSBox's program wrote %r, keyzone-sim %r" % (got_out, want_out))
        if sim.final["mode"] == 3:
            dump = box.path("TEXT.BIN")
            if not dump:
                self.failures.add(case.name, "text screen", "KZINFO TEXT wrote no TEXT.BIN")
            else:
                for problem in screens.compare_text(open(dump, "rb").read(), sim.final):
                    self.failures.add(case.name, "text screen", problem)
        if case.keyboard_back:
            keys = box.read_code("KEYS.TXT", timeout=0)
            if keys != 2:
                self.failures.add(case.name, "keyboard after the end",
                                  "CHOICE /C:YN took %s after N was pressed (2 expected)" % (
                                      "no key" if keys is None else "answer %d" % keys))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--exe-dir", required=True)
    parser.add_argument("--sim", required=True)
    parser.add_argument("--kzinfo")
    parser.add_argument("--picture")
    parser.add_argument("--case", action="append", default=[])
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--keep")
    args = parser.parse_args()

    if args.keep:
        os.makedirs(args.keep, exist_ok=True)
        scratch = tempfile.mkdtemp(prefix="keyzone-dosbox-", dir=args.keep)
    else:
        scratch = tempfile.mkdtemp(prefix="keyzone-dosbox-")
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    signal.signal(signal.SIGHUP, lambda *_: sys.exit(1))
    try:
        picture = args.picture or os.path.join(args.exe_dir, "Keyzone.pcx")
        cases = make_cases(scratch)
        if args.list:
            print("\n".join(c.name for c in cases))
            return 0
        chosen = [c for c in cases if not args.case or c.name in args.case]
        unknown = set(args.case) - {c.name for c in cases}
        if unknown:
            print("dosbox_test.py: no case named %s" % ", ".join(sorted(unknown)), file=sys.stderr)
            return 1
        missing = [t for t in TOOLS if not shutil.which(t)]
        if missing:
            print("SKIP: %s not installed" % ", ".join(missing))
            return SKIP
        for needed in (os.path.join(args.exe_dir, "KEYZONE.EXE"), args.kzinfo or os.path.join(args.exe_dir, "KZINFO.EXE"),
                       picture, args.sim):
            if not os.path.exists(needed):
                print("FAIL setup: %s is not there" % needed)
                return 1
        runner = Runner(args, scratch)
        runner.keyzone_picture = open(picture, "rb").read()
        failed = set()
        for case in chosen:
            started = time.monotonic()
            before = len(runner.failures.lines)
            try:
                runner.run(case)
            except (HarnessError, RuntimeError, ValueError, OSError, subprocess.TimeoutExpired) as e:
                runner.failures.add(case.name, "harness", str(e))
            if len(runner.failures.lines) > before:
                failed.add(case.name)
            print("%s %s (%.1f s)" % ("failed" if case.name in failed else "ok", case.name,
                                      time.monotonic() - started), flush=True)
        print("%d passed, %d failed" % (len(chosen) - len(failed), len(failed)))
        return 1 if failed else 0
    finally:
        if args.keep:
            print("# kept in " + scratch)
        else:
            shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

"""keyzone --record under Xvfb, with real X key events, replayed by keyzone-sim --keys.

The run types, uses a dead key, holds a key long enough for its repeats, presses Pause,
leaves the keyboard alone for a few seconds (the window then sleeps several frames at a
time, and is seen to wake fewer times than once a frame), sends a burst that overflows the
keyboard's buffer (FFh, "TAMPON PLEIN") and keys at random phases of the frame until the
recording shows a byte taken inside a retrace, then ends with Escape. Replayed, the final
state is the same field by field, the snapshots pixel for pixel (one of them of a frame
inside the idle stretch) and the run ends in the same frame. Runs stopped from outside, by
closing the window and by SIGTERM, replay to the same final state, in the same frame. A
run killed with SIGKILL while a key is held leaves a recording that replays up to its last
line.

usage: window_record_test.py KEYZONE KEYZONE_SIM XTEST_KEYS KEYZONE_PCX X_CLOSE_WINDOW
Exit status 77 (skipped) without Xvfb or xdotool."""
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "common"))
from keyzone_files import Png  # noqa: E402
from x_session import KeySender, Skip, XSession, tap  # noqa: E402

ESCAPE, PAUSE = 9, 127
# X keycodes of AZERTY positions: A Z E R T Y are US q w e r t y; ^ is US [; Q is US a.
AZERTY = [24, 25, 26, 27, 28, 29]
DEAD_CIRCUMFLEX, LETTER_E, LETTER_Q, LETTER_B, LEFT_SHIFT = 34, 26, 38, 56, 50
Q_MAKE = 0x1E
DIGIT_ROW = list(range(10, 22))
# Frames a second or more into the idle stretch after Pause, whatever the window's start took.
IDLE_SNAPSHOT_FRAMES = [440, 480, 520, 560, 600]
SNAPSHOT_FRAMES = [35, 140, 300, 420] + IDLE_SNAPSHOT_FRAMES
IDLE_SECONDS = 4.5
RETRACE_MARK = "# in the retrace"
ATTEMPTS = 3
FRAMES_PER_SECOND = 70


class Run:
    def __init__(self, args, tmp, session):
        self.args, self.tmp, self.session = args, tmp, session
        self.drive = os.path.join(tmp, "c")
        os.makedirs(self.drive, exist_ok=True)
        shutil.copy(args.picture, os.path.join(self.drive, "Keyzone.pcx"))

    def start(self, name, extra):
        self.out = open(os.path.join(self.tmp, name + ".out"), "w")
        self.err = open(os.path.join(self.tmp, name + ".err"), "w")
        self.app = subprocess.Popen([self.args.keyzone, "--drive", self.drive] + extra, env=self.session.env,
                                    stdout=self.out, stderr=self.err)
        self.window = self.session.focus_window()

    def finish(self, timeout=30):
        try:
            return self.app.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.app.kill()
            self.app.wait()
            return "running"


class Args:
    def __init__(self, argv):
        self.keyzone, self.sim, self.xtest_keys, self.picture, self.close_window = argv


def recorded(path):
    with open(path) as f:
        return f.read()


def taken_bytes(text):
    """Every byte of the recording's lines, in order."""
    out = []
    for line in text.splitlines():
        line = line.split("#", 1)[0].split()
        out += [int(b, 16) for b in line[1:] if not b.startswith("@")]
    return out


def wake_ups(pid):
    """How many times the window's main thread has slept and woken so far."""
    with open("/proc/%d/task/%d/status" % (pid, pid)) as f:
        return int(re.search(r"^voluntary_ctxt_switches:\s*(\d+)", f.read(), re.M).group(1))


def type_session(sender, rec_path, pid):
    """The typing of the recorded run; returns when Escape has been sent, with the window's
    wake-ups per second in the middle of the idle stretch."""
    t = sender.now() + 0.5
    plan = []
    for key in AZERTY:                                  # ordinary typing
        plan += tap(t, key, 0.08)
        t += 0.15
    plan += tap(t, DEAD_CIRCUMFLEX, 0.08) + tap(t + 0.2, LETTER_E, 0.08)  # ^ then e: ê
    t += 0.5
    plan += tap(t, LETTER_Q, 1.5)                       # held: the X server repeats it
    t += 1.8
    plan += tap(t, PAUSE, 0.08)
    t += 0.3
    sender.send(sorted(plan))
    sender.wait_until(t)
    # Idle a second after Pause's picture: wake-ups counted over two seconds from then.
    sender.wait_until(t + 1.5)
    before, began = wake_ups(pid), time.monotonic()
    sender.wait_until(t + 3.5)
    idle_wakes = (wake_ups(pid) - before) / (time.monotonic() - began)
    sender.wait_until(t + IDLE_SECONDS)
    # A burst of thirty presses at once: more bytes than the keyboard's 16 can hold. Their
    # releases come 0.4 s later, so that no byte behind the overrun takes TAMPON PLEIN off
    # the screen before a frame has shown it (a release is a key that gets through).
    for _ in range(3):
        t = sender.now() + 0.05
        sender.send([(t, k, True) for k in DIGIT_ROW + AZERTY] + [(t + 0.4, k, False) for k in DIGIT_ROW + AZERTY])
        sender.wait_until(t + 0.9)
        if 0xFF in taken_bytes(recorded(rec_path)):
            break
    # The viewer keeps "TAMPON PLEIN" up until a key gets through; releases may have been
    # lost, so it starts its key table afresh then. Shift gives no character that a full
    # buffer would drop.
    t = sender.now() + 0.1
    sender.send(tap(t, LEFT_SHIFT, 0.08))
    sender.wait_until(t + 0.3)
    # Keys at random phases of the frame until one is taken inside a retrace.
    rng = random.Random(1234)
    for batch in range(8):
        if batch > 0 and RETRACE_MARK in recorded(rec_path):
            break
        t = sender.now() + 0.05
        plan = []
        for _ in range(30):
            plan += tap(t, LETTER_B, rng.uniform(0.04, 0.07))
            t += rng.uniform(0.09, 0.13)
        sender.send(plan)
        sender.wait_until(t + 0.2)
    t = sender.now() + 0.3
    sender.send(tap(t, ESCAPE, 0.1))
    sender.wait_until(t + 0.2)
    return idle_wakes


def compare_states(window, replay):
    problems = []
    for field in sorted(set(window) | set(replay)):
        if window.get(field) != replay.get(field):
            problems.append("final state field %s: window %s, replay %s" % (field, str(window.get(field))[:200],
                                                                            str(replay.get(field))[:200]))
    return problems


def compare_pictures(a_path, b_path):
    a, b = Png(a_path), Png(b_path)
    if (a.width, a.height, a.colour_type, a.palette) != (b.width, b.height, b.colour_type, b.palette):
        return "%s: size, type or palette differ" % os.path.basename(a_path)
    for y, (ra, rb) in enumerate(zip(a.rows, b.rows)):
        if ra != rb:
            return "%s: row %d differs" % (os.path.basename(a_path), y)
    return None


def record_and_replay(args, tmp, session, attempt):
    """None when the replay matched; else (problems, whether the program was busy across a
    frame start in the window, which voids the promise)."""
    run = Run(args, tmp, session)
    rec = os.path.join(tmp, "rec%d.txt" % attempt)
    shots = ["--snapshot=%d:%s" % (f, os.path.join(tmp, "w%d-%d.png" % (attempt, f))) for f in SNAPSHOT_FRAMES]
    run.start("record%d" % attempt, ["--record", rec, "--final-state", os.path.join(tmp, "w%d.json" % attempt),
                                     "--report", os.path.join(tmp, "report%d.json" % attempt)] + shots)
    sender = KeySender(args.xtest_keys, session)
    idle_wakes = type_session(sender, rec, run.app.pid)
    sender.close()
    status = run.finish()
    if status != 0:
        return ["keyzone ended with %s: %s" % (status, open(run.err.name).read())], False
    text = recorded(rec)
    busy = "# keyzone-busy" in text
    problems = []
    taken = taken_bytes(text)
    if RETRACE_MARK not in text:
        problems.append("no byte was taken inside a retrace")
    if 0xFF not in taken:
        problems.append("no overrun byte (FFh) in the recording")
    if taken.count(Q_MAKE) < 3:
        problems.append("the held key's repeats are missing")
    if "E1 1D 45 E1 9D C5" not in text:
        problems.append("Pause's bytes are missing")
    if 0x1A not in taken or 0x12 not in taken[taken.index(0x1A):]:
        problems.append("the dead key ^ and the e after it are missing")
    if not re.search(r"^# keyzone-end \d+$", text, re.M):
        problems.append("no end line")
    print("attempt %d: %.1f wake-ups a second while idle" % (attempt + 1, idle_wakes))
    # A wake-up per frame would be 70 a second.
    if idle_wakes >= FRAMES_PER_SECOND / 2:
        problems.append("%.1f wake-ups a second while idle" % idle_wakes)
    frames_taken = [int(l.split()[0]) for l in text.splitlines() if l and not l.startswith("#")]
    inside = [f for f in IDLE_SNAPSHOT_FRAMES
              if not any(f - FRAMES_PER_SECOND < k <= f for k in frames_taken) and any(k > f for k in frames_taken)]
    if not inside:
        problems.append("none of frames %s lies a second into the idle stretch; keys taken in frames %s"
                        % (IDLE_SNAPSHOT_FRAMES, frames_taken))
    report = json.load(open(os.path.join(tmp, "report%d.json" % attempt)))
    if report["run"]["overrun_bytes"] != taken.count(0xFF):
        problems.append("report: %d overrun bytes, the recording holds %d" % (report["run"]["overrun_bytes"], taken.count(0xFF)))
    if report["run"]["tampon_plein_shown"] < 1:
        problems.append("report: TAMPON PLEIN never shown")
    if report["typematic"] is None:
        problems.append("report: no typematic repeats")

    replay_shots = ["--snapshot=%d:%s" % (f, os.path.join(tmp, "r%d-%d.png" % (attempt, f))) for f in SNAPSHOT_FRAMES]
    sim = subprocess.run([args.sim, "--drive", run.drive, "--keys", rec,
                          "--final-state", os.path.join(tmp, "r%d.json" % attempt)] + replay_shots,
                         capture_output=True, text=True, timeout=120)
    if sim.returncode != 0:
        problems.append("the replay ended with %d: %s" % (sim.returncode, sim.stderr))
        return problems, busy
    if sim.stderr and not busy:
        problems.append("the replay warned: " + sim.stderr)
    window_state = json.load(open(os.path.join(tmp, "w%d.json" % attempt)))
    replay_state = json.load(open(os.path.join(tmp, "r%d.json" % attempt)))
    # The replay is exact up to the first frame the program was busy across. A busy stretch
    # after the last byte and the last snapshot (the program's own end, slow in a sanitizer
    # build) moves only the frame the window ended in.
    busy_frames = [int(f) for f in re.findall(r"^# keyzone-busy (\d+)$", text, re.M)]
    lines = [l for l in text.splitlines() if l and not l.startswith("#")]
    late_busy = busy_frames and min(busy_frames) > max(int(lines[-1].split()[0]), max(SNAPSHOT_FRAMES))
    if late_busy:
        if replay_state["frame"] > window_state["frame"]:
            problems.append("the replay ended in frame %d, after the window's %d" % (replay_state["frame"], window_state["frame"]))
        window_state["frame"] = replay_state["frame"]
    elif busy:
        return ["busy across frame %d" % min(busy_frames)], True
    problems += compare_states(window_state, replay_state)
    for f in SNAPSHOT_FRAMES:
        differs = compare_pictures(os.path.join(tmp, "w%d-%d.png" % (attempt, f)), os.path.join(tmp, "r%d-%d.png" % (attempt, f)))
        if differs:
            problems.append("snapshot of frame %d: %s" % (f, differs))
    end = int(re.search(r"^# keyzone-end (\d+)$", text, re.M).group(1))
    if not late_busy and window_state["frame"] != end:
        problems.append("the window ended in frame %d, its recording says %d" % (window_state["frame"], end))
    return (problems or None), busy


def send_azerty_then_hold_q(sender):
    """Taps the letters of AZERTY, then presses Q and leaves it held; gives the time of Q."""
    t = sender.now() + 0.3
    plan = []
    for key in AZERTY:
        plan += tap(t, key, 0.08)
        t += 0.15
    plan.append((t, LETTER_Q, True))
    sender.send(plan)
    return t


def stopped_runs(args, tmp, session):
    """Runs ended from outside in the middle of a frame replay to the same final state: the
    replay stops in the frame the window stopped in, not at the next one's start."""
    problems = []
    for how in ("close", "sigterm"):
        for attempt in range(ATTEMPTS):
            run = Run(args, tmp, session)
            rec, state = os.path.join(tmp, "%s.keys" % how), os.path.join(tmp, "%s-window.json" % how)
            run.start(how, ["--record", rec, "--final-state", state])
            sender = KeySender(args.xtest_keys, session)
            t = send_azerty_then_hold_q(sender)
            sender.wait_until(t + 0.5)
            if how == "close":
                subprocess.run([args.close_window, run.window], env=session.env, check=True)
            else:
                run.app.send_signal(signal.SIGTERM)
            status = run.finish()
            sender.send([(sender.now(), LETTER_Q, False)])
            sender.close()
            if status != (0 if how == "close" else 143):
                problems.append("%s: keyzone ended with %s: %s" % (how, status, open(run.err.name).read()))
                break
            text = recorded(rec)
            replayed = os.path.join(tmp, "%s-replay.json" % how)
            sim = subprocess.run([args.sim, "--drive", run.drive, "--keys", rec, "--final-state", replayed],
                                 capture_output=True, text=True, timeout=120)
            if "# keyzone-busy" in text:
                continue  # exactness is not promised for such a run
            if sim.returncode != 124 or sim.stderr:
                problems.append("%s: the replay ended with %d: %s" % (how, sim.returncode, sim.stderr))
                break
            window_state, replay_state = json.load(open(state)), json.load(open(replayed))
            end = int(re.search(r"^# keyzone-end (\d+)$", text, re.M).group(1))
            if not (window_state["frame"] == replay_state["frame"] == end):
                problems.append("%s: the window stopped in frame %d, the replay in %d, the recording says %d" % (
                    how, window_state["frame"], replay_state["frame"], end))
            problems += ["%s: %s" % (how, p) for p in compare_states(window_state, replay_state)]
            break
        else:
            problems.append("%s: every attempt was busy across a frame start" % how)
    return problems


def killed_recording(args, tmp, session):
    """A run killed while Q is held: its recording replays up to its last line."""
    problems = []
    run = Run(args, tmp, session)
    rec, log = os.path.join(tmp, "killed.txt"), os.path.join(tmp, "killed.log")
    run.start("killed", ["--record", rec, "--key-log", log])
    sender = KeySender(args.xtest_keys, session)
    t = send_azerty_then_hold_q(sender)
    sender.wait_until(t + 1.0)
    run.app.send_signal(signal.SIGKILL)
    run.finish()
    sender.send([(sender.now(), LETTER_Q, False)])
    sender.close()
    text = recorded(rec)
    if not text.endswith("\n"):
        problems.append("the killed recording ends inside a line")
    if re.search(r"^# keyzone-end \d+$", text, re.M):
        problems.append("a killed run wrote its end line")
    sent = [int(b, 16) for line in open(log) for b in line.split()]
    taken = taken_bytes(text)
    # The bytes sent and not yet taken when the kill came are the only ones missing.
    if taken != sent[:len(taken)] or len(sent) - len(taken) > 2:
        problems.append("recorded %s, sent %s" % (taken, sent))
    last = int([l for l in text.splitlines() if l and not l.startswith("#")][-1].split()[0])
    state = os.path.join(tmp, "killed.json")
    sim = subprocess.run([args.sim, "--drive", run.drive, "--keys", rec, "--final-state", state],
                         capture_output=True, text=True, timeout=120)
    if sim.returncode != 124:
        problems.append("the killed recording's replay ended with %d: %s" % (sim.returncode, sim.stderr))
        return problems
    final = json.load(open(state))
    if final["frame"] != max(3000, last + 70):
        problems.append("the replay stopped in frame %d, its last line is of frame %d" % (final["frame"], last))
    # Q (scan index 30) was held at the kill: its last line's press shows it green.
    if final["dac"][30] != [0, 63, 0]:
        problems.append("Q is not green at the replay's end: %s" % final["dac"][30])
    return problems


def main():
    args = Args(sys.argv[1:])
    tmp = tempfile.mkdtemp(prefix="keyzone-record-")
    session = None
    try:
        session = XSession(tmp)
        failures = []
        for attempt in range(ATTEMPTS):
            result, busy = record_and_replay(args, tmp, session, attempt)
            if result is None:
                print("recorded and replayed alike (attempt %d)" % (attempt + 1))
                break
            if not busy:
                failures += result
                break
            # The window was busy across a frame start (the machine was loaded): exactness
            # is not promised for such a run, so it proves nothing either way.
            print("attempt %d: the program was busy across a frame start; again" % (attempt + 1))
        else:
            failures.append("every attempt was busy across a frame start")
        failures += stopped_runs(args, tmp, session)
        failures += killed_recording(args, tmp, session)
        for f in failures:
            print("FAIL: " + f)
        return 1 if failures else 0
    except Skip as e:
        print("SKIPPED: %s" % e)
        return 77
    finally:
        if session:
            session.close()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

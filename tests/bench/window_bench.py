#!/usr/bin/env python3
"""keyzone's window under Xvfb, measured from outside and through its --trace.

Each run starts a fresh Xvfb and, in it, first a bare SDL program of our own that shows a
320x200 picture at 70 Hz (tests/bench/bare_sdl.cpp), then keyzone; it lets the picture
settle, then measures:
  - CPU of keyzone and, separately, of the X server, as a percentage of one core, over an
    idle stretch and over a stretch of typing at a steady ten presses a second; the bare
    program's CPU idle beside them;
  - presents per second in both stretches, and the most presents in any one second;
  - latency from the moment the key event is sent to the X server (by an XTEST client of
    ours, tests/bench/xtest_keys.cpp) to the present of the first frame that shows it: a
    key's new colour in the DAC for keys that give no character (Shift, Ctrl) and for a
    letter; a letter's code and glyph on the character line; Shift's "Majuscule" value.
    p50 and p99, in ms and in frames;
  - presses whose colour never showed (a frame lost for good), which count as slower than
    any in the percentiles;
  - time from just before exec to the first presented frame, for keyzone and for the bare
    program in the same Xvfb, and their ratio;
  - peak resident memory of keyzone (VmHWM, sampled before it stops and at its end).
Every figure is printed as the median of the runs with their [min, max].

usage: window_bench.py BUILD_DIR [--runs N] [--idle-seconds S] [--presses N]
                       [--renderer NAME]...
--renderer runs a set of runs with SDL_RENDER_DRIVER=NAME, once for each; "default", the
only set without the option, leaves SDL_RENDER_DRIVER unset: keyzone's own choice.
Exit status: 0 when every run measured (missed goals are marked, not failed), 1 when a
run broke, 77 when Xvfb or xdotool is missing.
"""
import argparse
import math
import os
import random
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import x_session  # noqa: E402

FRAME_MS = 1000.0 / 70
# X keycodes of the evdev keymap that Xvfb starts with: left Shift, left Ctrl, and the keys
# that give A and Z on an AZERTY board (two letters, so that the character line changes).
SHIFT, CTRL, LETTER_A, LETTER_Z = 50, 37, 24, 25
NO_CHARACTER, CHARACTER = "no character (Shift, Ctrl)", "character (letter)"
CHAR_LINE, UPPER_LINE = "letter's character line", "Shift's Majuscule line"
# By the viewer's scan index of those keys.
CLASS_OF = {42: NO_CHARACTER, 29: NO_CHARACTER, 16: CHARACTER, 17: CHARACTER}
INDEX_OF_KEYCODE = {SHIFT: 42, CTRL: 29, LETTER_A: 16, LETTER_Z: 17}
HOLD_S = 0.05          # each key is held this long
SETTLE_S = 1.0         # after the window appears, before anything is measured


class RunBroke(Exception):
    pass


def cpu_ns(pid):
    """Run time of all the process's threads, in ns: the scheduler's own count, where the
    clock ticks of /proc/PID/stat (10 ms) would make a few tenths of a percent a guess."""
    total = 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                total += int(f.read().split()[0])
        except OSError:
            pass
    return total


def wake_ups(pid):
    """How often the main thread has gone to sleep and woken: once per wait that slept."""
    with open(f"/proc/{pid}/task/{pid}/status") as f:
        for line in f:
            if line.startswith("voluntary_ctxt_switches:"):
                return int(line.split()[1])
    return 0


def vm_hwm_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def start_xvfb(tmp):
    try:
        return x_session.start_xvfb(open(os.path.join(tmp, "xvfb.log"), "w"))
    except RuntimeError as e:
        raise RunBroke(str(e))


def find_window(env):
    out = subprocess.run(["xdotool", "search", "--sync", "--name", "^Keyzone: hold Escape to quit$"], env=env,
                         capture_output=True, text=True, timeout=10).stdout.split()
    if not out:
        raise RunBroke("no window named Keyzone appeared")
    subprocess.run(["xdotool", "windowfocus", "--sync", out[0]], env=env, timeout=10, check=True)


def read_trace(path):
    """keys: seq -> (ns, index or None, kind); presents: (ns, seqs, flags)."""
    keys, presents, renderer, peak = {}, [], "?", None
    with open(path) as f:
        for line in f:
            w = line.split()
            if not w:
                continue
            if w[0] == "key":
                keys[int(w[2])] = (int(w[1]), None if w[3] == "-" else int(w[3]), w[4])
            elif w[0] == "present":
                seqs = [int(x) for x in w[2:] if x.isdigit()]
                presents.append((int(w[1]), seqs, {x for x in w[2:] if not x.isdigit()}))
            elif w[0] == "renderer":
                renderer = " ".join(w[1:])
            elif w[0] == "peak-rss-kib":
                peak = int(w[1])
    return keys, presents, renderer, peak


def typing_plan(presses, seed):
    """Key, press time offset: Shift, A, Ctrl, Z..., ten a second on average, each gap drawn
    from 80-120 ms so that presses land at every phase of the 70 Hz frame. One key at a
    time: a character's own retrace wait must not count against the next key."""
    rng = random.Random(seed)
    cycle = [SHIFT, LETTER_A, CTRL, LETTER_Z]
    plan, t = [], 0.0
    for i in range(2 * presses):
        plan.append((cycle[i % 4], t))
        t += rng.uniform(0.08, 0.12)
    return plan, t


def type_keys(xtest, env, plan, length):
    """Sends the plan through the XTEST client; the moments each event went out, in order."""
    events = sorted([(t, k, "down") for k, t in plan] + [(t + HOLD_S, k, "up") for k, t in plan])
    text = "".join(f"{t:.6f} {k} {action}\n" for t, k, action in events)
    done = subprocess.run([xtest], input=text, env=env, capture_output=True, text=True, timeout=length + 30)
    if done.returncode != 0:
        raise RunBroke(f"xtest_keys failed: {done.stderr.strip()}")
    time.sleep(0.2)
    sent = []
    for line in done.stdout.splitlines():
        w = line.split()
        sent.append((int(w[1]), int(w[2]), w[3]))
    if len(sent) != len(events):
        raise RunBroke(f"xtest_keys sent {len(sent)} of {len(events)} events")
    return sent


def percentile(values, p):
    ordered = sorted(values)
    return ordered[max(0, math.ceil(p / 100 * len(ordered)) - 1)]


def most_in_a_second(times_ns):
    best, first = 0, 0
    for last, t in enumerate(times_ns):
        while t - times_ns[first] >= 1_000_000_000:
            first += 1
        best = max(best, last - first + 1)
    return best


def first_present_with(presents, flag, after_ns):
    for t, _, flags in presents:
        if t >= after_ns and flag in flags:
            return t
    return None


def figures_of(exec_ns, idle, typing, sent, keys, presents, peak_kib, bare):
    """The figures of one run. idle and typing are (start, end) pairs of samples
    (monotonic ns, keyzone's CPU ticks, the X server's); sent the key events as the XTEST
    client sent them; bare the bare SDL program's start-up (ms) and idle CPU (%)."""

    def cpu(span, which):
        a, b = span
        return 100.0 * (b[which] - a[which]) / (b[0] - a[0])

    def per_s(span, which):
        a, b = span
        return (b[which] - a[which]) / ((b[0] - a[0]) / 1e9)

    def presents_per_s(span):
        a, b = span
        return sum(1 for t, _, _ in presents if a[0] <= t < b[0]) / ((b[0] - a[0]) / 1e9)

    shown_at = {seq: t for t, seqs, _ in presents for seq in seqs}
    # The window's key events of the typing stretch, in order, one for each event sent.
    typed = [(seq, k) for seq, k in sorted(keys.items()) if k[0] >= typing[0][0]]
    if len(typed) != len(sent):
        raise RunBroke(f"{len(sent)} key events sent, {len(typed)} reached the window")
    latency = {NO_CHARACTER: [], CHARACTER: [], CHAR_LINE: [], UPPER_LINE: []}
    unshown = {cls: 0 for cls in latency}

    def add(cls, shown_ns, sent_ns):
        if shown_ns is None:
            unshown[cls] += 1
        else:
            latency[cls].append((shown_ns - sent_ns) / 1e6)

    for (seq, (t, index, kind)), (sent_ns, keycode, action) in zip(typed, sent):
        if index != INDEX_OF_KEYCODE.get(keycode) or kind != action:
            raise RunBroke(f"key event {seq} ({index} {kind}) is not the one sent ({keycode} {action})")
        if kind != "down":
            continue
        add(CLASS_OF[index], shown_at.get(seq), sent_ns)
        if CLASS_OF[index] == CHARACTER:
            add(CHAR_LINE, first_present_with(presents, "char-line", sent_ns), sent_ns)
        if index == 42:
            add(UPPER_LINE, first_present_with(presents, "upper-line", sent_ns), sent_ns)
    keyzone_start = (presents[0][0] - exec_ns) / 1e6
    figures = {
        "start-up: exec to first present (ms)": keyzone_start,
        "start-up: bare SDL program (ms)": bare[0],
        "start-up: keyzone / bare SDL program": keyzone_start / bare[0],
        "CPU idle, keyzone (% of a core)": cpu(idle, 1),
        "CPU idle, X server (% of a core)": cpu(idle, 2),
        "CPU idle, bare SDL program at 70 Hz (% of a core)": bare[1],
        "wake-ups per second idle, keyzone": per_s(idle, 3),
        "CPU typing, keyzone (% of a core)": cpu(typing, 1),
        "CPU typing, X server (% of a core)": cpu(typing, 2),
        "presents per second, idle": presents_per_s(idle),
        "presents per second, typing": presents_per_s(typing),
        "most presents in any one second": most_in_a_second([t for t, _, _ in presents if t >= idle[0][0]]),
        "peak resident memory (MiB)": peak_kib / 1024,
    }
    for cls, values in latency.items():
        if not values:
            raise RunBroke(f"{cls}: no press was shown")
        # A press whose colour never showed counts as slower than any that did.
        values = values + [math.inf] * unshown[cls]
        figures[f"presses never shown, {cls}"] = unshown[cls]
        for p in (50, 99):
            ms = percentile(values, p)
            figures[f"latency {cls} p{p} (ms)"] = ms
            figures[f"latency {cls} p{p} (frames)"] = ms / FRAME_MS
    return figures


def sample(app, xvfb):
    return time.monotonic_ns(), cpu_ns(app.pid), cpu_ns(xvfb.pid), wake_ups(app.pid)


def bare_program(bare, env, tmp, idle_s):
    """The bare SDL program's start-up (ms, exec to its first present) and idle CPU (%)."""
    trace = os.path.join(tmp, "bare.trace")
    exec_ns = time.monotonic_ns()
    program = subprocess.Popen([bare, trace], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 10
        while not os.path.exists(trace) and time.monotonic() < deadline:
            time.sleep(0.01)
        time.sleep(SETTLE_S)
        a = time.monotonic_ns(), cpu_ns(program.pid)
        time.sleep(min(idle_s, 5))
        b = time.monotonic_ns(), cpu_ns(program.pid)
        with open(trace) as f:
            first = int(f.read().split()[1])
        return (first - exec_ns) / 1e6, 100.0 * (b[1] - a[1]) / (b[0] - a[0])
    finally:
        program.send_signal(signal.SIGTERM)
        program.wait(timeout=10)


def one_run(keyzone, build, renderer, idle_s, presses, seed):
    tmp = tempfile.mkdtemp(prefix="keyzone-bench-")
    xvfb = app = None
    broke = True
    try:
        xvfb, display = start_xvfb(tmp)
        env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11")
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("SDL_RENDER_DRIVER", None)
        if renderer:
            env["SDL_RENDER_DRIVER"] = renderer
        bare = bare_program(os.path.join(build, "tests", "bench", "bare_sdl"), env, tmp, idle_s)
        trace = os.path.join(tmp, "trace")
        with open(os.path.join(tmp, "stderr"), "w") as err:
            exec_ns = time.monotonic_ns()
            app = subprocess.Popen([keyzone, "--trace", trace], cwd=build, env=env,
                                   stdout=subprocess.DEVNULL, stderr=err)
        find_window(env)
        time.sleep(SETTLE_S)

        idle = [sample(app, xvfb)]
        time.sleep(idle_s)
        idle.append(sample(app, xvfb))
        plan, length = typing_plan(presses, seed)
        typing = [sample(app, xvfb)]
        sent = type_keys(os.path.join(build, "tests", "bench", "xtest_keys"), env, plan, length)
        typing.append(sample(app, xvfb))
        sampled_peak = vm_hwm_kib(app.pid)

        app.send_signal(signal.SIGINT)
        status = app.wait(timeout=10)
        if status != 130:
            raise RunBroke(f"keyzone ended with {status}: {open(os.path.join(tmp, 'stderr')).read()}")
        keys, presents, renderer_line, peak = read_trace(trace)
        if not presents:
            raise RunBroke("the trace holds no present")
        figures = figures_of(exec_ns, idle, typing, sent, keys, presents, max(peak or 0, sampled_peak), bare)
        broke = False
        return figures, renderer_line
    finally:
        for p in (app, xvfb):
            if p and p.poll() is None:
                p.kill()
                p.wait()
        if broke:
            print(f"window bench: the broken run's files are kept in {tmp}")
        else:
            shutil.rmtree(tmp, ignore_errors=True)


GOALS = {
    "start-up: exec to first present (ms)": 200,
    "start-up: keyzone / bare SDL program": 1.1,
    # Idle, the window sleeps 14 frames at a time; it took 0.60 % waking once a frame.
    "CPU idle, keyzone (% of a core)": 0.3,
    "wake-ups per second idle, keyzone": 70 / 4,
    "CPU idle, X server (% of a core)": 1,
    "presents per second, idle": 70,
    "presents per second, typing": 70,
    "most presents in any one second": 70,
    "peak resident memory (MiB)": 25,
    f"presses never shown, {NO_CHARACTER}": 0,
    f"presses never shown, {CHARACTER}": 0,
    # Within 1 ms of the latencies of a wake per frame: 22.7 and 29.6 ms without a
    # character, 37.2 and 43.9 ms for a letter (p50, p99).
    f"latency {NO_CHARACTER} p50 (ms)": 22.7 + 1,
    f"latency {NO_CHARACTER} p99 (ms)": 29.6 + 1,
    f"latency {CHARACTER} p50 (ms)": 37.2 + 1,
    f"latency {CHARACTER} p99 (ms)": 43.9 + 1,
    f"presses never shown, {CHAR_LINE}": 0,
    f"presses never shown, {UPPER_LINE}": 0,
}


# Figures that other work on the machine moves from run to run are judged by their median;
# the rest (latencies, frames lost, memory) by every run.
BY_MEDIAN = {"start-up: exec to first present (ms)", "start-up: keyzone / bare SDL program",
             "CPU idle, keyzone (% of a core)", "CPU idle, X server (% of a core)"}


def report(title, runs):
    print(f"\n{title}: {len(runs)} runs; median [min, max]; a goal is met when every run meets it, "
          f"or the median for start-up and CPU (marked *)")
    missed = 0
    for name in runs[0]:
        values = [r[name] for r in runs]
        line = f"  {name:<58} {statistics.median(values):8.2f}  [{min(values):.2f}, {max(values):.2f}]"
        if name in GOALS:
            median_only = name in BY_MEDIAN
            ok = statistics.median(values) <= GOALS[name] and (median_only or max(values) <= GOALS[name])
            line += f"   goal <= {GOALS[name]:.1f}{'*' if median_only else ''}: {'met' if ok else 'MISSED'}"
            missed += not ok
        print(line)
    return missed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--idle-seconds", type=float, default=10)
    parser.add_argument("--presses", type=int, default=200, help="presses of each class per run")
    parser.add_argument("--renderer", action="append", default=[])
    args = parser.parse_args()
    renderers = args.renderer or ["default"]
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            print(f"window bench skipped: {tool} is not installed")
            return 77
    build = os.path.abspath(args.build)
    keyzone = os.path.join(build, "keyzone")
    for program in (keyzone, os.path.join(build, "tests", "bench", "xtest_keys"),
                    os.path.join(build, "tests", "bench", "bare_sdl")):
        if not os.access(program, os.X_OK):
            print(f"window bench: {program} is not built")
            return 1
    # Each run is bounded: start, idle, typing at ten presses a second, and a margin.
    budget = int(SETTLE_S + args.idle_seconds + args.presses * 2 * 0.12 + 60)

    def on_alarm(signum, frame):
        raise RunBroke(f"run took more than {budget} s")

    signal.signal(signal.SIGALRM, on_alarm)
    # Other work on the machine delays the window's wake-ups; a late one can miss the 1 ms
    # retrace and cost a frame, which shows first in the p99 latencies.
    print(f"machine: {os.cpu_count()} cores, load average {os.getloadavg()[0]:.1f} at the start")
    for name in renderers:
        renderer = None if name == "default" else name
        runs, renderer_line = [], "?"
        for i in range(args.runs):
            signal.alarm(budget)
            try:
                figures, renderer_line = one_run(keyzone, build, renderer, args.idle_seconds, args.presses, seed=i)
            except (RunBroke, subprocess.SubprocessError, OSError) as e:
                print(f"window bench: run {i + 1} broke: {e}")
                return 1
            finally:
                signal.alarm(0)
            runs.append(figures)
        how = f"SDL_RENDER_DRIVER={renderer}" if renderer else "SDL_RENDER_DRIVER unset"
        report(f"keyzone window under Xvfb, {how} ({renderer_line})", runs)
    print(f"machine: load average {os.getloadavg()[0]:.1f} at the end")
    return 0


if __name__ == "__main__":
    sys.exit(main())

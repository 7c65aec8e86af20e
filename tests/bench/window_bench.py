#!/usr/bin/env python3
"""keyzone's window under Xvfb, measured from outside and through its --trace.

Each run starts a fresh Xvfb and keyzone, lets the picture settle, then measures:
  - CPU of keyzone and, separately, of the X server, as a percentage of one core, over an
    idle stretch and over a stretch of typing at a steady ten presses a second;
  - presents per second in both stretches, and the most presents in any one second;
  - latency from a key event reaching the window to the present of the first frame whose
    DAC shows the key's new colour, for presses of keys that give no character (Shift,
    Ctrl) and of a key that gives one (a letter), p50 and p99, in ms and in frames;
  - presses whose colour never showed (a frame lost for good), which count as slower than
    any in the percentiles;
  - time from just before exec to the first presented frame;
  - peak resident memory of keyzone (the larger of VmHWM before it stops and its own
    figure at the end).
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
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

FRAME_MS = 1000.0 / 70
CLK_TCK = os.sysconf("SC_CLK_TCK")
# X keycodes of the evdev keymap that Xvfb starts with: left Shift, left Ctrl, and the keys
# that give A and Z on an AZERTY board (two letters, so that the character line changes).
SHIFT, CTRL, LETTER_A, LETTER_Z = 50, 37, 24, 25
NO_CHARACTER, CHARACTER = "no character (Shift, Ctrl)", "character (letter)"
# By the viewer's scan index of those keys.
CLASS_OF = {42: NO_CHARACTER, 29: NO_CHARACTER, 16: CHARACTER, 17: CHARACTER}
HOLD_S = 0.05          # each key is held this long
SETTLE_S = 1.0         # after the window appears, before anything is measured


class RunBroke(Exception):
    pass


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def vm_hwm_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def start_xvfb(tmp):
    read_fd, write_fd = os.pipe()
    log = open(os.path.join(tmp, "xvfb.log"), "w")
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-nolisten", "tcp", "-noreset", "-screen", "0", "1024x768x24"],
        pass_fds=(write_fd,), stdout=log, stderr=log)
    os.close(write_fd)
    display = b""
    deadline = time.monotonic() + 10
    while not display.endswith(b"\n") and time.monotonic() < deadline:
        ready, _, _ = select.select([read_fd], [], [], 0.1)
        if ready:
            chunk = os.read(read_fd, 16)
            if not chunk:
                break
            display += chunk
    os.close(read_fd)
    if not display.strip():
        xvfb.kill()
        raise RunBroke("Xvfb did not start")
    return xvfb, ":" + display.decode().strip()


def find_window(env):
    out = subprocess.run(["xdotool", "search", "--sync", "--name", "^Keyzone$"], env=env,
                         capture_output=True, text=True, timeout=10).stdout.split()
    if not out:
        raise RunBroke("no window named Keyzone appeared")
    subprocess.run(["xdotool", "windowfocus", "--sync", out[0]], env=env, timeout=10, check=True)


def read_trace(path):
    keys, presents, renderer, peak = {}, [], "?", None
    with open(path) as f:
        for line in f:
            w = line.split()
            if not w:
                continue
            if w[0] == "key" and w[3] != "-":
                keys[int(w[2])] = (int(w[1]), int(w[3]), w[4])
            elif w[0] == "present":
                presents.append((int(w[1]), [int(s) for s in w[2:]]))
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


def type_keys(env, plan, length):
    xdotool = subprocess.Popen(["xdotool", "-"], stdin=subprocess.PIPE, text=True, env=env)
    events = sorted([(t, f"keydown {k}") for k, t in plan] + [(t + HOLD_S, f"keyup {k}") for k, t in plan])
    start = time.monotonic()
    try:
        for t, command in events:
            delay = start + t - time.monotonic()
            if delay > 0:
                time.sleep(delay)
            xdotool.stdin.write(command + "\n")
            xdotool.stdin.flush()
        time.sleep(max(0.0, start + length + 0.2 - time.monotonic()))
    finally:
        xdotool.stdin.close()
        xdotool.wait(timeout=5)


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


def figures_of(exec_ns, idle, typing, keys, presents, peak_kib):
    """The figures of one run. idle and typing are (start, end) pairs of samples
    (monotonic ns, keyzone's CPU ticks, the X server's)."""

    def cpu(span, which):
        a, b = span
        return 100.0 * (b[which] - a[which]) / CLK_TCK / ((b[0] - a[0]) / 1e9)

    def presents_per_s(span):
        a, b = span
        return sum(1 for t, _ in presents if a[0] <= t < b[0]) / ((b[0] - a[0]) / 1e9)

    shown_at = {seq: t for t, seqs in presents for seq in seqs}
    latency = {NO_CHARACTER: [], CHARACTER: []}
    unshown = {NO_CHARACTER: 0, CHARACTER: 0}
    for seq, (t, index, kind) in keys.items():
        if kind != "down" or index not in CLASS_OF or t < typing[0][0]:
            continue
        if seq in shown_at:
            latency[CLASS_OF[index]].append((shown_at[seq] - t) / 1e6)
        else:
            unshown[CLASS_OF[index]] += 1
    figures = {
        "start-up: exec to first present (ms)": (presents[0][0] - exec_ns) / 1e6,
        "CPU idle, keyzone (% of a core)": cpu(idle, 1),
        "CPU idle, X server (% of a core)": cpu(idle, 2),
        "CPU typing, keyzone (% of a core)": cpu(typing, 1),
        "CPU typing, X server (% of a core)": cpu(typing, 2),
        "presents per second, idle": presents_per_s(idle),
        "presents per second, typing": presents_per_s(typing),
        "most presents in any one second": most_in_a_second([t for t, _ in presents if t >= idle[0][0]]),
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
    return time.monotonic_ns(), cpu_ticks(app.pid), cpu_ticks(xvfb.pid)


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
        type_keys(env, plan, length)
        typing.append(sample(app, xvfb))
        sampled_peak = vm_hwm_kib(app.pid)

        app.send_signal(signal.SIGINT)
        status = app.wait(timeout=10)
        if status != 130:
            raise RunBroke(f"keyzone ended with {status}: {open(os.path.join(tmp, 'stderr')).read()}")
        keys, presents, renderer_line, peak = read_trace(trace)
        if not presents:
            raise RunBroke("the trace holds no present")
        figures = figures_of(exec_ns, idle, typing, keys, presents, max(peak or 0, sampled_peak))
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
    "CPU idle, keyzone (% of a core)": 2,
    "CPU idle, X server (% of a core)": 2,
    "presents per second, idle": 70,
    "presents per second, typing": 70,
    "most presents in any one second": 70,
    "peak resident memory (MiB)": 25,
    f"presses never shown, {NO_CHARACTER}": 0,
    f"presses never shown, {CHARACTER}": 0,
    f"latency {NO_CHARACTER} p99 (ms)": 2 * FRAME_MS + 3,
    f"latency {CHARACTER} p99 (ms)": 3 * FRAME_MS + 3,
}


def report(title, runs):
    print(f"\n{title}: {len(runs)} runs; median [min, max]; a goal is met when every run meets it")
    missed = 0
    for name in runs[0]:
        values = [r[name] for r in runs]
        line = f"  {name:<58} {statistics.median(values):8.2f}  [{min(values):.2f}, {max(values):.2f}]"
        if name in GOALS:
            ok = statistics.median(values) <= GOALS[name] and max(values) <= GOALS[name]
            line += f"   goal <= {GOALS[name]:.1f}: {'met' if ok else 'MISSED'}"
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
    if not os.access(keyzone, os.X_OK):
        print(f"window bench: no keyzone in {build}")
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

#!/usr/bin/env python3
"""A soak of the viewer: SECONDS of virtual time typed at about 1000 key bytes a second.

Usage: run_soak.py BUILD_DIR SECONDS [--seed N] [--judge-memory] [--max-growth-kib K]

1. make_soak_script.py writes the key script and the list of the characters it types.
2. soak_check runs it through keyzone-sim's runner with the whole program and a witness
   inside: every key byte checked against the driver model, every character shown
   compared in order with the list, the resident memory sampled every six virtual seconds.
3. keyzone-sim itself runs the same script, its resident memory read every 10 ms from
   outside once it has read the whole script, and its final state is checked: still the viewer, stopped by
   --frames, the driver on vector 9.

Prints the figures; fails when a check fails, and with --judge-memory (the benchmark's
long soak, on a build without sanitizers, which keep freed memory aside on purpose) also
when the resident memory of a run grows by more than K KiB (1024 by default) between its
start and its end.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import time

FRAMES_PER_SECOND = 70
TAIL_FRAMES = 2 * FRAMES_PER_SECOND  # quiet at the end, so the last characters are shown


def resident_kib(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def bytes_read(pid):
    try:
        with open("/proc/%d/io" % pid) as f:
            for line in f:
                if line.startswith("rchar:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def run_sampled(command, cwd, script_bytes):
    """Runs command; returns its status, wall seconds and resident KiB sampled every 10 ms
    once it has read the whole key script (its read count from /proc past the script's
    size): what it holds from then on is the run's, not the script's."""
    start = time.monotonic()
    process = subprocess.Popen(command, cwd=cwd, stdout=subprocess.DEVNULL)
    samples = []
    while process.poll() is None:
        kib, read = resident_kib(process.pid), bytes_read(process.pid)
        if kib and read is not None and read >= script_bytes:
            samples.append(kib)
        time.sleep(0.01)
    return process.returncode, time.monotonic() - start, samples


def growth(samples):
    """Growth from the first sample after the script was read to the largest after it."""
    if len(samples) < 2:
        return 0
    return max(samples) - samples[0]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("seconds", type=float)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--judge-memory", action="store_true")
    parser.add_argument("--max-growth-kib", type=int, default=1024)
    args = parser.parse_args()

    build = os.path.abspath(args.build)
    here = os.path.dirname(os.path.abspath(__file__))
    ok = True
    with tempfile.TemporaryDirectory(prefix="keyzone-soak-") as work:
        script = os.path.join(work, "keys.txt")
        expected = os.path.join(work, "expected.txt")
        subprocess.run([sys.executable, os.path.join(here, "make_soak_script.py"), str(args.seconds), script,
                        expected, "--seed", str(args.seed)], check=True, stdout=subprocess.DEVNULL)
        frames = int(args.seconds * FRAMES_PER_SECOND) + TAIL_FRAMES
        with open(expected) as f:
            typed = sum(1 for _ in f)
        sim_options = ["--keys", script, "--frames", str(frames)]

        # The program looks for its picture in the current directory: the build's own.
        start = time.monotonic()
        checked = subprocess.run([os.path.join(build, "tests", "soak", "soak_check"), expected] + sim_options,
                                 cwd=build, capture_output=True, text=True)
        check_seconds = time.monotonic() - start
        sys.stderr.write(checked.stderr)
        figures = checked.stdout.strip()
        print("soak %g s: %d characters typed; witness run in %.1f s: %s" % (args.seconds, typed, check_seconds, figures))
        if checked.returncode != 0:
            print("soak: the witness run failed with status %d" % checked.returncode)
            ok = False
        judged = args.judge_memory
        resident = re.search(r"first (\d+) lowest (\d+) highest (\d+) last (\d+)", figures)
        if not resident:
            print("soak: the witness run gave no memory figures")
            ok = False
        elif judged and int(resident.group(3)) - int(resident.group(1)) > args.max_growth_kib:
            print("soak: the witness run grew from %s to %s KiB" % (resident.group(1), resident.group(3)))
            ok = False

        state_file = os.path.join(work, "final.json")
        status, seconds, samples = run_sampled(
            [os.path.join(build, "keyzone-sim")] + sim_options + ["--final-state", state_file], build,
            os.path.getsize(script))
        grew = growth(samples)
        print("keyzone-sim: status %d in %.1f s, resident %s to %s KiB (peak %s), growth after loading %d KiB"
              % (status, seconds, samples[0] if samples else "?", samples[-1] if samples else "?",
                 max(samples) if samples else "?", grew))
        if status != 124:
            print("keyzone-sim: expected the stop by --frames (124)")
            ok = False
        if judged and grew > args.max_growth_kib:
            print("keyzone-sim: resident memory grew by %d KiB" % grew)
            ok = False
        try:
            with open(state_file) as f:
                state = json.load(f)
            if state["end"] != "stopped" or state["mode"] != 19 or state["vector9_bios"] or state["frame"] != frames:
                print("keyzone-sim: final state is not the viewer still running: %s" % {
                    k: state[k] for k in ("end", "mode", "vector9_bios", "frame")})
                ok = False
        except (OSError, ValueError, KeyError) as e:
            print("keyzone-sim: no usable final state: %s" % e)
            ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())

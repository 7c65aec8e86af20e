"""keyzone-sim as the DOSBox tests ask it: the same picture on drive C:, the machine profile
read from DOSBox with its ROM font, a key script of the bytes the keys send, and the
screens at chosen frames."""
import json
import os
import subprocess

import pc_keys

# In keyzone-sim's frames (70 a second). The bytes of a frame go out right after its
# present, so a snapshot of the frame a key's break is sent in still shows the key held.
START_FRAME = 20     # the start-up screen: drawn before the program's first wait
GROUP_FRAMES = 30    # from one group of keys to the next, the breaks half way
STEP_FRAMES = 40     # left after a step's last group for the screen to settle


class Timeline:
    """Steps of key groups laid out in frames: the script's lines and, for each step, the
    frame whose snapshot shows its screen (and, for a held step, the frame that shows it
    held)."""

    def __init__(self):
        self.lines, self.frame = [], START_FRAME

    def step(self, groups, held):
        """groups: lists of key names, each pressed in order and let go in reverse;
        held: a snapshot of the last group while it is held. (held frame, after frame)"""
        held_frame = None
        for i, group in enumerate(groups):
            self.frame += 1
            makes = [b for name in group for b in pc_keys.make_bytes(name)]
            self.lines.append((self.frame, makes))
            breaks = [b for name in reversed(group) for b in pc_keys.break_bytes(name)]
            release = self.frame + GROUP_FRAMES // 2
            if i == len(groups) - 1 and held:
                held_frame = release
            if breaks:
                self.lines.append((release, breaks))
            self.frame += GROUP_FRAMES
        self.frame += STEP_FRAMES
        return held_frame, self.frame

    def script(self):
        return "".join("%d %s\n" % (frame, " ".join("%02X" % b for b in data)) for frame, data in self.lines)


class SimRun:
    """One run of keyzone-sim: status, stdout, stderr, the final state and snapshot paths."""

    def __init__(self, sim, folder, picture, profile, timeline, snapshot_frames, stop_frame):
        drive = os.path.join(folder, "c")
        os.makedirs(drive, exist_ok=True)
        if isinstance(picture, str):
            os.makedirs(os.path.join(drive, "Keyzone.pcx"))
        elif picture is not None:
            with open(os.path.join(drive, "Keyzone.pcx"), "wb") as f:
                f.write(picture)
        keys = os.path.join(folder, "keys.txt")
        with open(keys, "w") as f:
            f.write(timeline.script() if timeline else "")
        self.snapshots = {}
        args = [sim, "--drive", drive, "--keys", keys, "--frames", str(stop_frame),
                "--final-state", os.path.join(folder, "final.json"), "--machine", profile]
        for frame in sorted(set(snapshot_frames)):
            self.snapshots[frame] = os.path.join(folder, "frame-%d.png" % frame)
            args += ["--snapshot", "%d:%s" % (frame, self.snapshots[frame])]
        done = subprocess.run(args, capture_output=True, timeout=120)
        self.status, self.stdout, self.stderr = done.returncode, done.stdout, done.stderr.decode(errors="replace")
        if self.status in (125, 126, 127):
            raise RuntimeError("keyzone-sim %s: status %d: %s" % (" ".join(args[1:]), self.status, self.stderr.strip()))
        with open(os.path.join(folder, "final.json")) as f:
            self.final = json.load(f)

"""DOSBox driven from outside: an Xvfb of the tests' own, one DOSBox at a time in it with a
config of ours, drive C: a scratch folder, a batch file that runs the programs and writes
their exit codes into files, keys sent by X keycode with xdotool, and the window grabbed
with xwd. Every wait has a deadline; close() ends what was started."""
import os
import signal
import subprocess
import sys
import time

from screens import Grab

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import x_session  # noqa: E402

GRAB_GAP_S = 0.1          # two grabs this far apart must agree before a screen counts
LONGEST_HOLD_S = 0.3      # DOSBox repeats a key held for 500 ms; none is held this long
# The keyboard routine of the program takes a few hundred instructions; DOSBox hands over
# the next key byte 0.3 ms after port 60h was read, 9000 cycles at this speed, so the
# routine is done long before, and a burst is taken byte after byte without nesting.
CYCLES = 30000


class HarnessError(Exception):
    """Something on the test's own side did not work (a tool missing, a timeout)."""


def start_xvfb(log):
    """A private Xvfb on a free display number: (process, ":N"). Autorepeat starts only
    after 10 s, so a loaded machine cannot turn a short hold into repeats."""
    try:
        return x_session.start_xvfb(log, ("-ardelay", "10000"), "800x600x24")
    except RuntimeError as e:
        raise HarnessError(str(e)) from e


def errorlevel_ladder(file_name):
    """Batch lines that write the exit code of the last program (0 to 255) into a file. IF
    ERRORLEVEL N holds for every code from N up, so the ladder goes down from 255. DOSBox
    opens a line's redirection before it weighs the line's IF, so only the lines that run
    may name the file: the IFs jump, and each label writes its own code."""
    tag = "EL_" + file_name.replace(".", "_")
    lines = ["IF ERRORLEVEL %d GOTO %s_%d" % (n, tag, n) for n in range(255, 0, -1)]
    lines += ["GOTO %s_0" % tag]
    for n in range(256):
        lines += [":%s_%d" % (tag, n), "ECHO %d >%s" % (n, file_name), "GOTO %s_END" % tag]
    return lines + [":%s_END" % tag]


CONFIG = """[sdl]
fullscreen=false
output=surface
windowresolution=original
usescancodes=true
autolock=false
waitonerror=false
[dosbox]
machine={machine}
memsize=16
captures={scratch}/captures
[render]
frameskip=0
aspect=false
scaler=none
[cpu]
core=normal
cputype=auto
cycles=fixed {cycles}
[mixer]
nosound=true
[sblaster]
sbtype=none
[gus]
gus=false
[speaker]
pcspeaker=false
tandy=off
disney=false
[midi]
mpu401=none
[joystick]
joysticktype=none
[serial]
serial1=disabled
serial2=disabled
[dos]
xms=true
ems=true
umb=true
keyboardlayout=none
[ipx]
ipx=false
[autoexec]
MOUNT C "{drive}"
C:
CALL RUN.BAT
EXIT
"""


class XServer:
    def __init__(self, scratch):
        self.log = open(os.path.join(scratch, "xvfb.log"), "w")
        self.server, self.display = start_xvfb(self.log)
        self.env = dict(os.environ, DISPLAY=self.display)

    def close(self):
        if self.server.poll() is None:
            self.server.kill()
            self.server.wait()
        self.log.close()


class DosBox:
    """One DOSBox run in an X server of its own: drive C: is `drive` (files put there
    beforehand), RUN.BAT holds batch_lines. A server of its own, because the server keeps
    the lock states that a run's keys toggle, and DOSBox copies them into the BIOS flags
    when it starts."""

    def __init__(self, scratch, drive, machine, batch_lines):
        self.drive = drive
        self.x = XServer(scratch)
        try:
            self.start(scratch, machine, batch_lines)
        except BaseException:
            self.x.close()
            raise

    def start(self, scratch, machine, batch_lines):
        xserver, drive = self.x, self.drive
        home = os.path.join(scratch, "home")  # DOSBox writes its own settings under $HOME
        os.makedirs(home, exist_ok=True)
        os.makedirs(os.path.join(scratch, "captures"), exist_ok=True)
        if any(c in drive for c in '"\r\n'):
            raise HarnessError("drive folder %r cannot be mounted" % drive)
        with open(os.path.join(drive, "RUN.BAT"), "w", newline="\r\n") as f:
            f.write("\n".join(["@ECHO OFF"] + batch_lines) + "\n")
        config = os.path.join(scratch, "dosbox.conf")
        with open(config, "w") as f:
            f.write(CONFIG.format(machine=machine, cycles=CYCLES, drive=drive, scratch=scratch))
        self.log = open(os.path.join(scratch, "dosbox.log"), "w")
        env = dict(xserver.env, HOME=home, SDL_AUDIODRIVER="dummy")
        self.process = subprocess.Popen(["dosbox", "-conf", config], env=env, stdout=self.log,
                                        stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                        start_new_session=True)
        self.window = None

    def tool(self, args, timeout=10):
        try:
            done = subprocess.run(args, env=self.x.env, capture_output=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            raise HarnessError("%s did not answer within %d s" % (args[0], timeout))
        return done

    def find_window(self, timeout=30):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise HarnessError("DOSBox ended with status %d before its window came" % self.process.returncode)
            done = self.tool(["xdotool", "search", "--name", "^DOSBox"])
            ids = done.stdout.split()
            if ids:
                self.window = ids[0].decode()
                return self.window
            time.sleep(0.1)
        raise HarnessError("no DOSBox window within %d s" % timeout)

    def title(self):
        return self.tool(["xdotool", "getwindowname", self.window]).stdout.decode(errors="replace").strip()

    def grab(self):
        done = self.tool(["xwd", "-id", self.window, "-silent"])
        if done.returncode != 0:
            raise HarnessError("xwd failed: %s" % done.stderr.decode(errors="replace").strip())
        return Grab(done.stdout)

    def steady_grab(self, size=(320, 200), timeout=20, unlike=None):
        """The window once two grabs GRAB_GAP_S apart agree and it has this size (and, when
        unlike is given, differs from it): (grab, None), or (last grab, why not)."""
        deadline = time.monotonic() + timeout
        last, previous = None, None
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                return last, "DOSBox ended (status %d) while the screen was awaited" % self.process.returncode
            last = self.grab()
            if last.same_as(previous) and (last.width, last.height) == size and not last.same_as(unlike):
                return last, None
            previous = last
            time.sleep(GRAB_GAP_S)
        if last is None:
            return None, "no grab"
        why = "the window stayed %dx%d" % (last.width, last.height) if (last.width, last.height) != size else \
            "the screen did not change" if last.same_as(unlike) else "the screen did not settle"
        return last, "%s within %d s" % (why, timeout)

    def focus(self):
        self.tool(["xdotool", "windowfocus", "--sync", self.window])

    def keys(self, chain):
        """One xdotool run of a chain of its commands (keydown/keyup/sleep), so that the
        events keep their order and no process start stretches a hold."""
        done = self.tool(["xdotool"] + chain)
        if done.returncode != 0:
            raise HarnessError("xdotool %s: %s" % (" ".join(chain), done.stderr.decode(errors="replace").strip()))

    def start_keys(self, chain):
        """The same, not waited for: a hold timed by xdotool's own sleep, screens grabbed
        meanwhile."""
        return subprocess.Popen(["xdotool"] + chain, env=self.x.env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)

    def path(self, name):
        """The host file DOS names so (DOSBox writes names in upper case; any case is taken)."""
        for entry in os.listdir(self.drive):
            if entry.upper() == name.upper():
                return os.path.join(self.drive, entry)
        return None

    def wait_file(self, name, timeout=20):
        """The bytes of a file the batch writes, once its line is whole (a CR LF ends it)."""
        deadline = time.monotonic() + timeout
        while True:
            ended = self.process.poll() is not None
            p = self.path(name)
            if p:
                data = open(p, "rb").read()
                if data.endswith(b"\r\n"):
                    return data
            if ended or time.monotonic() >= deadline:
                return None
            time.sleep(0.05)

    def read_code(self, name, timeout=20):
        data = self.wait_file(name, timeout)
        return None if data is None else int(data.decode("ascii").strip())

    def finish(self, timeout=20):
        """Waits for DOSBox to end by the batch's EXIT; False when it had to be killed."""
        try:
            self.process.wait(timeout=timeout)
            return True
        except subprocess.TimeoutExpired:
            self.close()
            return False

    def close(self):
        if self.process.poll() is None:
            try:
                os.killpg(self.process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.process.wait()
        self.log.close()
        self.x.close()

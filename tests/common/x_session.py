"""An X server of a test's own (Xvfb), keyzone's window found in it, and real key events
sent through the server's XTEST extension by tests/bench/xtest_keys, one plan line at a
time: "SECONDS KEYCODE down|up", SECONDS from the client's start. Keycodes are the X
server's evdev ones: the Linux key code plus 8, which for keys sent without a prefix is
their set-1 make code plus 8."""
import os
import select
import shutil
import subprocess
import time


class Skip(Exception):
    """The machine lacks what the test needs; the test exits with 77."""


def start_xvfb(log, options=(), screen="1024x768x24"):
    """A private Xvfb that picks a free display number, with the server options given;
    (its process, ":N")."""
    read_fd, write_fd = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-nolisten", "tcp", "-noreset", *options, "-screen", "0", screen],
        pass_fds=(write_fd,), stdout=log, stderr=log)
    os.close(write_fd)
    display = b""
    deadline = time.monotonic() + 20
    while not display.endswith(b"\n") and time.monotonic() < deadline:
        ready, _, _ = select.select([read_fd], [], [], 0.1)
        if ready:
            chunk = os.read(read_fd, 16)
            if not chunk:
                break
            display += chunk
    os.close(read_fd)
    if not display.strip():
        server.kill()
        server.wait()
        raise RuntimeError("Xvfb did not start")
    return server, ":" + display.decode().strip()


class XSession:
    def __init__(self, tmp):
        for tool in ("Xvfb", "xdotool"):
            if not shutil.which(tool):
                raise Skip(tool + " is not installed")
        self.log = open(os.path.join(tmp, "xvfb.log"), "w")
        self.server, display = start_xvfb(self.log)
        self.env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11")
        for name in ("WAYLAND_DISPLAY", "SDL_RENDER_DRIVER"):
            self.env.pop(name, None)
        # The display's libraries keep a few allocations to the end in a sanitizer build.
        asan = self.env.get("ASAN_OPTIONS")
        self.env["ASAN_OPTIONS"] = (asan + ":" if asan else "") + "detect_leaks=0"

    def focus_window(self, title="^Keyzone: hold Escape to quit$", timeout=30):
        out = subprocess.run(["xdotool", "search", "--sync", "--name", title], env=self.env,
                             capture_output=True, text=True, timeout=timeout).stdout.split()
        if not out:
            raise RuntimeError("no window named %s appeared" % title)
        subprocess.run(["xdotool", "windowfocus", "--sync", out[0]], env=self.env, timeout=timeout, check=True)
        return out[0]

    def close(self):
        if self.server.poll() is None:
            self.server.kill()
            self.server.wait()


class KeySender:
    """The XTEST client, fed as the test goes; its clock starts when it is made."""

    def __init__(self, xtest_keys, session):
        self.client = subprocess.Popen([xtest_keys], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                       env=session.env, text=True)
        self.start = time.monotonic()

    def now(self):
        return time.monotonic() - self.start

    def send(self, events):
        """events: (seconds from the client's start, keycode, down) in order."""
        for seconds, keycode, down in events:
            self.client.stdin.write("%.6f %d %s\n" % (seconds, keycode, "down" if down else "up"))
        self.client.stdin.flush()

    def wait_until(self, seconds):
        left = seconds - self.now()
        if left > 0:
            time.sleep(left)

    def close(self):
        self.client.stdin.close()
        self.client.wait(timeout=60)


def tap(at, keycode, hold):
    return [(at, keycode, True), (at + hold, keycode, False)]

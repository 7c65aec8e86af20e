"""Headless Chromium driven through its DevTools protocol, for the page's tests and its
benchmark: the browser, one page in it, trusted input, and the page's HTTP server.

The client is Debian's python3-websocket; the browser is the chromium on PATH, or the one
that KEYZONE_CHROMIUM names.
"""
import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time

import websocket

# Without these, Chromium reaches for Google's services at every start, which a closed
# network refuses many times over; a fresh profile keeps runs apart.
CHROMIUM_FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync",
                  "--disable-default-apps", "--mute-audio", "--remote-debugging-port=0"]


class Unavailable(Exception):
    """What the tests need is not on this machine."""


class Timeout(Exception):
    pass


def find_chromium():
    named = os.environ.get("KEYZONE_CHROMIUM")
    if named:
        return named
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    raise Unavailable("no chromium on PATH (and KEYZONE_CHROMIUM is not set)")


class PageServer:
    """The page's folder over HTTP on 127.0.0.1, on a port of its own choosing."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path=""):
        return "http://127.0.0.1:%d/%s" % (self.httpd.server_address[1], path)

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Browser:
    def __init__(self, width=1280, height=1000):
        self.profile = tempfile.mkdtemp(prefix="keyzone-chromium-")
        args = [find_chromium()] + CHROMIUM_FLAGS + ["--user-data-dir=" + self.profile,
                                                     "--window-size=%d,%d" % (width, height), "about:blank"]
        # Chromium will not start as root with its sandbox; nobody else needs it off.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self.log = open(os.path.join(self.profile, "chromium.log"), "w")
        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log)
        self.socket = None
        try:
            self.socket = websocket.create_connection(self._endpoint(), timeout=30, suppress_origin=True)
        except Exception:
            self.close()
            raise
        self.next_id = 0
        self.pending = []

    def _endpoint(self):
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise Unavailable("chromium exited at once with %d: %s" % (self.process.returncode, self._log_tail()))
            if os.path.exists(port_file):
                lines = open(port_file).read().split()
                if len(lines) >= 2:
                    return "ws://127.0.0.1:%s%s" % (lines[0], lines[1])
            time.sleep(0.05)
        raise Unavailable("chromium did not open its DevTools port: " + self._log_tail())

    def _log_tail(self):
        self.log.flush()
        return open(self.log.name).read()[-2000:]

    def send(self, method, params=None, session=None, timeout=60):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.socket.send(json.dumps(message))
        deadline = time.monotonic() + timeout
        while True:
            reply = self._receive(deadline)
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"].get("message")))
                return reply.get("result", {})
            self.pending.append(reply)

    def _receive(self, deadline):
        left = deadline - time.monotonic()
        if left <= 0:
            raise Timeout("no answer from chromium in time")
        self.socket.settimeout(left)
        try:
            return json.loads(self.socket.recv())
        except websocket.WebSocketTimeoutException:
            raise Timeout("no answer from chromium in time")

    def new_page(self, url="about:blank"):
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        return Page(self, target, session, url)

    def renderer_pids(self):
        """The browser's renderer processes, found among its descendants."""
        parents, cmdlines = {}, {}
        for pid in os.listdir("/proc"):
            if not pid.isdigit():
                continue
            try:
                with open("/proc/%s/stat" % pid) as f:
                    parents[int(pid)] = int(f.read().rsplit(")", 1)[1].split()[1])
                with open("/proc/%s/cmdline" % pid, "rb") as f:
                    cmdlines[int(pid)] = f.read()
            except OSError:
                continue

        def ours(pid):
            while pid in parents and pid > 1:
                if pid == self.process.pid:
                    return True
                pid = parents[pid]
            return False

        # Chromium rewrites its children's command lines as one string: look for the flag in it.
        return [pid for pid, cmdline in cmdlines.items() if b"--type=renderer" in cmdline and ours(pid)]

    def close(self):
        if self.socket:
            try:
                self.socket.close()
            except Exception:
                pass
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    def __init__(self, browser, target, session, url):
        self.browser, self.target, self.session = browser, target, session
        self.send("Page.enable")
        self.send("Runtime.enable")
        if url != "about:blank":
            self.navigate(url)

    def send(self, method, params=None, timeout=60):
        return self.browser.send(method, params, self.session, timeout)

    def navigate(self, url):
        self.send("Page.navigate", {"url": url})

    def before_load(self, script):
        """Runs script in every document this page loads, before the page's own."""
        self.send("Page.addScriptToEvaluateOnNewDocument", {"source": script})

    def evaluate(self, expression, timeout=60):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True}, timeout)
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression[:80], result["exceptionDetails"].get("exception", {})
                                           .get("description", result["exceptionDetails"].get("text"))))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=10, what=None):
        """Polls expression until it is truthy; returns its value."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise Timeout("waited %.0f s for %s" % (timeout, what or expression))
            time.sleep(0.01)

    def key(self, kind, code, repeat=False, text=None, key=None, vk=None):
        """A trusted key event: kind is keyDown, rawKeyDown or keyUp."""
        params = {"type": kind, "code": code, "autoRepeat": repeat}
        if key:
            params["key"] = key
        if vk:
            params["windowsVirtualKeyCode"] = vk
        if text:
            params["text"] = text
        self.send("Input.dispatchKeyEvent", params)

    def canvas_rgb(self):
        """The canvas at its own size: (width, height, RGB bytes)."""
        value = self.evaluate("""(() => {
            const c = document.getElementById('screen');
            const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            let s = '';
            for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
            return [c.width, c.height, btoa(s)];
        })()""")
        return value[0], value[1], base64.b64decode(value[2])

    def close(self):
        self.browser.send("Target.closeTarget", {"targetId": self.target})

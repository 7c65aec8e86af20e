#!/usr/bin/env python3
"""The web page in a real headless Chromium, driven through its DevTools protocol with
trusted key events (Input.dispatchKeyEvent and their code), the page served from
127.0.0.1. Each case gets a browser of its own. What the screen should show comes from
keyzone-sim (the same program on a virtual clock), from the picture file and the console
font read here, and from Emscripten's table of DOM codes, never from the page's own code.

usage: page_test.py PAGE_DIR KEYZONE_SIM FONT_PSF PICTURE DOM_PK_CODES_H CASE...
Exit status 0 when every case passed, 1 when one failed, 77 (skipped) when chromium or
Debian's python3-websocket is missing or the page was not built.
"""
import base64
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "common"))
import pictures  # noqa: E402
from keyzone_files import read_pcx, read_psf_font  # noqa: E402

WIDTH, HEIGHT = 320, 200
LABEL, PAPER = 254, 255
RED, GREEN, YELLOW, WHITE = (255, 0, 0), (0, 255, 0), (255, 255, 0), (255, 255, 255)
PAUSE_INDEX, PRINT_SCREEN_INDEX, ESCAPE_INDEX = 100, 0xB7, 1

# Records what the canvas holds after the first present of every run, before the page
# can draw anything else over it, and the key events whose default the page let happen.
FIRST_PICTURES = """(() => {
    const allowed = window.__notPrevented = [];
    for (const type of ['keydown', 'keyup'])
        window.addEventListener(type, (e) => setTimeout(() => {
            if (!e.defaultPrevented) allowed.push(e.type + ' ' + e.code);
        }, 0), true);
    const put = CanvasRenderingContext2D.prototype.putImageData;
    const firsts = window.__firstPictures = [];
    CanvasRenderingContext2D.prototype.putImageData = function () {
        const result = put.apply(this, arguments);
        const k = window.keyzone;
        if (k && k.firstFrame === null) {
            const c = this.canvas;
            firsts.push({width: c.width, height: c.height, data: this.getImageData(0, 0, c.width, c.height).data});
        }
        return result;
    };
})();"""

# The distinct colours of the canvas at some of its pixels.
COLOURS_AT = """window.__coloursAt = (offsets) => {
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (const o of offsets) seen.add(d[o * 4] + ',' + d[o * 4 + 1] + ',' + d[o * 4 + 2]);
    return [...seen];
}; 1"""


class Run:
    """One case: its browser, the page's server, and what it found wrong."""

    def __init__(self, args):
        self.args = args
        self.failures = []
        self.tmp = tempfile.mkdtemp(prefix="keyzone-web-test-")
        self.server = cdp.PageServer(args.page)
        self.browser = cdp.Browser()
        self.page = None

    def close(self):
        self.browser.close()
        self.server.close()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def expect(self, ok, what):
        if not ok:
            self.failures.append(what)
        return ok

    def open(self, query="", url=None):
        self.page = self.browser.new_page()
        self.page.before_load(FIRST_PICTURES)
        self.page.navigate(url or self.server.url("index.html" + query))
        self.page.wait_for("window.keyzone && (window.keyzone.presents > 0 || window.keyzone.badProfile !== null "
                           "|| window.keyzone.ended !== null)", 20, "the page's first frame")
        self.page.evaluate(COLOURS_AT)
        return self.page

    def status(self):
        return json.loads(self.page.evaluate("JSON.stringify(window.keyzone)"))

    def text(self, element):
        return self.page.evaluate("document.getElementById(%s).textContent" % json.dumps(element))

    def first_picture(self, run):
        value = self.page.evaluate("""(() => {
            const p = window.__firstPictures[%d];
            let s = '';
            for (let i = 0; i < p.data.length; i += 4) s += String.fromCharCode(p.data[i], p.data[i + 1], p.data[i + 2]);
            return [p.width, p.height, btoa(s)];
        })()""" % run)
        return value[0], value[1], base64.b64decode(value[2])

    def sim(self, frame, machine=None, picture=None):
        """keyzone-sim's snapshot of frame, its stdout, stderr and status."""
        folder = tempfile.mkdtemp(dir=self.tmp)
        shutil.copy(picture or self.args.picture, os.path.join(folder, "Keyzone.pcx"))
        command = [self.args.sim, "--frames", str(frame + 2), "--snapshot", "%d:shot.png" % frame]
        if machine:
            command += ["--machine", machine]
        run = subprocess.run(command, cwd=folder, capture_output=True, text=True)
        shot = os.path.join(folder, "shot.png")
        picture = pictures.read_png_rgb(shot) if os.path.exists(shot) else None
        return picture, run

    def same_picture(self, got, want, what):
        if got[:2] != want[:2]:
            return self.expect(False, "%s: %dx%d on the canvas, %dx%d from keyzone-sim" % (what, *got[:2], *want[:2]))
        width = got[0]
        wrong = [i for i in range(0, len(got[2]), 3) if got[2][i:i + 3] != want[2][i:i + 3]]
        if wrong:
            at = wrong[0] // 3
            return self.expect(False, "%s: %d pixels differ from keyzone-sim's, first at (%d, %d): %s, not %s" % (
                what, len(wrong), at % width, at // width, tuple(got[2][wrong[0]:wrong[0] + 3]),
                tuple(want[2][wrong[0]:wrong[0] + 3])))
        return True

    def colours(self, offsets):
        return {tuple(int(v) for v in c.split(",")) for c in self.page.evaluate(
            "window.__coloursAt(%s)" % json.dumps(offsets))}

    def wait_colour(self, offsets, colour, what, timeout=3):
        deadline = time.monotonic() + timeout
        while True:
            seen = self.colours(offsets)
            if seen == {colour}:
                return True
            if time.monotonic() > deadline:
                return self.expect(False, "%s: shows %s, not %s" % (what, sorted(seen), colour))
            time.sleep(0.005)

    def key(self, kind, code, **extra):
        self.page.key(kind, code, **extra)


# ---- what the screen should show ----------------------------------------------------------

def key_pixels(picture):
    """Each painted index of the picture with up to 48 of its pixels, spread over the key."""
    where = {}
    for at, index in enumerate(picture):
        if 1 <= index <= 222:
            where.setdefault(index, []).append(at)
    return {index: offsets[::max(1, len(offsets) // 48)] for index, offsets in where.items()}


def witness_codes(path):
    """The keys of Emscripten's table of DOM codes: code -> the viewer's scan index."""
    text = open(path).read()
    codes = {}
    for scan, code in re.findall(r'#define\s+DOM_PK_\w+\s+0x([0-9A-Fa-f]{4})\s+/\*\s*"(\w+)"', text):
        scan = int(scan, 16)
        codes[code] = (scan & 0x7F) | 0x80 if scan > 0xFF else scan
    # The table numbers the digit row from Digit0, one key off; and it gives Windows' own
    # codes for three keys, which a PC keyboard sends otherwise: Num Lock bare, Pause as
    # its sequence (shown by the pause toggle's entry), Print Screen behind E0.
    for digit in range(10):
        codes["Digit%d" % digit] = 0x0B if digit == 0 else digit + 1
    codes.update({"NumLock": 0x45, "Pause": PAUSE_INDEX, "PrintScreen": PRINT_SCREEN_INDEX})
    # F13's scan code is 64h, which as a palette index is the pause toggle's; F13 itself is
    # no key of the board. Chromium names the Windows keys Meta, not OS as browsers once
    # did, and the ISO key left of Enter Backslash, never IntlHash: it hands a page an
    # empty code for those names.
    for name in ("F13", "OSLeft", "OSRight"):
        codes.pop(name, None)
    return codes


def char_line(font, code, glyph):
    """The character line's code and glyph cells as palette indices: (x, y, w, index rows)."""
    cells = []
    for x, text in ((104, "%3d" % code), (160, glyph)):
        w = 8 * len(text)
        grid = bytearray([PAPER]) * (w * 8)
        for i, byte in enumerate(text.encode("cp850")):
            for r in range(8):
                bits = font[byte * 8 + r]
                for j in range(8):
                    if bits & (0x80 >> j):
                        grid[r * w + 8 * i + j] = LABEL
        cells.append((x, 168, w, grid))
    return cells


def region_matches(run, cells, palette):
    """Whether the canvas shows these cells, their indices through the picture's palette."""
    _, _, rgb = run.page.canvas_rgb()
    for x, y, w, grid in cells:
        for r in range(8):
            for j in range(w):
                at = ((y + r) * WIDTH + x + j) * 3
                if tuple(rgb[at:at + 3]) != palette[grid[r * w + j]]:
                    return False
    return True


# ---- the cases ----------------------------------------------------------------------------

def case_first_frame(run):
    """The first frame is keyzone-sim's picture of that frame, and nothing is drawn while
    nothing changes; the canvas is 320x200 in a 4:3 box, nearest-neighbour."""
    run.open()
    status = run.status()
    want, _ = run.sim(status["firstFrame"])
    run.same_picture(run.first_picture(0), want, "first frame (%d)" % status["firstFrame"])
    time.sleep(1.0)
    before = run.status()["presents"]
    time.sleep(1.5)
    run.expect(run.status()["presents"] == before, "presents went on while nothing changed")
    layout = run.page.evaluate("""(() => {
        const c = document.getElementById('screen'), r = c.getBoundingClientRect();
        return [c.width, c.height, r.width, r.height, getComputedStyle(c).imageRendering];
    })()""")
    run.expect(layout[:2] == [WIDTH, HEIGHT], "the canvas is %dx%d" % tuple(layout[:2]))
    run.expect(layout[2] % 320 == 0 and abs(layout[2] * 3 - layout[3] * 4) <= 4,
               "the box is %gx%g, not 4:3 at a multiple of 320" % tuple(layout[2:4]))
    run.expect(layout[4] == "pixelated", "image-rendering is %s" % layout[4])


def case_every_key(run):
    """Every key of the 105, by its code: green while held, red once released; Pause
    toggles its own colour; Escape, last, ends the program. The browser does nothing with
    any of them: F5, F11, Tab, Backspace, Alt and the rest are the program's."""
    run.open()
    pixels = key_pixels(read_pcx(run.args.picture)[2])
    codes = witness_codes(run.args.dom_codes)
    by_index = {}
    for code, index in codes.items():
        if index in pixels:
            by_index.setdefault(index, []).append(code)
    run.expect(len(pixels) == 105, "the picture paints %d keys, not 105" % len(pixels))
    missing = sorted(set(pixels) - set(by_index))
    run.expect(not missing, "no DOM code for the picture's keys %s" % missing)
    for index in sorted(by_index, key=lambda i: (i == ESCAPE_INDEX, i)):
        for code in sorted(by_index[index]):
            offsets = pixels[index]
            what = "%s (index %d)" % (code, index)
            if index == PAUSE_INDEX:
                for colour in (WHITE, YELLOW):
                    run.key("keyDown", code)
                    run.key("keyUp", code)
                    run.wait_colour(offsets, colour, what + " pressed")
                continue
            run.key("keyDown", code)
            if index == ESCAPE_INDEX:
                run.page.wait_for("window.keyzone.ended !== null", 5, "the end after Escape")
                run.key("keyUp", code)
                continue
            run.wait_colour(offsets, GREEN, what + " held")
            run.key("keyUp", code)
            run.wait_colour(offsets, RED, what + " released")
    status = run.status()
    run.expect(status["runs"] == 1, "the page started %d runs: a key reached the browser" % status["runs"])
    allowed = [e for e in run.page.evaluate("window.__notPrevented") if e != "keyup Escape"]
    run.expect(not allowed, "the browser's default went ahead for %s" % allowed)
    run.expect(status["ended"] and status["ended"]["kind"] == "exit" and status["ended"]["code"] == 0,
               "the end after Escape: %s" % status["ended"])


def case_dead_key(run):
    """^ then e types ê, code 136, on the character line, drawn in the picture's colours."""
    run.open()
    font = read_psf_font(run.args.font)[1]
    palette = pictures.pcx_palette_rgb(run.args.picture)
    cells = char_line(font, 136, "ê")
    run.expect(not region_matches(run, cells, palette), "the character line shows ê before it is typed")
    for code in ("BracketLeft", "KeyE"):
        run.key("keyDown", code)
        run.key("keyUp", code)
    deadline = time.monotonic() + 3
    while not region_matches(run, cells, palette) and time.monotonic() < deadline:
        time.sleep(0.01)
    run.expect(region_matches(run, cells, palette), "the character line does not show 136 and ê")
    run.expect(run.text("key-log").split() == ["1A", "9A", "12", "92"],
               "the key bytes beside the picture: %r" % run.text("key-log"))


def case_escape_run_again(run):
    """Holding Escape ends the program and the page says so; Run again, reached by the
    keyboard alone, starts it anew; while it runs, Tab moves no focus."""
    run.open()
    run.key("keyDown", "Escape")
    run.page.wait_for("window.keyzone.ended !== null && !window.keyzone.running", 5, "the end after Escape")
    run.key("keyUp", "Escape")
    run.expect("exit code 0" in run.text("state"), "the page says: %r" % run.text("state"))
    focused = run.page.evaluate("document.activeElement.id")
    run.expect(focused == "run-again", "after the end the focus is on %r" % focused)
    run.key("keyDown", "Enter", key="Enter", vk=13, text="\r")
    run.key("keyUp", "Enter", key="Enter", vk=13)
    run.page.wait_for("window.keyzone.runs === 2 && window.keyzone.firstFrame !== null", 5, "a second run")
    # The record is made by a timer, which the running program's own tasks may come before.
    try:
        run.page.wait_for("window.__notPrevented.includes('keydown Enter')", 3, "Enter let through")
    except cdp.Timeout:
        run.expect(False, "the page kept Enter from the button once the program had ended")
    run.key("keyDown", "Tab", key="Tab", vk=9)
    run.key("keyUp", "Tab", key="Tab", vk=9)
    time.sleep(0.1)
    focused = run.page.evaluate("document.activeElement.tagName")
    run.expect(focused == "BODY", "Tab moved the focus to a %s while the program runs" % focused)
    run.expect(run.status()["running"], "the second run is not running")


# The program's ways to end that a machine profile brings about: the profile, what the
# page's state line must say beyond keyzone-sim's exit status, and a piece of the report.
ENDINGS = [
    ("vbe=1.1", "exit code", "Version du VESA 1.2"),  # the French report for too old a VESA BIOS
    ("read-fault=1000", "run-time error", ""),        # the picture's read fails halfway
]


def case_endings(run):
    """A fatal report and a run-time error: the page says how the program ended, its
    canvas keeps the last screen as keyzone-sim shows it, and a text screen is also page
    text, as keyzone-sim prints it."""
    for profile, words, piece in ENDINGS:
        run.open("?machine=" + profile)
        run.page.wait_for("window.keyzone.ended !== null", 5, "the end with " + profile)
        want, sim = run.sim(3, machine=profile)
        status, state = run.status(), run.text("state")
        run.expect(status["ended"]["code"] == sim.returncode,
                   "%s: ended %s, keyzone-sim with %d" % (profile, status["ended"], sim.returncode))
        run.expect(words in state and "exit code %d" % sim.returncode in state, "%s: the page says %r" % (profile, state))
        run.expect(sim.stderr.strip() in state, "%s: the page does not give %r" % (profile, sim.stderr.strip()))
        report, hidden = run.text("report"), run.page.evaluate("document.getElementById('report').hidden")
        run.expect(report == sim.stdout and hidden == (sim.stdout == "") and piece in report,
                   "%s: the page's report %r (hidden %s) is not keyzone-sim's %r" % (profile, report, hidden, sim.stdout))
        run.same_picture(run.page.canvas_rgb(), want, "%s: the last screen" % profile)
        run.page.close()


# Machine profiles in the address that the page refuses as keyzone-sim refuses them in
# --machine, quoted alike: the address's value, and keyzone-sim's argument for it, or where
# a command line cannot hold it the message's words. The page is opened from disk, where no
# server bounds the address's length.
BAD_PROFILES = [
    ("vbe=9", "vbe=9"),
    ("colour=blue", "colour=blue"),
    ("vbe=1.1%0Aheap=0", "vbe=1.1\nheap=0"),                # a newline is a character of its value
    ("vbe=%1B]0;t%07", "vbe=\x1b]0;t\x07"),                 # a terminal's escape, shown escaped
    ("vbe=%E2%80%AE2.0%EF%BB%BF", "vbe=\u202e2.0\ufeff"),   # invisible characters, shown by number
    ("vbe=" + "9" * 5000, "vbe=" + "9" * 5000),             # quoted short
    ("modes=" + "1" * 70000, "modes=" + "1" * 70000),       # past the parser's bound
    ("vbe=2.0%00", None, "bad value '2.0\\x00' for vbe"),   # a NUL cuts nothing off
    ("", None, "machine= needs a value"),
    # A value of 1.4 million characters would not fit on the module's stack: the page
    # refuses it before it reaches the module.
    ("vbe=" + "9" * 1400000, None, "machine profile: longer than 65536 characters"),
]


def case_bad_profile(run):
    """A bad machine profile in the address is named on the page, quoted as keyzone-sim
    quotes it, and nothing runs."""
    index = "file://" + os.path.join(os.path.abspath(run.args.page), "index.html")
    for value, sim_argument, *words in BAD_PROFILES:
        what = value[:30]
        if sim_argument is not None:
            _, sim = run.sim(0, machine=sim_argument)
            why = sim.stderr.strip().split(": ", 1)[-1]
            run.expect(sim.returncode == 125 and why, "keyzone-sim took %r" % sim_argument[:30])
        else:
            why = words[0]
        run.open(url=index + "?machine=" + value)
        status, state = run.status(), run.text("state")
        run.expect(why in state, "%s: the page says %r, not %r" % (what, state[:300], why))
        run.expect(not any(unicodedata.category(c) == "Cf" for c in state), "%s: %r" % (what, state[:300]))
        run.expect(status["presents"] == 0 and not status["running"] and status["failed"] is None,
                   "%s: something ran: %s" % (what, {k: status[k] for k in ("presents", "running", "failed")}))
        run.expect(run.page.evaluate("document.getElementById('run-again').hidden"), "%s: Run again is offered" % what)
        run.page.close()


def case_own_pictures(run):
    """A 24-bit PCX dropped on the page and an 8-bit one picked run as Keyzone.pcx, shown
    as keyzone-sim shows them."""
    true_colour = os.path.join(run.tmp, "gradient.pcx")
    with open(true_colour, "wb") as f:
        f.write(pictures.pcx(200, 120, 3, lambda x, y: (x, (2 * y) & 0xFF, (x ^ y) & 0xFF)))
    # The name holds a character that turns text around: the page shows it by number.
    paletted = os.path.join(run.tmp, "stripes\u202e.pcx")
    palette = [(i, 255 - i, (i * 7) & 0xFF) for i in range(256)]
    with open(paletted, "wb") as f:
        f.write(pictures.pcx(320, 200, 1, lambda x, y: (x // 4 + y) & 0xFF, palette))
    run.open()
    drag = {"items": [], "files": [true_colour], "dragOperationsMask": 1}
    for kind in ("dragEnter", "dragOver", "drop"):
        run.page.send("Input.dispatchDragEvent", {"type": kind, "x": 200, "y": 150, "data": drag})
    run.page.wait_for("window.keyzone.runs === 2 && window.keyzone.firstFrame !== null", 10, "the dropped picture's run")
    want, _ = run.sim(run.status()["firstFrame"], picture=true_colour)
    run.same_picture(run.first_picture(1), want, "the dropped 24-bit picture")

    document = run.page.send("DOM.getDocument")["root"]["nodeId"]
    chooser = run.page.send("DOM.querySelector", {"nodeId": document, "selector": "#picture"})["nodeId"]
    run.page.send("DOM.setFileInputFiles", {"nodeId": chooser, "files": [paletted]})
    run.page.wait_for("window.keyzone.runs === 3 && window.keyzone.firstFrame !== null", 10, "the picked picture's run")
    state = run.text("state")
    run.expect("stripes\\u{202e}.pcx" in state and "\u202e" not in state, "the page names the picture %r" % state)
    want, _ = run.sim(run.status()["firstFrame"], picture=paletted)
    run.same_picture(run.first_picture(2), want, "the picked 8-bit picture")


def case_focus_loss(run):
    """Keys held when the page loses the focus are let go: their breaks reach the program,
    the last pressed first, and the tally beside the picture says none is held."""
    run.open()
    pixels = key_pixels(read_pcx(run.args.picture)[2])
    for code in ("ShiftLeft", "KeyQ"):
        run.key("keyDown", code)
    run.wait_colour(pixels[0x2A] + pixels[0x10], GREEN, "Shift and A held")
    run.expect(run.text("held-now") == "2", "held now: %s" % run.text("held-now"))
    other = run.browser.send("Target.createTarget", {"url": "about:blank"})["targetId"]
    run.browser.send("Target.activateTarget", {"targetId": other})
    run.wait_colour(pixels[0x2A] + pixels[0x10], RED, "Shift and A after the focus went")
    run.expect(run.text("key-log").split()[-2:] == ["90", "AA"], "the last bytes sent: %r" % run.text("key-log"))
    run.expect((run.text("held-now"), run.text("most-held")) == ("0", "2"),
               "held now %s, most %s" % (run.text("held-now"), run.text("most-held")))
    run.browser.send("Target.activateTarget", {"targetId": run.page.target})
    run.key("keyDown", "KeyW")
    run.wait_colour(pixels[0x11], GREEN, "Z held once the focus is back")


def case_tester_report(run):
    """The page gives keyzone --report's report when the program ends: three keys held at
    once and let go by a focus loss, a key that bounces, then Escape."""
    run.open()
    pixels = key_pixels(read_pcx(run.args.picture)[2])
    for code in ("ShiftLeft", "KeyQ", "KeyW"):
        run.key("keyDown", code)
    run.wait_colour(pixels[0x2A] + pixels[0x10] + pixels[0x11], GREEN, "Shift, A and Z held")
    other = run.browser.send("Target.createTarget", {"url": "about:blank"})["targetId"]
    run.browser.send("Target.activateTarget", {"targetId": other})
    run.wait_colour(pixels[0x2A] + pixels[0x10] + pixels[0x11], RED, "Shift, A and Z after the focus went")
    run.browser.send("Target.activateTarget", {"targetId": run.page.target})
    # Q bounces: two short holds and a short gap, queued in one go so that no round trip
    # of the test's own lies between them.
    run.page.evaluate("""(() => {
        for (const type of ['keydown', 'keyup', 'keydown', 'keyup']) window.dispatchEvent(new KeyboardEvent(type, {code: 'KeyA'}));
        return 1;
    })()""")
    time.sleep(0.2)
    run.key("keyDown", "Escape")
    run.page.wait_for("window.keyzone.testerReport !== null", 5, "the tester's report")
    run.key("keyUp", "Escape")
    report = run.status()["testerReport"]
    run.expect(report["most_held"] == {"count": 3, "keys": ["A", "Z", "Maj gauche"]}, "most held: %s" % report["most_held"])
    pressed = sorted(k["name"] for k in report["keys"] if k["presses"])
    run.expect(pressed == ["A", "Maj gauche", "Q", "Z", "Échap"], "pressed: %s" % pressed)
    run.expect(len(report["never_pressed"]) == 100, "%d never pressed" % len(report["never_pressed"]))
    run.expect([c["name"] for c in report["chatter"]] == ["Q"] and report["chatter"][0]["count"] == 3,
               "chatter: %s" % report["chatter"])
    run.expect(report["run"]["end"] == "exit" and report["run"]["exit_status"] == 0, "run: %s" % report["run"])
    summary = run.text("tester-summary")
    run.expect(summary.startswith("Keyzone's report on the keyboard") and "Keys pressed: 5 of 105" in summary,
               "the page's summary: %r" % summary)
    run.expect(run.page.evaluate("document.getElementById('tester').hidden") is False, "the report is hidden")
    run.expect(run.page.evaluate("document.getElementById('tester-json').href").startswith("blob:"),
               "no JSON to download")


def case_overrun(run):
    """Key events that pile up faster than the program takes them overrun the keyboard's
    buffer: TAMPON PLEIN shows until the next key, as the program waits for it."""
    run.open()
    font = read_psf_font(run.args.font)[1]
    palette = pictures.pcx_palette_rgb(run.args.picture)
    paint_grid = bytearray([0]) * (96 * 8)
    for i, byte in enumerate("TAMPON PLEIN".encode("cp850")):
        for r in range(8):
            for j in range(8):
                if font[byte * 8 + r] & (0x80 >> j):
                    paint_grid[r * 96 + 8 * i + j] = LABEL
    overrun = [(112, 96, 96, paint_grid)]
    blank = [(112, 96, 96, bytearray([PAPER]) * (96 * 8))]
    # Twelve presses queued in one go: 24 bytes for a buffer of 16.
    run.page.evaluate("""(() => {
        for (let i = 0; i < 12; i++)
            for (const type of ['keydown', 'keyup']) window.dispatchEvent(new KeyboardEvent(type, {code: 'KeyQ'}));
        return 1;
    })()""")
    deadline = time.monotonic() + 3
    while not region_matches(run, overrun, palette) and time.monotonic() < deadline:
        time.sleep(0.01)
    run.expect(region_matches(run, overrun, palette), "TAMPON PLEIN is not shown")
    run.key("keyDown", "KeyW")
    run.key("keyUp", "KeyW")
    # Generous: a machine running every test at once starves the browser.
    deadline = time.monotonic() + 10
    while not region_matches(run, blank, palette) and time.monotonic() < deadline:
        time.sleep(0.01)
    run.expect(region_matches(run, blank, palette), "TAMPON PLEIN stays after the next key; the bytes sent: %r;"
               " the page %s" % (run.text("key-log"), run.page.evaluate(
                   "`${document.visibilityState}, focus ${document.hasFocus()}, frame ${window.keyzone.lastFrame}`")))
    run.expect(run.status()["running"], "the program stopped")


def case_module_failure(run):
    """A fault of the module outside the run's own ending (a trap thrown from a timer's
    task, which reaches no caller of the page) ends the run on the page, said as a failure;
    keys are no longer taken."""
    run.open()
    run.page.evaluate("""(() => {
        const reason = new WebAssembly.RuntimeError('unreachable');
        window.dispatchEvent(new PromiseRejectionEvent('unhandledrejection', {promise: Promise.resolve(), reason}));
        return 1;
    })()""")
    status = run.status()
    run.expect(not status["running"] and status["failed"] == "RuntimeError: unreachable", "status: %s" % status)
    state = run.text("state")
    run.expect("failed" in state and "Reload" in state, "the page says %r" % state)
    # Any other rejection is not the module's: the run goes on.
    run.open()
    run.page.evaluate("""(() => {
        window.dispatchEvent(new PromiseRejectionEvent('unhandledrejection', {promise: Promise.resolve(), reason: new Error('x')}));
        return 1;
    })()""")
    run.expect(run.status()["running"], "a rejection that is not the module's stopped the run")


def case_fullscreen(run):
    """The fullscreen button, clicked, puts the screen's box in fullscreen, the canvas at
    4:3 as large as it fits; leaving fullscreen brings the page back."""
    run.open()
    box = run.page.evaluate("(() => { const b = document.getElementById('fullscreen'); b.scrollIntoView();"
                            " const r = b.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()")
    for kind in ("mousePressed", "mouseReleased"):
        run.page.send("Input.dispatchMouseEvent", {"type": kind, "x": box[0], "y": box[1], "button": "left",
                                                   "clickCount": 1})
    try:
        run.page.wait_for("document.fullscreenElement && document.fullscreenElement.id === 'screen-box'", 5,
                          "fullscreen")
    except cdp.Timeout:
        run.expect(False, "no fullscreen; the page says %r" % run.text("state"))
        return
    # The keyboard lock is asked for once fullscreen is granted; a refusal would be said here.
    time.sleep(0.2)
    run.expect("refused" not in run.text("state"), "the page says %r" % run.text("state"))
    size = run.page.evaluate("(() => { const r = document.getElementById('screen').getBoundingClientRect();"
                             " return [r.width, r.height, innerWidth, innerHeight]; })()")
    run.expect(abs(size[0] * 3 - size[1] * 4) <= 4 and (abs(size[0] - size[2]) <= 1 or abs(size[1] - size[3]) <= 1),
               "in fullscreen the canvas is %gx%g in %gx%g" % tuple(size))
    run.page.evaluate("document.exitFullscreen()")
    run.page.wait_for("!document.fullscreenElement", 5, "fullscreen left")
    run.expect(run.status()["running"], "the program stopped")


def case_file_url(run):
    """index.html opened from disk runs the same program: its first frame is keyzone-sim's."""
    run.open(url="file://" + os.path.join(os.path.abspath(run.args.page), "index.html"))
    status = run.status()
    want, _ = run.sim(status["firstFrame"])
    run.same_picture(run.first_picture(0), want, "first frame from file:// (%d)" % status["firstFrame"])


CASES = {name[5:]: f for name, f in globals().items() if name.startswith("case_")}


class Args:
    def __init__(self, argv):
        self.page, self.sim, self.font, self.picture, self.dom_codes = (os.path.abspath(a) for a in argv[:5])
        self.cases = argv[5:] or list(CASES)


def main():
    global cdp
    if len(sys.argv) < 6:
        print(__doc__)
        return 2
    args = Args(sys.argv[1:])
    try:
        import cdp as module
        cdp = module
        cdp.find_chromium()
    except ImportError:
        print("SKIPPED: Debian's python3-websocket is not installed for %s" % sys.executable)
        return 77
    except cdp.Unavailable as e:
        print("SKIPPED: %s" % e)
        return 77
    if not os.path.exists(os.path.join(args.page, "keyzone.js")):
        print("SKIPPED: the page is not built in %s (make web)" % args.page)
        return 77
    passed = failed = 0
    for name in args.cases:
        run = None
        try:
            run = Run(args)
            CASES[name](run)
        except (cdp.Timeout, RuntimeError, OSError) as e:
            if run:
                run.failures.append("broke: %s" % e)
            else:
                print("FAIL %s: the browser did not start: %s" % (name, e))
                failed += 1
                continue
        finally:
            if run:
                run.close()
        if run.failures:
            failed += 1
            for f in run.failures:
                print("FAIL %s: %s" % (name, f))
        else:
            passed += 1
            print("ok %s" % name)
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

"""keyzone --report under Xvfb, on real X key events: every key once but three, a key that
chatters and a chord of six keys, then Escape; the JSON says which keys were never
pressed, which chattered and how many were held at once. Then the ways a run can end, each
with its report: SIGTERM with the summary on stdout, SIGHUP, the window closed, a fatal
report of the program, and the display lost.

usage: window_tester_report_test.py KEYZONE XTEST_KEYS X_CLOSE_WINDOW KEYZONE_PCX
Exit status 77 (skipped) without Xvfb or xdotool."""
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "common"))
from x_session import KeySender, Skip, XSession, tap  # noqa: E402

ESCAPE = 9
# Every key of the 105 by its X keycode in the evdev keymap, Escape left for the end.
EVERY_KEY = list(range(10, 92)) + [94, 95, 96, 104, 105, 106, 107, 108] + list(range(110, 120)) + [127, 133, 134, 135]
SKIPPED = {95: "F11", 127: "Pause", 135: "Menu"}
LETTER_Z = 25
CHORD = {38: "Q", 39: "S", 40: "D", 41: "F", 42: "G", 43: "H"}
HOLD, GAP = 0.09, 0.06


class Failures(list):
    def check(self, ok, what):
        if not ok:
            self.append(what)


def start(args, session, tmp, name, extra, drive=True, focus=True):
    out = open(os.path.join(tmp, name + ".out"), "w")
    err = open(os.path.join(tmp, name + ".err"), "w")
    folder = os.path.join(tmp, "c" if drive else "empty")
    app = subprocess.Popen([args[0], "--drive", folder] + extra, env=session.env, stdout=out, stderr=err)
    window = session.focus_window() if focus else None
    return app, window, out.name, err.name


def finish(app, timeout=30):
    try:
        return app.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        app.kill()
        app.wait()
        return "running"


# The live log's line, as the page's log has it (host/common/key_event_log.h): time, the
# report's name between guillemets (or - for a key a PC lacks), SDL's scancode, what the key
# did, the bytes sent, the keys held, and the report's flags.
LOG_LINE = re.compile(r'^ *(\d+\.\d) ms  («[^»]*»|-)  (scancode \d+)  (press|repeat|release|stuck)  '
                      r'([0-9A-F]{2}(?: [0-9A-F]{2})*|nothing sent.*?|-)  held (\d+)((?:  CHATTER: .*?)?)((?:  STUCK: .*)?)$')


def log_name(m):
    return m.group(2)[1:-1] if m.group(2) != "-" else None


def check_live_log(path, key_log, failures):
    """The live log against the key log and the run typed: one line per key event, in time
    order, with the same bytes; Z's bounce flagged as chatter, twice, and nothing else."""
    lines = open(path, encoding="utf-8").read().splitlines()
    parsed = [LOG_LINE.match(line) for line in lines]
    bad = [line for line, m in zip(lines, parsed) if not m]
    failures.check(not bad, "live log: lines not in the log's form: %s" % bad[:3])
    if bad:
        return
    times = [float(m.group(1)) for m in parsed]
    failures.check(times == sorted(times), "live log: times go back")
    sent = [m.group(5) for m in parsed if re.match(r"^[0-9A-F]{2}", m.group(5))]
    logged = [line.strip() for line in open(key_log)]
    failures.check(sent == logged, "live log: bytes %s, the key log %s" % (sent[:5], logged[:5]))
    chatter = [log_name(m) for m in parsed if m.group(7)]
    failures.check(chatter == ["Z", "Z"], "live log: chatter flagged for %s" % chatter)
    names = {log_name(m) for m in parsed if m.group(4) == "press"}
    failures.check(len(names) == 105 - len(SKIPPED), "live log: %d keys pressed" % len(names))
    failures.check(max(int(m.group(6)) for m in parsed) == len(CHORD), "live log: held at most %s" %
                   max(int(m.group(6)) for m in parsed))


def every_key_run(args, session, tmp, failures):
    report_path, log = os.path.join(tmp, "report.json"), os.path.join(tmp, "keys.log")
    live = os.path.join(tmp, "live.log")
    app, _, _, err = start(args, session, tmp, "every", ["--report", report_path, "--key-log", log, "--chatter-ms", "30",
                                                          "--log", live])
    sender = KeySender(args[1], session)
    t = sender.now() + 0.5
    plan = []
    for key in EVERY_KEY:
        if key in SKIPPED:
            continue
        plan += tap(t, key, HOLD)
        t += HOLD + GAP
    # Z bounces: let go after 10 ms, pressed again 10 ms later.
    plan += tap(t, LETTER_Z, 0.010) + tap(t + 0.020, LETTER_Z, HOLD)
    t += 0.3
    for i, key in enumerate(CHORD):
        plan.append((t + 0.03 * i, key, True))
    plan += [(t + 0.5 + 0.03 * i, key, False) for i, key in enumerate(CHORD)]
    t += 0.9
    plan += tap(t, ESCAPE, HOLD)
    sender.send(sorted(plan, key=lambda e: e[0]))
    sender.close()
    status = finish(app)
    failures.check(status == 0, "every key: keyzone ended with %s: %s" % (status, open(err).read()))
    if not os.path.exists(report_path):
        failures.append("every key: no report")
        return
    report = json.load(open(report_path))
    failures.check(sorted(report["never_pressed"]) == sorted(SKIPPED.values()),
                   "never pressed: %s, expected %s" % (report["never_pressed"], sorted(SKIPPED.values())))
    presses = {k["name"]: k["presses"] for k in report["keys"]}
    failures.check(len(presses) == 105, "%d keys in the report" % len(presses))
    failures.check(presses.get("Z") == 3, "Z pressed %s times, expected 3" % presses.get("Z"))
    for name in CHORD.values():
        failures.check(presses.get(name) == 2, "%s pressed %s times, expected 2" % (name, presses.get(name)))
    once = [n for n, p in presses.items() if p != 1 and n not in CHORD.values() and n != "Z" and n not in SKIPPED.values()]
    failures.check(not once, "keys not pressed exactly once: %s" % once)
    chatter = report["chatter"]
    failures.check([c["name"] for c in chatter] == ["Z"], "chatter: %s" % chatter)
    if chatter and chatter[0]["name"] == "Z":
        failures.check(chatter[0]["count"] == 2 and chatter[0]["shortest_gap_ms"] <= 30, "Z's chatter: %s" % chatter[0])
    failures.check(report["most_held"] == {"count": 6, "keys": list(CHORD.values())}, "most held: %s" % report["most_held"])
    failures.check(report["typematic"] is None, "typematic: %s" % report["typematic"])
    run = report["run"]
    sent = sum(len(line.split()) for line in open(log))
    failures.check(run["bytes_sent"] == sent, "bytes sent: %s, the key log holds %d" % (run["bytes_sent"], sent))
    failures.check((run["end"], run["exit_status"], run["overrun_bytes"]) == ("exit", 0, 0), "run: %s" % run)
    failures.check(run["length_s"] > t - 1, "run length %s s, the typing took %.1f s" % (run["length_s"], t))
    longest = {k["name"]: k["longest_hold_ms"] for k in report["keys"]}
    failures.check(400 <= longest["Q"] <= 700, "Q held %s ms in the chord" % longest["Q"])
    check_live_log(live, log, failures)


def ending_runs(args, session, tmp, failures):
    """(name, options, how to end it, expected end, expected status)."""
    cases = [
        ("sigterm", ["--report", "-"], lambda app, w: app.send_signal(signal.SIGTERM), "signal", 143),
        ("sighup", ["--report", "@", "--log", "-"], lambda app, w: app.send_signal(signal.SIGHUP), "signal", 129),
        ("closed", ["--report", "@"], lambda app, w: subprocess.run([args[2], w], env=session.env, check=True),
         "window-closed", 0),
    ]
    for name, options, end, kind, status in cases:
        path = os.path.join(tmp, name + ".json")
        options = [path if o == "@" else o for o in options]
        app, window, out, err = start(args, session, tmp, name, options)
        sender = KeySender(args[1], session)
        sender.send(tap(sender.now() + 0.2, 38, HOLD))
        sender.close()
        time.sleep(0.5)
        end(app, window)
        got = finish(app)
        failures.check(got == status, "%s: status %s, expected %d: %s" % (name, got, status, open(err).read()))
        if "--log" in options:
            lines = open(out, encoding="utf-8").read().splitlines()
            words = [(m.group(4), log_name(m)) if m else line for line, m in ((l, LOG_LINE.match(l)) for l in lines)]
            failures.check(words == [("press", "Q"), ("release", "Q")], "%s: the log on stdout %s" % (name, lines))
        if options[-1] == "-" and "--log" not in options:
            text = open(out).read()
            failures.check(text.startswith("Keyzone's report on the keyboard\n") and "ended by SIGTERM" in text
                           and "Keys pressed: 1 of 105" in text, "%s: stdout %r" % (name, text))
            continue
        if not os.path.exists(path):
            failures.append("%s: no report" % name)
            continue
        run = json.load(open(path))["run"]
        failures.check((run["end"], run["exit_status"]) == (kind, status), "%s: run %s" % (name, run))

    # A fatal report of the program: the report comes after the text screen on stdout.
    app, _, out, err = start(args, session, tmp, "fatal", ["--report", "-"], drive=False, focus=False)
    got = finish(app)
    text = open(out).read()
    failures.check(got == 2, "fatal: status %s: %s" % (got, open(err).read()))
    at = text.find("Keyzone's report on the keyboard")
    failures.check(at > 0 and "Keyzone.pcx" in text[:at] and "the program exited with code 2" in text[at:],
                   "fatal: stdout %r" % text)


def display_lost(args, tmp, failures):
    session = XSession(tmp)
    try:
        path = os.path.join(tmp, "lost.json")
        app, _, _, err = start(args, session, tmp, "lost", ["--report", path])
        time.sleep(0.5)
        session.close()
        got = finish(app)
        failures.check(got == 127, "display lost: status %s: %s" % (got, open(err).read()))
        if not os.path.exists(path):
            failures.append("display lost: no report")
            return
        run = json.load(open(path))["run"]
        failures.check((run["end"], run["exit_status"]) == ("display-lost", 127), "display lost: run %s" % run)
    finally:
        session.close()


def main():
    args = sys.argv[1:]
    tmp = tempfile.mkdtemp(prefix="keyzone-report-")
    os.makedirs(os.path.join(tmp, "c"))
    os.makedirs(os.path.join(tmp, "empty"))
    shutil.copy(args[3], os.path.join(tmp, "c", "Keyzone.pcx"))
    session = None
    failures = Failures()
    try:
        session = XSession(tmp)
        every_key_run(args, session, tmp, failures)
        ending_runs(args, session, tmp, failures)
        session.close()
        display_lost(args, tmp, failures)
    except Skip as e:
        print("SKIPPED: %s" % e)
        return 77
    finally:
        if session:
            session.close()
        shutil.rmtree(tmp, ignore_errors=True)
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

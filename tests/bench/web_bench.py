#!/usr/bin/env python3
"""The web page in headless Chromium against the native window under Xvfb, in one run:
each round measures the window (as window_bench.py does) and then the page.

For the page, each run starts a fresh browser on the page served from 127.0.0.1 with
?trace, and measures:
  - page load to first frame: from the navigation to the first present on the canvas
    (performance.now(), whose origin is the navigation's start);
  - CPU of the browser's renderer processes, as a percentage of one core, over the first
    seconds after the load (V8 compiling the module), then over an idle stretch with the
    page visible (their threads' run time from /proc, schedstat), beside
    the same tab's with a blank page first, in the same browser, and while typing beside
    the window's, then typing again with the panels and the screen hidden;
  - latency from a key event reaching the page's handler to the present of the first
    frame whose DAC shows the key's new colour, for presses of keys that give no
    character (Shift, Ctrl) and of keys that give one, p50 and p99, from the host's trace,
    which is the window's: the same typing plan, keys sent as trusted DevTools events;
  - the size of the files the page loads, as served and gzipped.
Every figure is printed as the median of the runs with their [min, max], beside its goal.

usage: web_bench.py BUILD_DIR WEB_DIR [--runs N] [--idle-seconds S] [--presses N]
Exit status: 0 when every run measured (missed goals are marked, not failed), 1 when a
run broke, 77 when chromium or Debian's python3-websocket is missing.
"""
import argparse
import gzip
import math
import os
import shutil
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "web"))
import window_bench  # noqa: E402

# The window bench's keys by their X keycodes, here by their DOM codes: the same positions.
DOM_CODE = {window_bench.SHIFT: "ShiftLeft", window_bench.CTRL: "ControlLeft",
            window_bench.LETTER_A: "KeyQ", window_bench.LETTER_Z: "KeyW"}
NO_CHARACTER, CHARACTER = window_bench.NO_CHARACTER, window_bench.CHARACTER
FIRST_FRAME_GOAL_MS = 500
IDLE_CPU_OVER_BLANK_GOAL = 0.6    # points of a core over a blank page's, in the same run
TYPING_CPU_RATIO_GOAL = 1.5       # the page typing against the window typing
LATENCY_OVER_WINDOW_GOAL_MS = 1.0
GZIP_GOAL = 1 << 20
LOAD_SETTLE_S = 30
BLANK_PAGE = "data:text/html,<!doctype html><title>blank</title><p>blank"


class RunBroke(Exception):
    pass


def renderer_cpu_ns(browser):
    total = 0
    for pid in browser.renderer_pids():
        try:
            tasks = os.listdir("/proc/%d/task" % pid)
        except OSError:
            continue
        for tid in tasks:
            try:
                with open("/proc/%d/task/%s/schedstat" % (pid, tid)) as f:
                    total += int(f.read().split()[0])
            except OSError:
                pass
    return total


TYPING_SPLIT = [("CPU typing, main thread: script (% of a core)", "ScriptDuration"),
                ("CPU typing, main thread: style and layout (% of a core)", "StyleLayout"),
                ("CPU typing, main thread: all its tasks (% of a core)", "TaskDuration")]


def page_metrics(page):
    """The renderer's main-thread counts from DevTools' Performance domain, in seconds."""
    metrics = {m["name"]: m["value"] for m in page.send("Performance.getMetrics")["metrics"]}
    metrics["StyleLayout"] = metrics.get("RecalcStyleDuration", 0) + metrics.get("LayoutDuration", 0)
    return metrics


def page_files(page, folder):
    """The files the page loaded (the document and its resources) with their sizes."""
    names = page.evaluate("""[location.pathname].concat(
        performance.getEntriesByType('resource').map(r => new URL(r.name).pathname))""")
    files = {}
    for name in names:
        path = os.path.join(folder, name.lstrip("/") or "index.html")
        if os.path.isfile(path):
            data = open(path, "rb").read()
            files[name] = (len(data), len(gzip.compress(data, 9)))
    return files


def read_trace(text):
    keys, presents = {}, []
    for line in text.splitlines():
        w = line.split()
        if w and w[0] == "key" and w[3] != "-":
            keys[int(w[2])] = (int(w[1]), int(w[3]), w[4])
        elif w and w[0] == "present":
            # The present's key sequence numbers, then what it changed (char-line, ...).
            presents.append((int(w[1]), [int(s) for s in w[2:] if s.isdigit()]))
    return keys, presents


def type_keys(page, plan, length):
    events = sorted([(t, "keyDown", k) for k, t in plan] + [(t + window_bench.HOLD_S, "keyUp", k) for k, t in plan])
    start = time.monotonic()
    for t, kind, key in events:
        delay = start + t - time.monotonic()
        if delay > 0:
            time.sleep(delay)
        page.key(kind, DOM_CODE[key])
    time.sleep(max(0.0, start + length + 0.2 - time.monotonic()))


def one_web_run(cdp, folder, idle_s, presses, seed):
    server = cdp.PageServer(folder)
    browser = cdp.Browser()
    try:
        page = browser.new_page(BLANK_PAGE)
        time.sleep(window_bench.SETTLE_S)
        a, t0 = renderer_cpu_ns(browser), time.monotonic_ns()
        time.sleep(idle_s)
        blank_cpu = 100.0 * (renderer_cpu_ns(browser) - a) / (time.monotonic_ns() - t0)
        page.navigate(server.url("index.html?trace"))
        page.wait_for("window.keyzone && window.keyzone.presents > 0", 20, "the first frame")
        first_ms = page.evaluate("window.keyzone.firstPresentMs")
        # For half a minute after the load V8 compiles the module's code in the background
        # (each function at its first call, then the hot ones again, optimized) and its
        # memory reducer collects what the load left, in bursts of up to 2 % of a core: the
        # load's cost, measured apart, before the page counts as idle.
        a, t0 = renderer_cpu_ns(browser), time.monotonic_ns()
        time.sleep(LOAD_SETTLE_S)
        after_load_cpu = 100.0 * (renderer_cpu_ns(browser) - a) / (time.monotonic_ns() - t0)
        if page.evaluate("document.visibilityState") != "visible":
            raise RunBroke("the page is not visible")
        a, t0 = renderer_cpu_ns(browser), time.monotonic_ns()
        time.sleep(idle_s)
        idle_cpu = 100.0 * (renderer_cpu_ns(browser) - a) / (time.monotonic_ns() - t0)
        presents_idle = page.evaluate("window.keyzone.presents")

        plan, length = window_bench.typing_plan(presses, seed)
        page.send("Performance.enable")
        m0 = page_metrics(page)
        a, t0 = renderer_cpu_ns(browser), time.monotonic_ns()
        typing_start_ms = page.evaluate("performance.now()")
        type_keys(page, plan, length)
        typing_cpu = 100.0 * (renderer_cpu_ns(browser) - a) / (time.monotonic_ns() - t0)
        m1 = page_metrics(page)
        typing_s = (time.monotonic_ns() - t0) / 1e9
        # Where the renderer's main thread spent the typing (% of a core): the module and
        # the page's script, style and layout (the panels' DOM updates), the rest of its tasks.
        typing_split = {name: 100.0 * (m1[metric] - m0[metric]) / typing_s for name, metric in TYPING_SPLIT}
        keys, presents = read_trace(page.evaluate("window.keyzone.trace()"))
        files = page_files(page, folder)
        # The same typing with the panels and the screen out of the page: what is left is the
        # module's and the browser's own handling of the key events.
        page.evaluate("""(() => { const s = document.createElement('style');
            s.textContent = '#panel, #screen-box { display: none !important; }';
            document.head.appendChild(s); return 1; })()""")
        plan, length = window_bench.typing_plan(max(1, presses // 2), seed + 100)
        a, t0 = renderer_cpu_ns(browser), time.monotonic_ns()
        type_keys(page, plan, length)
        hidden_typing_cpu = 100.0 * (renderer_cpu_ns(browser) - a) / (time.monotonic_ns() - t0)
        if not page.evaluate("window.keyzone.running"):
            raise RunBroke("the program ended during the run: %s" % page.evaluate("JSON.stringify(window.keyzone.ended)"))
    finally:
        browser.close()
        server.close()

    shown_at = {seq: t for t, seqs in presents for seq in seqs}
    latency = {NO_CHARACTER: [], CHARACTER: []}
    unshown = {NO_CHARACTER: 0, CHARACTER: 0}
    for seq, (t, index, kind) in keys.items():
        if kind != "down" or index not in window_bench.CLASS_OF or t < typing_start_ms * 1e6:
            continue
        cls = window_bench.CLASS_OF[index]
        if seq in shown_at:
            latency[cls].append((shown_at[seq] - t) / 1e6)
        else:
            unshown[cls] += 1
    figures = {
        "page load to first frame (ms)": first_ms,
        "CPU idle, renderer (% of a core)": idle_cpu,
        "CPU idle, renderer, a blank page (% of a core)": blank_cpu,
        "CPU idle, over the blank page (points)": idle_cpu - blank_cpu,
        "CPU typing, renderer (% of a core)": typing_cpu,
        "CPU typing, the panels and the screen hidden (% of a core)": hidden_typing_cpu,
        "CPU the first %d s after the first frame (%% of a core)" % LOAD_SETTLE_S: after_load_cpu,
        "presents while idle (from the first frame on)": presents_idle,
    }
    figures.update(typing_split)
    for cls, values in latency.items():
        if not values:
            raise RunBroke("%s: no press was shown" % cls)
        values = values + [math.inf] * unshown[cls]
        figures["presses never shown, %s" % cls] = unshown[cls]
        for p in (50, 99):
            figures["latency %s p%d (ms)" % (cls, p)] = window_bench.percentile(values, p)
    figures["download (bytes)"] = sum(size for size, _ in files.values())
    figures["download, gzip (bytes)"] = sum(packed for _, packed in files.values())
    return figures, files


def summary(runs, name):
    values = [r[name] for r in runs]
    return statistics.median(values), min(values), max(values)


def line(name, stats, goal=None, met=None):
    text = "  %-58s %10.2f  [%.2f, %.2f]" % (name, *stats)
    if goal is not None:
        text += "   goal %s: %s" % (goal, "met" if met else "MISSED")
    return text


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("web")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--idle-seconds", type=float, default=10)
    parser.add_argument("--presses", type=int, default=200, help="presses of each class per run")
    args = parser.parse_args()
    try:
        import cdp
        cdp.find_chromium()
    except ImportError:
        print("web bench skipped: Debian's python3-websocket is not installed for %s" % sys.executable)
        return 77
    except Exception as e:
        print("web bench skipped: %s" % e)
        return 77
    folder = os.path.abspath(args.web)
    if not os.path.exists(os.path.join(folder, "keyzone.js")):
        print("web bench: no page in %s (make web)" % folder)
        return 1
    build = os.path.abspath(args.build)
    keyzone = os.path.join(build, "keyzone")
    window = all(shutil.which(t) for t in ("Xvfb", "xdotool")) and os.access(keyzone, os.X_OK)
    if not window:
        print("web bench: no Xvfb, xdotool or keyzone here: the page is measured alone")

    print("machine: %d cores, load average %.1f at the start" % (os.cpu_count(), os.getloadavg()[0]))
    web_runs, window_runs, files = [], [], {}
    for i in range(args.runs):
        try:
            if window:
                figures, _ = window_bench.one_run(keyzone, build, None, args.idle_seconds, args.presses, seed=i)
                window_runs.append(figures)
            figures, files = one_web_run(cdp, folder, args.idle_seconds, args.presses, seed=i)
            web_runs.append(figures)
        except (RunBroke, window_bench.RunBroke, cdp.Timeout, RuntimeError, OSError) as e:
            print("web bench: run %d broke: %s" % (i + 1, e))
            return 1

    print("\nKeyzone's page in headless Chromium: %d runs; median [min, max]; a goal is met when every run meets it"
          % len(web_runs))
    stats = summary(web_runs, "page load to first frame (ms)")
    print(line("page load to first frame (ms)", stats, "<= %d" % FIRST_FRAME_GOAL_MS, stats[2] <= FIRST_FRAME_GOAL_MS))
    if window_runs:
        print(line("  the window: exec to first present (ms)", summary(window_runs, "start-up: exec to first present (ms)")))
    name = "CPU the first %d s after the first frame (%% of a core)" % LOAD_SETTLE_S
    print(line(name, summary(web_runs, name)))
    print(line("CPU idle, renderer (% of a core)", summary(web_runs, "CPU idle, renderer (% of a core)")))
    print(line("  a blank page in the same browser", summary(web_runs, "CPU idle, renderer, a blank page (% of a core)")))
    stats = summary(web_runs, "CPU idle, over the blank page (points)")
    print(line("CPU idle, over the blank page (points)", stats, "<= %.1f" % IDLE_CPU_OVER_BLANK_GOAL,
               stats[2] <= IDLE_CPU_OVER_BLANK_GOAL))
    if window_runs:
        print(line("  the window: CPU idle, keyzone (% of a core)", summary(window_runs, "CPU idle, keyzone (% of a core)"),
                   "<= %.1f" % window_bench.GOALS["CPU idle, keyzone (% of a core)"],
                   summary(window_runs, "CPU idle, keyzone (% of a core)")[0]
                   <= window_bench.GOALS["CPU idle, keyzone (% of a core)"]))
    stats = summary(web_runs, "CPU typing, renderer (% of a core)")
    if window_runs:
        own = summary(window_runs, "CPU typing, keyzone (% of a core)")
        goal = TYPING_CPU_RATIO_GOAL * own[0]
        print(line("CPU typing, renderer (% of a core)", stats,
                   "<= %.2f (%.1fx the window's)" % (goal, TYPING_CPU_RATIO_GOAL), stats[0] <= goal))
        print(line("  the window: CPU typing, keyzone (% of a core)", own))
    else:
        print(line("CPU typing, renderer (% of a core)", stats))
    for name, _ in TYPING_SPLIT:
        print(line("  " + name, summary(web_runs, name)))
    name = "CPU typing, the panels and the screen hidden (% of a core)"
    print(line("  " + name, summary(web_runs, name)))
    print(line("presents while idle (from the first frame on)", summary(web_runs, "presents while idle (from the first frame on)")))
    for cls in (NO_CHARACTER, CHARACTER):
        name = "presses never shown, %s" % cls
        stats = summary(web_runs, name)
        print(line(name, stats, "<= 0", stats[2] <= 0))
        if window_runs:
            own = summary(window_runs, name)
            print(line("  the window: " + name, own, "<= 0", own[2] <= 0))
        for p in (50, 99):
            name = "latency %s p%d (ms)" % (cls, p)
            stats = summary(web_runs, name)
            if window_runs:
                own = summary(window_runs, name)
                goal = own[0] + LATENCY_OVER_WINDOW_GOAL_MS
                print(line(name, stats, "<= %.1f (the window's + %.0f ms)" % (goal, LATENCY_OVER_WINDOW_GOAL_MS),
                           stats[2] <= goal))
                window_goal = window_bench.GOALS.get(name)
                print(line("  the window: " + name, own,
                           None if window_goal is None else "<= %.1f" % window_goal,
                           window_goal is not None and own[2] <= window_goal))
            else:
                print(line(name, stats))
    for name, (size, packed) in sorted(files.items()):
        print("  file %-53s %10d bytes, %d gzip" % (name, size, packed))
    total = summary(web_runs, "download, gzip (bytes)")
    print(line("download (bytes)", summary(web_runs, "download (bytes)")))
    print(line("download, gzip (bytes)", total, "<= %d" % GZIP_GOAL, total[2] <= GZIP_GOAL))
    print("machine: load average %.1f at the end" % os.getloadavg()[0])
    return 0


if __name__ == "__main__":
    sys.exit(main())

// web/keyzone-page.js: the page around the program. It owns the canvas, the key events
// and the controls; the module (keyzone.js) runs the emulated PC and calls back into the
// `page` object below. Key events wait in a queue while the program sleeps and wake it:
// nothing calls into the module while it is suspended.
"use strict";

(function () {
  const EventKind = { KeyDown: 1, KeyRepeat: 2, KeyUp: 3, FocusLost: 4, Stop: 5 };
  const DriveCPicture = "/c/Keyzone.pcx";

  const $ = (id) => document.getElementById(id);
  const canvas = $("screen");
  const box = $("screen-box");
  // A canvas in memory: each present is a copy of the part that changed, with no upload
  // to a GPU texture of its own; a tenth of the page's CPU while typing in headless Chromium.
  const context = canvas.getContext("2d", { alpha: false, willReadFrequently: true });
  const stateLine = $("state");
  const report = $("report");
  const runAgain = $("run-again");
  const keyLog = $("key-log");
  const heldNow = $("held-now");
  const mostHeld = $("most-held");
  const tester = $("tester");
  const testerSummary = $("tester-summary");
  const testerJson = $("tester-json");

  const params = new URLSearchParams(location.search);
  const profiles = params.getAll("machine").join("\n");

  // What the page is doing, for whoever looks: the state line says the same in words.
  const status = {
    running: false,
    runs: 0,
    presents: 0,
    firstFrame: null,
    firstPresentMs: null,
    lastFrame: null,
    ended: null,
    badProfile: null,
    // What broke the module, when it failed outside any run's own ending.
    failed: null,
    // The tester's report of the last run that ended, as parsed JSON.
    testerReport: null,
    // With ?trace in the address: the host's trace of key events and presents so far.
    trace: () => (module && page.tracePath ? module.FS.readFile(page.tracePath, { encoding: "utf8" }) : ""),
  };
  window.keyzone = status;

  function say(text, kind) {
    stateLine.textContent = text;
    stateLine.className = kind || "";
  }

  // ---- sleeping and waking ------------------------------------------------------------
  // The program wakes from every sleep straight into the next. A timer set inside a
  // timer's task is held back to 4 ms once they nest deep, which would sleep through the
  // 1 ms retrace: so the wake-up comes as a scheduler task where the browser has them
  // (their delays are not held back), else as a message that a timer posts, since timers
  // set in a message's task start afresh.
  const events = [];
  const scheduler = window.scheduler && typeof window.scheduler.postTask === "function" ? window.scheduler : null;
  const channel = new MessageChannel();
  let resumeSleep = null;
  let sleepId = 0;  // a wake-up meant for an earlier sleep does nothing

  function wake() {
    const resume = resumeSleep;
    resumeSleep = null;
    if (resume) resume();
  }
  channel.port1.onmessage = (message) => {
    if (message.data === sleepId) wake();
  };

  // Timers count whole milliseconds and may drop the fraction: a wake-up before the
  // deadline would only cost a second sleep, so the delay is rounded up.
  function wakeLater(ms) {
    const id = ++sleepId;
    const delay = Math.ceil(ms);
    if (scheduler) {
      scheduler.postTask(() => {
        if (id === sleepId) wake();
      }, { delay });
    } else {
      setTimeout(() => channel.port2.postMessage(id), delay);
    }
  }

  function queue(event) {
    events.push(event);
    wake();
  }

  // ---- what the module calls ----------------------------------------------------------
  const page = {
    tracePath: params.has("trace") ? "/trace.log" : "",

    sleep(ms) {
      return new Promise((resolve) => {
        resumeSleep = resolve;
        if (events.length) {
          wake();
          return;
        }
        wakeLater(ms);
      });
    },

    takeEvent() {
      return events.shift();
    },

    // changed: [x, y, w, h], the part that differs from what the canvas shows; only that
    // part is drawn, so that the browser composites no more of the page than changed.
    showPicture(pixels, width, height, changed, frame) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
      }
      const clamped = new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, pixels.length);
      context.putImageData(new ImageData(clamped, width, height), 0, 0, ...changed);
      status.presents++;
      status.lastFrame = frame;
      if (status.firstFrame === null) {
        status.firstFrame = frame;
        status.firstPresentMs = performance.now();
      }
    },

    showKeys(lines, held, most) {
      keyLog.textContent = lines;
      heldNow.textContent = held;
      mostHeld.textContent = most;
    },

    badProfile(why) {
      status.badProfile = why;
      say(`The machine profile in the address is not valid: ${why}. Nothing was run.`, "failed");
    },

    starting(biosFlags) {
      const on = (bit) => (biosFlags & bit ? "on" : "off");
      const hex = biosFlags.toString(16).toUpperCase().padStart(2, "0");
      $("locks").textContent =
        `The program powers on with Caps Lock ${on(0x40)}, Num Lock ${on(0x20)} and Scroll Lock ` +
        `${on(0x10)} (BIOS flags ${hex}h): a page cannot read your keyboard's lock lights, so they may ` +
        "not match; ?machine=bios-flags=… sets others.";
    },

    ended(kind, code, message, text) {
      status.ended = { kind, code, message, text };
      if (kind === "stopped") return;  // a new picture takes over
      if (kind === "exit") say(`The program ended with exit code ${code}.`, "ended");
      else if (kind === "run-time-error") say(`The program ended with a run-time error: ${message} (exit code ${code}).`, "ended");
      else say(`The emulated PC stopped the program: ${message}.`, "failed");
      report.textContent = text;
      report.hidden = text === "";
    },

    testerReport(json, summary) {
      if (status.ended && status.ended.kind === "stopped") return;  // a new picture takes over
      status.testerReport = JSON.parse(json);
      testerSummary.textContent = summary;
      if (testerJson.href) URL.revokeObjectURL(testerJson.href);
      testerJson.href = URL.createObjectURL(new Blob([json], { type: "application/json" }));
      tester.hidden = false;
    },
  };

  // ---- keys ---------------------------------------------------------------------------
  // While the program runs every key is its own: the browser does nothing with it.
  function onKey(e) {
    if (!status.running) return;
    e.preventDefault();
    e.stopPropagation();
    const kind = e.type === "keyup" ? EventKind.KeyUp : e.repeat ? EventKind.KeyRepeat : EventKind.KeyDown;
    queue({ kind, code: e.code, time: performance.now() });
  }
  window.addEventListener("keydown", onKey, true);
  window.addEventListener("keyup", onKey, true);

  // A page that lost the focus hears no more releases: every held key is let go now.
  function focusLost() {
    if (status.running) queue({ kind: EventKind.FocusLost, code: "", time: performance.now() });
  }
  window.addEventListener("blur", focusLost);
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) focusLost();
  });

  // ---- the screen's box: 4:3, a multiple of 320 wide where the page allows ------------
  function fitScreen() {
    const width = box.parentElement.clientWidth;
    const height = window.innerHeight * 0.8;
    let scale = Math.floor(Math.min(width / 320, height / 240));
    const w = scale >= 1 ? scale * 320 : Math.max(1, Math.floor(Math.min(width, (height * 4) / 3)));
    box.style.width = `${w}px`;
    box.style.height = `${Math.round((w * 3) / 4)}px`;
  }
  window.addEventListener("resize", fitScreen);
  fitScreen();

  // ---- fullscreen with the keyboard kept ----------------------------------------------
  const keyboardLock = navigator.keyboard && typeof navigator.keyboard.lock === "function";
  $("lock-support").textContent = keyboardLock
    ? "This browser can lock the keyboard, so in fullscreen those keys go to the program as well; holding Escape leaves fullscreen."
    : "This browser cannot lock the keyboard: those keys stay its own even in fullscreen.";
  $("fullscreen").addEventListener("click", async () => {
    try {
      await box.requestFullscreen({ navigationUI: "hide" });
      if (keyboardLock) await navigator.keyboard.lock();
    } catch (err) {
      say(`Fullscreen was refused: ${err.message}`, status.running ? "" : "ended");
    }
  });
  document.addEventListener("fullscreenchange", () => {
    if (!document.fullscreenElement && keyboardLock) navigator.keyboard.unlock();
  });

  // ---- runs ---------------------------------------------------------------------------
  let module = null;
  let currentRun = Promise.resolve();

  function run() {
    status.running = true;
    status.runs++;
    status.ended = null;
    status.firstFrame = null;
    status.firstPresentMs = null;
    runAgain.hidden = true;
    report.hidden = true;
    tester.hidden = true;
    status.testerReport = null;
    say("Running: hold Escape to quit.");
    // Keys go to the window, not to a control that would act on them once the run ends.
    if (document.activeElement && document.activeElement !== document.body) document.activeElement.blur();
    currentRun = Promise.resolve(module.ccall("keyzone_run", "number", ["string"], [profiles], { async: true }))
      .catch((err) => say(`The page's program failed: ${err}`, "failed"))
      .finally(() => {
        status.running = false;
        events.length = 0;
        if (status.badProfile === null && !(status.ended && status.ended.kind === "stopped")) {
          runAgain.hidden = false;
          runAgain.focus();
        }
      });
    return currentRun;
  }
  runAgain.addEventListener("click", () => run());

  // A fault of the module while it wakes from a sleep is thrown from the timer's task, not
  // through keyzone_run's promise: without this the page would go on saying that the
  // program runs. The module is not fit to run again after it.
  function moduleFailed(error) {
    if (!status.running || !(error instanceof WebAssembly.RuntimeError)) return;
    status.running = false;
    status.failed = String(error);
    events.length = 0;
    say(`The page's program failed: ${error}. Reload the page to run it again.`, "failed");
  }
  window.addEventListener("unhandledrejection", (e) => moduleFailed(e.reason));
  window.addEventListener("error", (e) => moduleFailed(e.error));

  // A picture of the user's runs as Keyzone.pcx on drive C:, in place of the page's own.
  async function usePicture(file) {
    if (!module || status.badProfile !== null || status.failed !== null || !file) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (status.running) {
      queue({ kind: EventKind.Stop, code: "", time: performance.now() });
      await currentRun;
    }
    module.FS.writeFile(DriveCPicture, bytes);
    run();
    say(`Running your picture ${file.name} as Keyzone.pcx: hold Escape to quit.`);
  }
  $("picture").addEventListener("change", (e) => usePicture(e.target.files[0]));
  document.addEventListener("dragover", (e) => {
    e.preventDefault();
    document.body.classList.add("dragging");
  });
  document.addEventListener("dragleave", () => document.body.classList.remove("dragging"));
  document.addEventListener("drop", (e) => {
    e.preventDefault();
    document.body.classList.remove("dragging");
    if (e.dataTransfer && e.dataTransfer.files.length) usePicture(e.dataTransfer.files[0]);
  });

  KeyzoneModule({ page }).then(
    (instance) => {
      module = instance;
      run();
    },
    (err) => say(`The program could not be loaded: ${err}`, "failed"),
  );
})();

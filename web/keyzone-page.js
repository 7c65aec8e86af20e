// web/keyzone-page.js: the page around the program. It owns the canvas, the key events, the
// map of tested keys, the key log and the controls; the module (keyzone.js) runs the
// emulated PC and calls back into the `page` object below. Key events wait in a queue while
// the program sleeps and wake it: nothing calls into the module while it is suspended.
"use strict";

(function () {
  const EventKind = { KeyDown: 1, KeyRepeat: 2, KeyUp: 3, FocusLost: 4, Stop: 5, ChatterMs: 6 };
  const DriveCPicture = "/c/Keyzone.pcx";
  const ReplayPath = "/replay.keys";
  const DefaultChatterMs = 30, MaxChatterMs = 10000;
  // Lines of the key log kept on screen; the page keeps every line to copy.
  const LogLinesShown = 1000;
  // The smallest width the panel beside the screen takes before it goes below it.
  const PanelMinWidth = 480;
  // Room under the screen for the state line, so that a run's start and end show with it.
  const StateLineRoom = 48;

  const $ = (id) => document.getElementById(id);
  const canvas = $("screen");
  const box = $("screen-box");
  const main = document.querySelector("main");
  const panel = $("panel");
  // A canvas in memory: each present is a copy of the part that changed, with no upload
  // to a GPU texture of its own; a tenth of the page's CPU while typing in headless Chromium.
  const context = canvas.getContext("2d", { alpha: false, willReadFrequently: true });
  const stateLine = $("state");
  const runSection = $("run");
  const report = $("report");
  const replayWarnings = $("replay-warnings");
  const runAgain = $("run-again");
  const keyLog = $("key-log");
  const heldNow = $("held-now");
  const mostHeld = $("most-held");
  const testedLine = $("tested");
  const keyMap = $("key-map");
  const copyState = $("copy-state");
  const chatterInput = $("chatter-ms");
  const tester = $("tester");
  const testerSummary = $("tester-summary");
  const downloads = { report: $("tester-json"), recording: $("recording"), finalState: $("final-state") };
  const languageSelect = $("language");
  // What cannot work without a program to run.
  const controls = [$("fullscreen"), $("picture"), $("reset"), $("copy-log"), chatterInput];

  const params = new URLSearchParams(location.search);
  // Each value as it stands: the module refuses a newline or a NUL in one as --machine does.
  const profiles = params.getAll("machine");
  // The profile parser's own bound, checked here too so that a long address never reaches
  // the module.
  const MaxProfileText = 65536;
  const utf8 = new TextEncoder();
  const tooLong = profiles.some((p) => p.length > MaxProfileText || utf8.encode(p).length > MaxProfileText);

  // Text the user gave, shown on the page as the module's messages show it: control
  // characters as \xHH, characters that show nothing or turn the text around as \u{...}.
  function printable(text) {
    return text.replace(/\\/g, "\\\\")
      .replace(/[\u0000-\u001f\u007f-\u009f]/g, (c) => "\\x" + c.charCodeAt(0).toString(16).padStart(2, "0"))
      .replace(/[\p{Cf}\p{Zl}\p{Zp}]/gu, (c) => "\\u{" + c.codePointAt(0).toString(16) + "}");
  }

  // What the page is doing, for whoever looks: the state line says the same in words.
  const status = {
    running: false,
    runs: 0,
    presents: 0,
    firstFrame: null,
    firstPresentMs: null,
    lastFrame: null,
    ended: null,
    // Why the address cannot be run (a machine profile or a chatter threshold), or null.
    badAddress: null,
    badProfile: null,
    badRecording: null,
    // What broke the module, when it failed outside any run's own ending.
    failed: null,
    language: null,
    chatterMs: DefaultChatterMs,
    // Every entry of this run's key log: {line, index, event}.
    log: [],
    tested: 0,
    // The tester's report of the last run that ended, as parsed JSON, and what it left.
    testerReport: null,
    finalState: null,
    recording: null,
    // With ?trace in the address: the host's trace of key events and presents so far.
    trace: () => (module && page.tracePath ? module.FS.readFile(page.tracePath, { encoding: "utf8" }) : ""),
  };
  window.keyzone = status;

  // ---- the page's words ---------------------------------------------------------------
  const texts = window.KeyzoneTexts;

  function savedLanguage() {
    try {
      return localStorage.getItem("keyzone-language");
    } catch (err) {
      return null;  // storage refused, as from file:// in some browsers
    }
  }

  function browserLanguage() {
    for (const tag of navigator.languages || [navigator.language]) {
      const base = String(tag || "").toLowerCase().split("-")[0];
      if (base in texts) return base;
    }
    return "en";
  }

  let language = texts[savedLanguage()] ? savedLanguage() : browserLanguage();
  const text = (key, args = []) => {
    const t = texts[language][key];
    return typeof t === "function" ? t(...args) : t;
  };

  // The state line, kept as what it says rather than in words, so that it follows the
  // language.
  let stateSaid = { key: "loading", args: [], kind: "" };
  function say(key, args = [], kind = "") {
    stateSaid = { key, args, kind };
    stateLine.textContent = text(key, args);
    stateLine.className = kind;
  }

  let locksSaid = null;
  let copySaid = null;

  function applyLanguage() {
    status.language = language;
    document.documentElement.lang = language;
    languageSelect.value = language;
    for (const el of document.querySelectorAll("[data-text]")) el.textContent = text(el.dataset.text);
    for (const el of document.querySelectorAll("[data-title]")) el.title = text(el.dataset.title);
    for (const el of document.querySelectorAll("[data-label]")) el.setAttribute("aria-label", text(el.dataset.label));
    $("lock-support").textContent = text(keyboardLock ? "lockSupportYes" : "lockSupportNo");
    if (locksSaid) $("locks").textContent = text("locks", locksSaid);
    copyState.textContent = copySaid ? text(...copySaid) : "";
    say(stateSaid.key, stateSaid.args, stateSaid.kind);
    showTested();
  }

  languageSelect.addEventListener("change", () => {
    if (!(languageSelect.value in texts)) return;
    language = languageSelect.value;
    try {
      localStorage.setItem("keyzone-language", language);
    } catch (err) {
      // The choice then lasts as long as the page.
    }
    applyLanguage();
  });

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

  // ---- the map of tested keys and the key log -------------------------------------------
  let caps = new Map();  // scan index -> the map's key
  const tested = new Set();
  let held = new Set(), chattered = new Set(), stuck = new Set();
  const logLines = [];

  function showTested() {
    const said = caps.size ? text("tested", [tested.size, caps.size]) : "";
    if (testedLine.textContent !== said) testedLine.textContent = said;
    status.tested = tested.size;
  }

  // Only the keys whose marks changed are touched: every change of the page costs the
  // browser a style pass over what it touched.
  const marked = new Map();  // scan index -> the marks it shows, as one string
  function showMap() {
    for (const [index, cap] of caps) {
      const marks = `${tested.has(index) ? "tested " : ""}${held.has(index) ? "held " : ""}` +
        `${chattered.has(index) ? "chatter " : ""}${stuck.has(index) ? "stuck" : ""}`;
      if (marked.get(index) === marks) continue;
      marked.set(index, marks);
      cap.className = `cap ${marks}`.trim();
    }
    showTested();
  }

  // The map's keys scale with it: a quarter of a key's width for their names.
  function fitMap() {
    keyMap.style.fontSize = `${Math.max(6, keyMap.clientWidth / 22.5 / 3.2)}px`;
  }

  // A block of its own for each line, so that a new one is laid out alone.
  function appendLogLine(entry) {
    const line = document.createElement("div");
    const e = entry.event;
    if (e.chatter) line.className = "chatter";
    else if (e.stuck) line.className = "stuck";
    else if (entry.index === null) line.className = "no-key";
    line.textContent = entry.line;
    keyLog.appendChild(line);
  }

  // The log follows its newest line unless the reader scrolled back; it is scrolled once a
  // frame, so that a new line costs no layout of its own.
  let logFollows = true;
  let logScroll = 0;
  keyLog.addEventListener("scroll", () => {
    logFollows = keyLog.scrollTop + keyLog.clientHeight >= keyLog.scrollHeight - 4;
  }, { passive: true });
  function followLog() {
    if (logScroll) return;
    logScroll = requestAnimationFrame(() => {
      logScroll = 0;
      if (logFollows) keyLog.scrollTop = keyLog.scrollHeight;
    });
  }

  // What the host says beside the picture, brought up to date with it.
  function showPanel(update) {
    for (const entry of update.entries) {
      status.log.push(entry);
      logLines.push(entry.line);
      appendLogLine(entry);
      if (entry.index !== null && entry.event.action === "press") tested.add(entry.index);
    }
    while (keyLog.childNodes.length > LogLinesShown) keyLog.removeChild(keyLog.firstChild);
    if (update.entries.length) followLog();
    held = new Set(update.held);
    chattered = new Set(update.chattered);
    stuck = new Set(update.stuck);
    if (heldNow.textContent !== String(update.held.length)) heldNow.textContent = update.held.length;
    if (mostHeld.textContent !== String(update.most_held)) mostHeld.textContent = update.most_held;
    showMap();
  }

  function clearPanels() {
    logFollows = true;
    logLines.length = 0;
    status.log = [];
    keyLog.textContent = "";
    tested.clear();
    held = new Set();
    chattered = new Set();
    stuck = new Set();
    heldNow.textContent = "0";
    mostHeld.textContent = "0";
    copySaid = null;
    copyState.textContent = "";
    showMap();
  }

  // The tally starts again; the program goes on, and so do the log and the report.
  $("reset").addEventListener("click", (e) => {
    tested.clear();
    showMap();
    e.currentTarget.blur();
  });

  // Where the clipboard's own interface is not offered (a page from file://), a selection of
  // a field of the page's own is copied.
  function copyBySelection(all) {
    const area = document.createElement("textarea");
    area.value = all;
    area.setAttribute("readonly", "");
    area.style.position = "fixed";
    area.style.opacity = "0";
    document.body.appendChild(area);
    area.select();
    const copied = document.execCommand("copy");
    area.remove();
    return copied;
  }

  // Every line of the run, the ones no longer on screen too.
  $("copy-log").addEventListener("click", async (e) => {
    e.currentTarget.blur();
    const all = logLines.map((line) => line + "\n").join("");
    let copied = false;
    try {
      await navigator.clipboard.writeText(all);
      copied = true;
    } catch (err) {
      copied = copyBySelection(all);
    }
    copySaid = copied ? ["copied", [logLines.length]] : ["copyFailed"];
    copyState.textContent = text(...copySaid);
  });

  // ---- the chatter threshold -------------------------------------------------------------
  function parseChatterMs(value) {
    const t = String(value).trim();
    if (!/^[0-9]{1,5}$/.test(t) || Number(t) > MaxChatterMs) return null;
    return Number(t);
  }

  // The report counts the whole run again with it, and the log judges later events by it.
  chatterInput.addEventListener("change", () => {
    const ms = parseChatterMs(chatterInput.value);
    if (ms === null) return;
    status.chatterMs = ms;
    if (status.running) queue({ kind: EventKind.ChatterMs, code: "", time: performance.now(), value: ms });
  });
  chatterInput.addEventListener("keydown", (e) => {
    if (e.key === "Enter") chatterInput.blur();
  });

  // ---- what the module calls ----------------------------------------------------------
  const links = {};
  function offer(name, content, type) {
    const link = downloads[name];
    if (links[name]) URL.revokeObjectURL(links[name]);
    links[name] = content === null ? null : URL.createObjectURL(new Blob([content], { type }));
    if (links[name]) link.href = links[name];
    else link.removeAttribute("href");
    link.parentElement.hidden = content === null;
  }

  function badAddress(key, args) {
    status.badAddress = text(key, args);
    say(key, args, "failed");
    for (const control of controls) control.disabled = true;
  }

  const page = {
    tracePath: params.has("trace") ? "/trace.log" : "",
    profiles,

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

    showKeys(update) {
      showPanel(update);
    },

    badProfile(why) {
      status.badProfile = why;
      badAddress("badProfile", [why]);
    },

    badRecording(why) {
      status.badRecording = why;
      say("badRecording", [why], "failed");
    },

    replaying(warnings) {
      replayWarnings.textContent = warnings;
      replayWarnings.hidden = warnings === "";
    },

    starting(biosFlags) {
      locksSaid = [biosFlags & 0x40, biosFlags & 0x20, biosFlags & 0x10, biosFlags.toString(16).toUpperCase().padStart(2, "0")];
      $("locks").textContent = text("locks", locksSaid);
    },

    // The same words however the run ended and however soon: its code, and the first line
    // of the screen it left.
    ended(kind, code, message, screenText) {
      status.ended = { kind, code, message, text: screenText };
      if (kind === "stopped") return;  // another run takes over
      const firstLine = screenText.split("\n").map((line) => line.trim()).find((line) => line) || "";
      if (kind === "exit") say("endedExit", [code, firstLine], "ended");
      else if (kind === "run-time-error") say("endedRunTimeError", [code, message], "ended");
      else if (kind === "replay-end") say("endedReplay", [], "ended");
      else say("endedFault", [code, message], "failed");
      report.textContent = screenText;
      report.hidden = screenText === "";
    },

    runOutputs(finalState, recordingPath) {
      if (status.ended && status.ended.kind === "stopped") return;
      status.finalState = finalState;
      status.recording = module.FS.readFile(recordingPath, { encoding: "utf8" });
      offer("finalState", finalState, "application/json");
      offer("recording", status.recording, "text/plain");
    },

    testerReport(json, summary) {
      if (status.ended && status.ended.kind === "stopped") return;
      status.testerReport = JSON.parse(json);
      testerSummary.textContent = summary;
      offer("report", json, "application/json");
      tester.hidden = false;
    },
  };

  // ---- keys ---------------------------------------------------------------------------
  // Keys that went down while the page's controls had the keyboard (the Enter that pressed
  // Run again): their repeats and releases are not the new run's.
  const downBeforeRun = new Set();

  // While the program runs every key is its own: the browser does nothing with it. A field
  // of the page being typed in keeps its keys.
  function onKey(e) {
    if (!status.running) {
      if (e.type === "keydown") downBeforeRun.add(e.code);
      else downBeforeRun.delete(e.code);
      return;
    }
    if (e.target === chatterInput || e.target === languageSelect) return;
    e.preventDefault();
    e.stopPropagation();
    if (downBeforeRun.has(e.code)) {
      if (e.type === "keyup") downBeforeRun.delete(e.code);
      if (e.type === "keyup" || e.repeat) return;
      downBeforeRun.delete(e.code);
    }
    const kind = e.type === "keyup" ? EventKind.KeyUp : e.repeat ? EventKind.KeyRepeat : EventKind.KeyDown;
    queue({ kind, code: e.code, time: performance.now() });
  }
  window.addEventListener("keydown", onKey, true);
  window.addEventListener("keyup", onKey, true);

  // A page that lost the focus hears no more releases: every held key is let go now.
  function focusLost() {
    downBeforeRun.clear();
    if (status.running) queue({ kind: EventKind.FocusLost, code: "", time: performance.now() });
  }
  window.addEventListener("blur", focusLost);
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) focusLost();
  });

  // A click on the screen or the map gives the keys back to the program.
  for (const area of [box, keyMap]) {
    area.addEventListener("click", () => {
      if (document.activeElement && document.activeElement !== document.body) document.activeElement.blur();
    });
  }

  // ---- sizes ----------------------------------------------------------------------------
  // The screen's box is 4:3. Narrower than 640 CSS pixels it takes the whole width; from
  // there on it is a whole multiple of 320 pixels wide, at least twice, as large as the
  // page's height allows, beside the panel where both fit. In fullscreen, a whole multiple
  // where the screen holds one.
  function fitScreen() {
    if (document.fullscreenElement === box) {
      const scale = Math.floor(Math.min(innerWidth / 320, innerHeight / 240));
      const w = scale >= 1 ? scale * 320 : Math.min(innerWidth, (innerHeight * 4) / 3);
      canvas.style.width = `${w}px`;
      canvas.style.height = `${(w * 3) / 4}px`;
      return;
    }
    canvas.style.width = "";
    canvas.style.height = "";
    const viewWidth = document.documentElement.clientWidth;
    let w;
    if (viewWidth < 640 || main.clientWidth < 640) {
      w = Math.min(viewWidth, main.clientWidth);
    } else {
      const room = main.clientWidth;
      const gap = parseFloat(getComputedStyle(main).columnGap) || 0;
      const height = innerHeight - main.getBoundingClientRect().top - scrollY - StateLineRoom;
      const beside = Math.floor(Math.min((room - gap - PanelMinWidth) / 320, height / 240));
      const alone = Math.floor(Math.min(room / 320, height / 240));
      w = Math.max(2, beside >= 2 ? beside : alone) * 320;
    }
    box.style.width = `${w}px`;
    box.style.height = `${Math.round((w * 3) / 4)}px`;
    // Beside the screen, the panel is as tall as it and the log takes what the map leaves.
    const besideScreen = panel.getBoundingClientRect().top === box.getBoundingClientRect().top;
    panel.style.height = besideScreen ? box.style.height : "";
    panel.classList.toggle("beside", besideScreen);
    fitMap();
  }
  window.addEventListener("resize", fitScreen);

  // ---- fullscreen with the keyboard kept ----------------------------------------------
  const keyboardLock = navigator.keyboard && typeof navigator.keyboard.lock === "function";
  $("fullscreen").addEventListener("click", async () => {
    try {
      await box.requestFullscreen({ navigationUI: "hide" });
      if (keyboardLock) await navigator.keyboard.lock();
    } catch (err) {
      say("fullscreenRefused", [err.message], status.running ? "" : "ended");
    }
  });
  document.addEventListener("fullscreenchange", () => {
    if (!document.fullscreenElement && keyboardLock) navigator.keyboard.unlock();
    fitScreen();
  });

  // At the end of a run the page comes back: out of fullscreen, the keyboard free.
  async function leaveFullscreen() {
    if (keyboardLock) navigator.keyboard.unlock();
    if (!document.fullscreenElement) return;
    try {
      await document.exitFullscreen();
    } catch (err) {
      // Already on its way out.
    }
  }

  // ---- runs ---------------------------------------------------------------------------
  let module = null;
  let currentRun = Promise.resolve();

  // How the run ended is in view, and the keyboard is the page's controls'.
  async function showEnd() {
    if (status.badAddress !== null || status.failed !== null) return;
    if (status.ended && status.ended.kind === "stopped") return;
    await leaveFullscreen();
    runAgain.hidden = false;
    runAgain.focus({ preventScroll: true });
    runSection.scrollIntoView({ block: "start" });
  }

  // start: what the state line says while it runs; replayPath: a recording to play back.
  function run(start = ["running", []], replayPath = "") {
    clearPanels();
    status.running = true;
    status.runs++;
    status.ended = null;
    status.badRecording = null;
    status.firstFrame = null;
    status.firstPresentMs = null;
    status.testerReport = null;
    status.finalState = null;
    status.recording = null;
    runAgain.hidden = true;
    report.hidden = true;
    replayWarnings.hidden = true;
    tester.hidden = true;
    say(start[0], start[1]);
    // Keys go to the window, not to a control that would act on them once the run ends.
    if (document.activeElement && document.activeElement !== document.body) document.activeElement.blur();
    currentRun = Promise.resolve(module.ccall("keyzone_run", "number", ["number", "string"],
      [status.chatterMs, replayPath], { async: true }))
      .catch((err) => say("failed", [String(err)], "failed"))
      .finally(() => {
        status.running = false;
        events.length = 0;
        return showEnd();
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
    say("moduleFailed", [String(error)], "failed");
    for (const control of controls) control.disabled = true;
  }
  window.addEventListener("unhandledrejection", (e) => moduleFailed(e.reason));
  window.addEventListener("error", (e) => moduleFailed(e.error));

  // A picture of the user's runs as Keyzone.pcx on drive C:, in place of the page's own; a
  // recording (.keys) is played back on the picture drive C: holds.
  async function useFile(file) {
    if (!module || status.badAddress !== null || status.failed !== null || !file) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (status.running) {
      queue({ kind: EventKind.Stop, code: "", time: performance.now() });
      await currentRun;
    }
    if (/\.keys$/i.test(file.name)) {
      module.FS.writeFile(ReplayPath, bytes);
      run(["replaying", [printable(file.name)]], ReplayPath);
    } else {
      module.FS.writeFile(DriveCPicture, bytes);
      run(["runningPicture", [printable(file.name)]]);
    }
  }
  $("picture").addEventListener("change", (e) => {
    const file = e.target.files[0];
    e.target.value = "";
    useFile(file);
  });
  document.addEventListener("dragover", (e) => {
    e.preventDefault();
    document.body.classList.add("dragging");
  });
  document.addEventListener("dragleave", () => document.body.classList.remove("dragging"));
  document.addEventListener("drop", (e) => {
    e.preventDefault();
    document.body.classList.remove("dragging");
    if (e.dataTransfer && e.dataTransfer.files.length) useFile(e.dataTransfer.files[0]);
  });

  // ---- start ----------------------------------------------------------------------------
  if (navigator.maxTouchPoints > 0) $("touch-note").hidden = false;
  if (params.has("chatter-ms")) {
    const ms = parseChatterMs(params.get("chatter-ms"));
    if (ms === null) badAddress("badChatter", [params.get("chatter-ms")]);
    else status.chatterMs = ms;
  }
  chatterInput.value = status.chatterMs;
  applyLanguage();
  fitScreen();

  KeyzoneModule({ page }).then(
    (instance) => {
      module = instance;
      const map = KeyzoneMap.build(keyMap, JSON.parse(module.ccall("keyzone_keys", "string", [], [])));
      caps = map.byIndex;
      status.unplacedKeys = map.unplaced;
      showMap();
      fitScreen();
      if (tooLong) {
        page.badProfile(`machine profile: longer than ${MaxProfileText} characters`);
        return;
      }
      if (status.badAddress === null) run();
    },
    (err) => say("loadFailed", [String(err)], "failed"),
  );
})();

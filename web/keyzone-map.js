// web/keyzone-map.js: the map of tested keys beside the program's screen. Its keys are the
// keyboard's 105 as the module lists them (scan index, the name the tester's report gives
// it, its KeyboardEvent.code); this file only says where each lies, by its code, in units
// of a letter key, and how its keycap's name is shortened to fit. The program's own screen
// is never drawn over.
"use strict";

window.KeyzoneMap = (function () {
  // [code, x, y, width, height]: blocks a quarter key apart, the function row apart from the
  // rest, Enter and the keypad's + and Enter two rows high.
  const FunctionRow = 0, Row1 = 1.25, Row2 = 2.25, Row3 = 3.25, Row4 = 4.25, Row5 = 5.25;
  const Nav = 15.25, Pad = 18.5;
  const places = [
    ["Escape", 0, FunctionRow],
    ["F1", 2, FunctionRow], ["F2", 3, FunctionRow], ["F3", 4, FunctionRow], ["F4", 5, FunctionRow],
    ["F5", 6.5, FunctionRow], ["F6", 7.5, FunctionRow], ["F7", 8.5, FunctionRow], ["F8", 9.5, FunctionRow],
    ["F9", 11, FunctionRow], ["F10", 12, FunctionRow], ["F11", 13, FunctionRow], ["F12", 14, FunctionRow],
    ["PrintScreen", Nav, FunctionRow], ["ScrollLock", Nav + 1, FunctionRow], ["Pause", Nav + 2, FunctionRow],

    ["Backquote", 0, Row1], ["Digit1", 1, Row1], ["Digit2", 2, Row1], ["Digit3", 3, Row1], ["Digit4", 4, Row1],
    ["Digit5", 5, Row1], ["Digit6", 6, Row1], ["Digit7", 7, Row1], ["Digit8", 8, Row1], ["Digit9", 9, Row1],
    ["Digit0", 10, Row1], ["Minus", 11, Row1], ["Equal", 12, Row1], ["Backspace", 13, Row1, 2],
    ["Insert", Nav, Row1], ["Home", Nav + 1, Row1], ["PageUp", Nav + 2, Row1],
    ["NumLock", Pad, Row1], ["NumpadDivide", Pad + 1, Row1], ["NumpadMultiply", Pad + 2, Row1],
    ["NumpadSubtract", Pad + 3, Row1],

    ["Tab", 0, Row2, 1.5], ["KeyQ", 1.5, Row2], ["KeyW", 2.5, Row2], ["KeyE", 3.5, Row2], ["KeyR", 4.5, Row2],
    ["KeyT", 5.5, Row2], ["KeyY", 6.5, Row2], ["KeyU", 7.5, Row2], ["KeyI", 8.5, Row2], ["KeyO", 9.5, Row2],
    ["KeyP", 10.5, Row2], ["BracketLeft", 11.5, Row2], ["BracketRight", 12.5, Row2], ["Enter", 13.75, Row2, 1.25, 2],
    ["Delete", Nav, Row2], ["End", Nav + 1, Row2], ["PageDown", Nav + 2, Row2],
    ["Numpad7", Pad, Row2], ["Numpad8", Pad + 1, Row2], ["Numpad9", Pad + 2, Row2], ["NumpadAdd", Pad + 3, Row2, 1, 2],

    ["CapsLock", 0, Row3, 1.75], ["KeyA", 1.75, Row3], ["KeyS", 2.75, Row3], ["KeyD", 3.75, Row3],
    ["KeyF", 4.75, Row3], ["KeyG", 5.75, Row3], ["KeyH", 6.75, Row3], ["KeyJ", 7.75, Row3], ["KeyK", 8.75, Row3],
    ["KeyL", 9.75, Row3], ["Semicolon", 10.75, Row3], ["Quote", 11.75, Row3], ["Backslash", 12.75, Row3],
    ["Numpad4", Pad, Row3], ["Numpad5", Pad + 1, Row3], ["Numpad6", Pad + 2, Row3],

    ["ShiftLeft", 0, Row4, 1.25], ["IntlBackslash", 1.25, Row4], ["KeyZ", 2.25, Row4], ["KeyX", 3.25, Row4],
    ["KeyC", 4.25, Row4], ["KeyV", 5.25, Row4], ["KeyB", 6.25, Row4], ["KeyN", 7.25, Row4], ["KeyM", 8.25, Row4],
    ["Comma", 9.25, Row4], ["Period", 10.25, Row4], ["Slash", 11.25, Row4], ["ShiftRight", 12.25, Row4, 2.75],
    ["ArrowUp", Nav + 1, Row4],
    ["Numpad1", Pad, Row4], ["Numpad2", Pad + 1, Row4], ["Numpad3", Pad + 2, Row4],
    ["NumpadEnter", Pad + 3, Row4, 1, 2],

    ["ControlLeft", 0, Row5, 1.25], ["MetaLeft", 1.25, Row5, 1.25], ["AltLeft", 2.5, Row5, 1.25],
    ["Space", 3.75, Row5, 6.25], ["AltRight", 10, Row5, 1.25], ["MetaRight", 11.25, Row5, 1.25],
    ["ContextMenu", 12.5, Row5, 1.25], ["ControlRight", 13.75, Row5, 1.25],
    ["ArrowLeft", Nav, Row5], ["ArrowDown", Nav + 1, Row5], ["ArrowRight", Nav + 2, Row5],
    ["Numpad0", Pad, Row5, 2], ["NumpadDecimal", Pad + 2, Row5],
  ];
  const Width = Pad + 4, Height = Row5 + 1;
  const placeOf = new Map(places.map(([code, x, y, w = 1, h = 1]) => [code, { x, y, w, h }]));

  // The keycap's words where they fit on the map's small keys; the full name is the key's
  // title. A keypad key is named by its keycap alone: the map shows where it is.
  const short = {
    "Impr écran": "Impr", "Arrêt défil": "Défil", "Retour arrière": "Retour",
    "Maj gauche": "Maj", "Maj droite": "Maj", "Ctrl gauche": "Ctrl", "Ctrl droite": "Ctrl",
    "Windows gauche": "Win", "Windows droite": "Win", "Alt Gr": "AltGr", "Page préc": "Pg↑", "Page suiv": "Pg↓",
    "Flèche haut": "↑", "Flèche gauche": "←", "Flèche bas": "↓", "Flèche droite": "→", "Verr num": "Num",
    "Origine": "Orig", "Espace": "",
  };
  function shortName(name) {
    if (name in short) return short[name];
    return name.replace(/ \(pavé\)$/, "");
  }

  // keys: the module's list. Returns the keys the map could not place (none, when this
  // file and the module agree on the keyboard).
  function build(container, keys) {
    container.textContent = "";
    container.style.aspectRatio = `${Width} / ${Height}`;
    const byIndex = new Map();
    const unplaced = [];
    for (const key of keys) {
      const place = placeOf.get(key.code);
      if (!place) {
        unplaced.push(key.code);
        continue;
      }
      const cap = document.createElement("span");
      cap.className = "cap";
      cap.dataset.index = key.index;
      cap.dataset.code = key.code;
      cap.title = key.name;
      cap.textContent = shortName(key.name);
      // A quarter of a unit's gap around each key, drawn as its margin inside its place.
      cap.style.left = `${(place.x / Width) * 100}%`;
      cap.style.top = `${(place.y / Height) * 100}%`;
      cap.style.width = `${(place.w / Width) * 100}%`;
      cap.style.height = `${(place.h / Height) * 100}%`;
      container.appendChild(cap);
      byIndex.set(key.index, cap);
    }
    return { byIndex, unplaced };
  }

  return { build, shortName, places: placeOf };
})();

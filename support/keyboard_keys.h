// support/keyboard_keys.h: the 105 keys of the French keyboard the viewer shows, the one
// list of them, in the order of the keyboard, row by row. Each key has its scan index (the
// make code, plus 128 behind E0h; Pause, which has none, the palette entry of its toggle),
// the name a tester reads (the keycap's French legend, with its side or its block where two
// keys share one) and its position as the hosts name it. The frontends' key positions, the
// tester's report and the keyboard picture are all drawn from it.
#pragma once
#include <cstdint>
#include <span>

struct KeyboardKey {
    uint8_t scanIndex;
    const char* name;   // UTF-8
    uint16_t usage;     // USB HID usage on the keyboard page, which is what SDL's scancodes are
    const char* code;   // KeyboardEvent.code
};

std::span<const KeyboardKey> KeyboardKeys();
// nullptr for an index that is no key of the keyboard.
const KeyboardKey* KeyboardKeyOf(uint8_t scanIndex);

// host/common/keyboard_keys.h: the 105 keys of the French keyboard the viewer shows, each with a
// name a tester reads (the keycap's French legend, with its side or its block where two
// keys share one) and its scan index, in the order of the keyboard, row by row.
#pragma once
#include <cstdint>
#include <span>

struct KeyboardKey {
    uint8_t scanIndex;
    const char* name;  // UTF-8
};

std::span<const KeyboardKey> KeyboardKeys();
// nullptr for an index that is no key of the keyboard.
const KeyboardKey* KeyboardKeyOf(uint8_t scanIndex);

// host/window/scancode_table.h: keys by their position (SDL scancodes, never keycodes) as the
// scan-code set 1 bytes a PC keyboard sends for them, through the table both frontends share.
#pragma once
#include <SDL_keyboard.h>
#include <SDL_scancode.h>

#include <cstdint>
#include <vector>

#include "host/common/key_positions.h"

// The position of an SDL scancode; nullptr for a key the PC keyboard does not have.
const KeyPosition* ScancodePosition(SDL_Scancode key);
// The bytes for one key event at that position. mods is SDL's modifier state at the event
// (Print Screen and Pause send other bytes under modifiers). E0-prefixed keys come without
// the fake shifts real keyboards wrap around some of them: the driver ignores those anyway.
std::vector<uint8_t> KeyBytes(const KeyPosition& key, KeyAction action, uint16_t mods);

// Caps Lock, Num Lock and Scroll Lock of the host as bits 6, 5 and 4 of the BIOS flag byte.
uint8_t BiosLockFlags(uint16_t mods);

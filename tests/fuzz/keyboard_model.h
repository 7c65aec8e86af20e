// tests/fuzz/keyboard_model.h: the keyboard driver as a French AZERTY keyboard and its
// scan codes define it, written out again on its own from the layout tables, so that a
// run of the real driver can be checked byte for byte against it. It keeps no buffer of its
// own: the caller says whether the real one was full when the byte came.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

struct KeyboardModel {
    std::array<uint8_t, 256> keyDown{};
    uint8_t ctrl = 0, alt = 0, upper = 0, numLock = 0, scrollLock = 0, insert = 0;
    uint8_t overrun = 0, deadKey = 0, extended = 0, pause = 0;

    // The lock and shift states that installing the driver takes from the BIOS flag byte.
    void Install(uint8_t biosFlags);

    // One controller byte. What it produced: the character the byte's key gives (0 for
    // none), whether that character found the buffer full and was dropped (with the rest of
    // the key's work), and whether the overrun clear ran, which empties the buffer, the
    // character just added included.
    struct Step {
        uint8_t character = 0;
        bool dropped = false;
        bool cleared = false;
    };
    Step Byte(uint8_t b, bool bufferFull);

    // The character of a key going down, with the dead key applied; clears a used dead key.
    uint8_t Translate(uint8_t scanIndex);
};

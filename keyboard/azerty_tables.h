// keyboard/azerty_tables.h: the AZERTY layout and the dead-key compositions, as constant
// tables for TranslateScan.
#pragma once
#include <array>
#include <cstdint>

enum class KeyKind : uint8_t {
    None,     // gives no character
    Shifted,  // plain or upper
    AltGr,    // alt while AltDown, else plain or upper
    Keypad,   // numLock while NumLockOn, else plain (the editing key's code)
    Fixed,    // plain, whatever the state
};

struct KeyLayout {
    KeyKind kind = KeyKind::None;
    uint8_t plain = 0, upper = 0, alt = 0, numLock = 0;
};

// By ScanIndex.
extern const std::array<KeyLayout, 256> AzertyLayout;

struct Composition {
    uint8_t deadKey, base, result;
};
extern const std::array<Composition, 13> Compositions;

// host/common/key_positions.h: the keys of a PC keyboard by their position, and the
// scan-code set 1 bytes each sends. Both frontends read this one table, made from the
// keyboard's list of keys (support/keyboard_keys.h): a row names a position by its USB HID
// usage (which is what SDL's scancodes are) and by the code a browser's KeyboardEvent gives
// it, so the window and the page cannot disagree on what a key sends.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

enum class KeyAction { Press, Repeat, Release };

// The modifiers that change what Print Screen and Pause send; left and right count alike.
struct KeyModifiers {
    bool shift = false, ctrl = false, alt = false;
};

// Most keys send their make code and, on release, the same with bit 7 set; these do not.
enum class KeyRule : uint8_t {
    Plain,
    PrintScreen,  // its bytes hang on the modifiers
    SysRq,        // Print Screen as some systems report it under Alt: a key of its own
    Pause,        // one sequence on the first press, Break under Ctrl, nothing else
};

struct KeyPosition {
    uint16_t usage;    // USB HID usage on the keyboard page; 0 for a second code of a key
    const char* code;  // KeyboardEvent.code; nullptr where browsers have no name for it
    uint8_t make;      // the make code of a plain key, without its E0
    bool extended;     // sent behind E0
    KeyRule rule;
};

// Every row: the keys as the keyboard lays them out, then the second names of some.
std::span<const KeyPosition> KeyPositions();
// nullptr for a key a PC keyboard does not have.
const KeyPosition* KeyPositionOfUsage(uint16_t usage);
const KeyPosition* KeyPositionOfCode(std::string_view code);

// The key's index on the viewer's keyboard (its make code, plus 128 behind E0h; 100 for
// Pause), the palette entry it is painted in. SysRq is the Print Screen key.
uint8_t ScanIndexOf(const KeyPosition& key);

// The bytes for one key event. E0-prefixed keys come without the fake shifts real
// keyboards wrap around some of them: the driver ignores those anyway.
std::vector<uint8_t> KeyPositionBytes(const KeyPosition& key, KeyAction action, KeyModifiers mods);

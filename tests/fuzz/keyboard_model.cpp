// tests/fuzz/keyboard_model.cpp: the layout and the byte rules. Values are code page 850.
#include "tests/fuzz/keyboard_model.h"

namespace {

// Works out, one controller byte at a time, the character, flags and key table that the real
// driver is compared with. Install sets the starting lock states; after that Byte resolves
// prefixes and releases, asks Translate for the character of a key going down, and only then
// applies the key's own effect on the state. Translate searches four tables that share no scan
// code, then applies a pending dead key. Keys sent after an E0h prefix are looked up with bit 7
// set, so 72 becomes 200.
struct Pair {
    uint8_t scan, plain, shifted;
};
// Keys whose character follows the upper-case state alone.
constexpr Pair ShiftKeys[] = {
    {2, 38, 49},    {16, 97, 65},  {17, 122, 90}, {18, 101, 69}, {19, 114, 82}, {20, 116, 84},
    {21, 121, 89},  {22, 117, 85}, {23, 105, 73}, {24, 111, 79}, {25, 112, 80}, {30, 113, 81},
    {31, 115, 83},  {32, 100, 68}, {33, 102, 70}, {34, 103, 71}, {35, 104, 72}, {36, 106, 74},
    {37, 107, 75},  {38, 108, 76}, {39, 109, 77}, {40, 151, 37}, {43, 42, 230}, {44, 119, 87},
    {45, 120, 88},  {46, 99, 67},  {47, 118, 86}, {48, 98, 66},  {49, 110, 78}, {50, 44, 63},
    {51, 59, 46},   {52, 58, 47},  {53, 33, 245}, {86, 60, 62},
};

// A 0 under altGr means no character; for scan 3 that combination is the tilde dead key, which
// Byte sets.
struct Triple {
    uint8_t scan, plain, shifted, altGr;
};
// The top row and the $ key: AltGr wins over Shift.
constexpr Triple AltGrKeys[] = {
    {3, 130, 50, 0},   {4, 34, 51, 35},  {5, 39, 52, 123}, {6, 40, 53, 91},  {7, 45, 54, 124},
    {8, 138, 55, 96},  {9, 95, 56, 92},  {10, 135, 57, 94}, {11, 133, 48, 64}, {12, 41, 248, 93},
    {13, 61, 43, 125}, {27, 36, 156, 207},
};

struct Keypad {
    uint8_t scan, withoutNumLock, withNumLock;
};
// Without Num Lock the code is the scan code plus 128, the same as the separate navigation keys
// give in FixedKeys; only 76, the middle key, gives nothing.
constexpr Keypad KeypadKeys[] = {
    {71, 199, 55}, {72, 200, 56}, {73, 201, 57}, {75, 203, 52}, {76, 0, 53}, {77, 205, 54},
    {79, 207, 49}, {80, 208, 50}, {81, 209, 51}, {82, 210, 48}, {83, 211, 46},
};

struct Fixed {
    uint8_t scan, character;
};
constexpr Fixed FixedKeys[] = {
    {1, 27},    {14, 8},    {15, 9},    {28, 13},   {41, 253},  {55, 42},   {57, 32},
    {59, 187},  {60, 188},  {61, 189},  {62, 190},  {63, 191},  {64, 192},  {65, 193},
    {66, 194},  {67, 195},  {68, 196},  {74, 45},   {78, 43},   {87, 133},  {88, 134},
    {156, 13},  {181, 47},  {199, 199}, {200, 200}, {201, 201}, {203, 203}, {205, 205},
    {207, 207}, {208, 208}, {209, 209}, {210, 210}, {211, 211}, {219, 182}, {220, 183},
    {221, 184},
};

struct Composition {
    uint8_t dead, base, result;
};
constexpr Composition Compositions[] = {
    {94, 'a', 131},  {94, 'e', 136},  {94, 'i', 140},  {94, 'o', 147},  {94, 'u', 150},
    {249, 'a', 132}, {249, 'e', 137}, {249, 'i', 139}, {249, 'o', 148}, {249, 'u', 129},
    {249, 'y', 152}, {126, 'n', 164}, {126, 'o', 228},
};

uint8_t Toggle(uint8_t f) { return f == 0 ? 1 : 0; }

}  // namespace

// Upper case comes from the Caps Lock bit alone; the two Shift bits are not looked at. A flag byte
// of 0x60 gives numLock and upper 1 and the rest 0.
void KeyboardModel::Install(uint8_t biosFlags)
{
    ctrl = (biosFlags & 0x04) ? 1 : 0;
    alt = (biosFlags & 0x08) ? 1 : 0;
    scrollLock = (biosFlags & 0x10) ? 1 : 0;
    numLock = (biosFlags & 0x20) ? 1 : 0;
    upper = (biosFlags & 0x40) ? 1 : 0;
    insert = (biosFlags & 0x80) ? 1 : 0;
    deadKey = 0;
    keyDown.fill(0);
}

uint8_t KeyboardModel::Translate(uint8_t scan)
{
    uint8_t c = 0;
    for (const Pair& k : ShiftKeys)
        if (k.scan == scan) c = upper ? k.shifted : k.plain;
    for (const Triple& k : AltGrKeys)
        if (k.scan == scan) c = alt ? k.altGr : upper ? k.shifted : k.plain;
    for (const Keypad& k : KeypadKeys)
        if (k.scan == scan) c = numLock ? k.withNumLock : k.withoutNumLock;
    for (const Fixed& k : FixedKeys)
        if (k.scan == scan) c = k.character;
    // A key without a character, such as Shift, leaves the dead key waiting for the next one.
    if (deadKey == 0 || c == 0) return c;
    // A pair not in the table gives the bare accent and loses the letter: 94 then 'x' yields 94.
    uint8_t result = deadKey;
    for (const Composition& k : Compositions)
        if (k.dead == deadKey && k.base == c) result = k.result;
    deadKey = 0;
    return result;
}

KeyboardModel::Step KeyboardModel::Byte(uint8_t b, bool bufferFull)
{
    Step step;
    // Only notes the overrun; the clear waits for a later byte that reaches the end of this
    // method.
    if (b == 0xFF) {
        overrun = 1;
        return step;
    }
    if (b == 0xE1) {
        pause = 1;
        return step;
    }
    // The Pause key sends E1 1D 45 E1 9D C5. Everything up to C5 is swallowed here, so 1D and 45
    // do not act as Ctrl and Num Lock.
    if (pause) {
        if (b == 0xC5) {
            keyDown[225] = Toggle(keyDown[225]);
            step.character = 224;
            step.dropped = bufferFull;
            pause = 0;
        }
        return step;
    }
    if (b == 0xE0) {
        extended = 1;
        return step;
    }
    const bool make = (b & 0x80) == 0;
    uint8_t scan = uint8_t(b & 0x7F);
    if (extended) {
        extended = 0;
        // E0 2A and E0 AA are the shifts a keyboard adds around some extended keys; both are
        // ignored, or they would change the upper-case state.
        if (scan == 0x2A) return step;
        scan = uint8_t(b | 0x80);
    }
    keyDown[scan] = make ? 1 : 0;
    if (make) {
        step.character = Translate(scan);
        // A character with no room is lost together with its key's action and the
        // overrun clear; the translation has happened, so a dead key is used up all the same.
        if (step.character != 0 && bufferFull) {
            step.dropped = true;
            return step;
        }
        // Runs after Translate, so a dead key or Shift affects the following keys and not its own
        // press.
        switch (scan) {
        case 3: if (alt) deadKey = 126; break;
        case 26: deadKey = upper ? 249 : 94; break;
        case 29: case 157: ctrl = 1; break;
        case 56: case 184: alt = 1; break;
        // Caps Lock only switches upper case on; it is the release of either Shift that ends it.
        case 42: case 54: case 58: upper = 1; break;
        case 69: numLock = Toggle(numLock); break;
        case 70: scrollLock = Toggle(scrollLock); break;
        case 210: insert = Toggle(insert); break;
        default: break;
        }
    } else {
        switch (scan) {
        case 29: case 157: ctrl = 0; break;
        case 56: case 184: alt = 0; break;
        case 42: case 54: upper = 0; break;
        default: break;
        }
    }
    // A release can trigger the clear too. The table is emptied whole, including the entry this
    // byte has just set.
    if (overrun) {
        overrun = 0;
        keyDown.fill(0);
        step.cleared = true;
    }
    return step;
}

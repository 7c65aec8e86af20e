// tools/keyzone_picture/layout.h: the keyboard drawn in Keyzone.pcx, as data. Each key is
// a rectangle in quarters of a letter key's width, the palette index it is painted in (its
// scan index) and the legend printed on it.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/counted_string.h"

class LegendFont;
struct KeyboardKey;

// What a keycap shows. Characters are code page 850 bytes, 0 for none; the accents of the
// dead keys are the characters the driver keeps in DeadKey (^ 94, ¨ 249, ~ 126).
enum class LegendKind : uint8_t {
    Blank,       // nothing: the space bar
    Letter,      // a letter key: its capital (shifted) alone in the 8x8 font, though it
                 // gives the lower case (plain) too
    Characters,  // what the key gives, as an AZERTY keycap prints it: shifted top left,
                 // plain bottom left, AltGr bottom right, in the small font; a key that
                 // gives one character only shows it alone in the 8x8 font
    Keypad,      // the keypad's character with Num Lock over its second meaning, in the
                 // small font; alone in the 8x8 font when it has no second meaning
    Words,       // lines of the small font, centred: a key's word or its short form
    Symbol,      // a code page 850 text in the 8x8 font, centred: arrows and icons
};

struct Legend {
    LegendKind kind = LegendKind::Blank;
    uint8_t shifted = 0, plain = 0, altGr = 0;  // Letter, Characters
    uint8_t numLock = 0;                        // Keypad
    std::u32string_view words;                  // Words, Keypad: lines split by '\n'
    CountedString symbol;                       // Symbol
};

// One key, or one piece of a key that is not a rectangle (the L of Enter): pieces share an
// index and only one carries the legend. Positions count from the top left key.
struct KeyCap {
    uint8_t x, y;   // quarter units
    uint8_t w, h;   // quarter units; a letter key is 4 by 4
    uint8_t index;  // ScanIndex, also the palette entry; Pause has 100
    Legend legend;
};

struct PixelRect {
    int x, y, w, h;
    bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// Where the key sits on the 320x200 screen: one pixel of the case is left between
// neighbours, so every key stays visible on its own even when all of them are red.
PixelRect KeyPixels(const KeyCap& key);

// The keyboard case around the keys, in pixels.
PixelRect CasePixels();

// The French 105-key keyboard of the picture.
std::span<const KeyCap> KeyzoneLayout();

// What is wrong with a layout: a key outside the case or below the keyboard's bottom line,
// keys of different indexes that overlap, an index outside 1 to 222, a legend that does not
// fit on its key with a pixel of key colour around it, parts of a legend that run into each
// other, a character that neither font has. Empty when the layout can be drawn.
std::vector<std::string> CheckLayout(std::span<const KeyCap> keys, const LegendFont& font);

// What keeps the picture the keyboard's (support/keyboard_keys.h): a key of the keyboard that
// no cap paints, and a cap of an index that is no key of it. Empty when they agree.
std::vector<std::string> CheckKeys(std::span<const KeyCap> caps, std::span<const KeyboardKey> keys);

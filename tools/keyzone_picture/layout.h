// tools/keyzone_picture/layout.h: the keyboard drawn in Keyzone.pcx, as data. Each key is
// a rectangle in quarters of a letter key's width, the palette index it is painted in (its
// scan index) and the legend printed on it.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "text/counted_string.h"

// One key, or one piece of a key that is not a rectangle (the L of Enter): pieces share an
// index and only the first carries the legend. Positions count from the top left key.
struct KeyCap {
    uint8_t x, y;          // quarter units
    uint8_t w, h;          // quarter units; a letter key is 4 by 4
    uint8_t index;         // ScanIndex, also the palette entry; Pause has 100
    CountedString legend;  // code page 850, drawn centred with the 8x8 font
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
// fit on its key. Empty when the layout can be drawn.
std::vector<std::string> CheckLayout(std::span<const KeyCap> keys);

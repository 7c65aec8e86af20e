// tools/keyzone_picture/legend.h: where the pixels of a key's legend go. Two fonts: the
// ROM's 8x8 font, the one the viewer draws its own texts with, for a key's single large
// glyph; the small legend font for words and for the characters of a keycap.
#pragma once
#include <utility>
#include <vector>

#include "tools/keyzone_picture/layout.h"
#include "tools/keyzone_picture/legend_font.h"

// One piece of a legend: a character in its corner, or a line of words.
struct LegendPart {
    PixelRect ink;                            // the box of its pixels, zero size when it has none
    std::vector<std::pair<int, int>> pixels;  // on the screen, x then y
};

struct PlacedLegend {
    std::vector<LegendPart> parts;
    std::vector<char32_t> missing;  // characters that the small font has no glyph for
};

// The legend of a key, placed on its pixels (KeyPixels). Large glyphs and lines are centred
// by their ink, half a pixel to the left and up when that cannot be exact; lines are one
// blank row apart. The drawing and the layout check both take the pixels from here.
PlacedLegend PlaceLegend(const KeyCap& key, const LegendFont& font);

// Whether the 8x8 glyph of code c sets the pixel at column col, row row of its cell.
bool GlyphPixel(uint8_t c, int col, int row);

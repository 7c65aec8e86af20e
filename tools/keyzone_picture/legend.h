// tools/keyzone_picture/legend.h: key legends in the ROM's 8x8 font, the font the viewer
// draws its own texts with, so the picture and the texts on it look of one piece.
#pragma once
#include "text/counted_string.h"
#include "tools/keyzone_picture/layout.h"

// The box of the pixels that the text sets when its first cell starts at (0, 0), cells 8
// pixels apart. The glyphs' blank columns and rows are left out, so that a narrow glyph
// such as "!" is centred by what shows. Zero size for a text that sets no pixel.
PixelRect LegendInk(const CountedString& text);

// Where the legend of a key starts (the top left of its first cell) so that its ink is
// centred on the key, half a pixel to the left and up when it cannot be exact.
void LegendOrigin(const KeyCap& key, int& x, int& y);

// Whether the glyph of code c sets the pixel at column col, row row of its cell.
bool GlyphPixel(uint8_t c, int col, int row);

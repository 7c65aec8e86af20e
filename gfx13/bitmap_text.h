// gfx13/bitmap_text.h: counted strings drawn into the mode-13h frame buffer with the 8x8
// font, one 8x8 cell per character, broken into lines 8 pixels apart when they do not fit.
#pragma once
#include <cstdint>

#include "text/counted_string.h"

// (x, y) is the top left pixel of the first character. A negative x centres every line
// across the screen; a negative y picks the height (centred when x is negative too, else
// row 96). A line that does not fit breaks before the last space that does, else after
// the last character that does, and drops one space at the break. Nothing is clipped:
// offsets wrap inside the 64 KiB window. From x = 313 on no character fits, and nothing
// is drawn.
void DrawTextOpaque(int16_t x, int16_t y, CountedString text, uint8_t fg, uint8_t bg);
// Only the glyphs' set pixels are written; the rest of each cell keeps what it held.
void DrawTextTransparent(int16_t x, int16_t y, CountedString text, uint8_t colour);

void ClearTextCounters();  // part of ClearGfx13State

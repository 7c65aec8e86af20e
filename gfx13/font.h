// gfx13/font.h: where the BIOS keeps its 8x8 font. 256 glyphs of 8 bytes, top row first,
// bit 7 the leftmost pixel; the glyph of code c starts at Font8x8 + 8 * c.
#pragma once

#include "platform/far_ptr.h"

extern FarPtr Font8x8;

// Start-up step, the first of the program's own: asks the video BIOS for the ROM font.
void InitFont8x8();

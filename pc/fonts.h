// pc/fonts.h: the two fonts of the emulated display, code page 850 order, bit 7 the
// leftmost pixel: the ROM's 8x8 font (8 bytes a glyph) and the text mode's 8x16 font.
#pragma once

extern const unsigned char RomFont8x8[256 * 8];
extern const unsigned char TextFont8x16[256 * 16];

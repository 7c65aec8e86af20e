// tools/keyzone_picture/legend.cpp: measuring and placing legends in the ROM's 8x8 font.
#include "tools/keyzone_picture/legend.h"

#include "pc/fonts.h"

bool GlyphPixel(uint8_t c, int col, int row)
{
    // Bit 7 of each glyph row is the leftmost pixel, as in the BIOS font.
    return (RomFont8x8[c * 8 + row] >> (7 - col)) & 1;
}

PixelRect LegendInk(const CountedString& text)
{
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; right < left while empty
    bool any = false;
    for (unsigned i = 0; i < text.length; ++i)
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col) {
                if (!GlyphPixel(text.chars[i], col, row)) continue;
                const int px = static_cast<int>(8 * i) + col;
                if (!any || px < left) left = px;
                if (!any || px > right) right = px;
                if (!any || row < top) top = row;
                if (!any || row > bottom) bottom = row;
                any = true;
            }
    if (!any) return {0, 0, 0, 0};
    return {left, top, right - left + 1, bottom - top + 1};
}

void LegendOrigin(const KeyCap& key, int& x, int& y)
{
    const PixelRect cap = KeyPixels(key);
    const PixelRect ink = LegendInk(key.legend);
    x = cap.x + (cap.w - ink.w) / 2 - ink.x;
    y = cap.y + (cap.h - ink.h) / 2 - ink.y;
}

// tools/keyzone_picture/picture.cpp: background, case, keys, then legends on top.
#include "tools/keyzone_picture/picture.h"

#include "tools/keyzone_picture/legend.h"
#include "tools/keyzone_picture/palette.h"

namespace {

void Plot(std::vector<uint8_t>& frame, int x, int y, uint8_t colour)
{
    if (x >= 0 && x < PictureWidth && y >= 0 && y < PictureHeight)
        frame[static_cast<std::size_t>(y * PictureWidth + x)] = colour;
}

void Fill(std::vector<uint8_t>& frame, const PixelRect& r, uint8_t colour)
{
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) Plot(frame, x, y, colour);
}

// Only the glyphs' set pixels are drawn, and only on the key's own pixels, so that a legend
// can never put key-less colour outside its key or another key's index inside it.
void DrawLegend(std::vector<uint8_t>& frame, const KeyCap& key)
{
    int x0, y0;
    LegendOrigin(key, x0, y0);
    const PixelRect cap = KeyPixels(key);
    for (unsigned i = 0; i < key.legend.length; ++i)
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col) {
                const int x = x0 + static_cast<int>(8 * i) + col, y = y0 + row;
                if (GlyphPixel(key.legend.chars[i], col, row) && cap.Contains(x, y))
                    Plot(frame, x, y, LegendColour);
            }
}

}  // namespace

std::vector<uint8_t> DrawKeyzonePicture(std::span<const KeyCap> keys)
{
    std::vector<uint8_t> frame(PictureWidth * PictureHeight, BackgroundColour);
    Fill(frame, CasePixels(), CaseColour);
    for (const KeyCap& key : keys) Fill(frame, KeyPixels(key), key.index);
    for (const KeyCap& key : keys) DrawLegend(frame, key);
    return frame;
}

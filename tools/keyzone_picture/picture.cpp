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

// Only on the key's own pixels, so that a legend can never put key-less colour outside its
// key or another key's index inside it, even in a layout that the check would refuse.
void DrawLegend(std::vector<uint8_t>& frame, const KeyCap& key, const LegendFont& font)
{
    const PixelRect cap = KeyPixels(key);
    for (const LegendPart& part : PlaceLegend(key, font).parts)
        for (const auto& [x, y] : part.pixels)
            if (cap.Contains(x, y)) Plot(frame, x, y, LegendColour);
}

}  // namespace

std::vector<uint8_t> DrawKeyzonePicture(std::span<const KeyCap> keys, const LegendFont& font)
{
    std::vector<uint8_t> frame(PictureWidth * PictureHeight, BackgroundColour);
    Fill(frame, CasePixels(), CaseColour);
    for (const KeyCap& key : keys) Fill(frame, KeyPixels(key), key.index);
    for (const KeyCap& key : keys) DrawLegend(frame, key, font);
    return frame;
}

// tools/keyzone_picture/icon.cpp: the crop, and scaling by area in both directions.
#include "tools/keyzone_picture/icon.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/viewer_colours.h"
#include "tools/keyzone_picture/picture.h"

namespace {

// The source pixels under icon pixel i on one axis, and how much of each: the icon's pixel
// spans [i * crop / size, (i + 1) * crop / size) of the crop.
struct Span {
    // Counted from the crop's edge, not the picture's; DrawIcon's colour lambda adds the crop's
    // corner.
    int first = 0;
    std::vector<double> weights;
};

Span Under(int i, int crop, int size)
{
    const double from = double(i) * crop / size, to = double(i + 1) * crop / size;
    Span span;
    span.first = int(std::floor(from));
    // A weight is the length of pixel p inside the span. With crop 48 and size 32, icon pixel 1
    // spans 1.5 to 3, so first is 1 and the weights are 0.5 and 1. With size 96 it spans 0.5 to 1
    // and takes 0.5 of pixel 0.
    for (int p = span.first; p < to; ++p) span.weights.push_back(std::min<double>(p + 1, to) - std::max<double>(p, from));
    return span;
}

// Six bits to eight: the top two bits are repeated at the bottom so that 63 becomes 255, not 252,
// and 0 stays 0.
uint8_t Widened(uint8_t dac) { return uint8_t(dac << 2 | dac >> 4); }

}  // namespace

PixelRect IconCrop(std::span<const KeyCap> keys)
{
    for (const KeyCap& key : keys)
        if (key.index == IconAnchorKey) {
            const PixelRect anchor = KeyPixels(key);
            return {anchor.x - 1, anchor.y - 1, IconCropSize, IconCropSize};
        }
    throw std::invalid_argument("the layout has no key for the icon's corner");
}

std::vector<uint8_t> DrawIcon(std::span<const uint8_t> frame, const std::array<uint8_t, 768>& palette,
                              const PixelRect& crop, int size)
{
    // Under divides by size and the colour lambda indexes frame without a check, so both rely on
    // this test.
    if (size <= 0 || crop.x < 0 || crop.y < 0 || crop.x + crop.w > PictureWidth || crop.y + crop.h > PictureHeight ||
        frame.size() != std::size_t(PictureWidth * PictureHeight))
        throw std::invalid_argument("the icon's crop or size does not fit the picture");
    const std::array<uint8_t, 3> held = {Widened(KeyHeldColour.red), Widened(KeyHeldColour.green),
                                         Widened(KeyHeldColour.blue)};
    // The held colour is swapped in before averaging, so the key's edges blend with their
    // surroundings like any other pixel.
    auto colour = [&](int x, int y, int channel) {
        const uint8_t index = frame[std::size_t((crop.y + y) * PictureWidth + crop.x + x)];
        return index == IconHeldKey ? held[std::size_t(channel)] : palette[std::size_t(3 * index + channel)];
    };
    std::vector<uint8_t> icon(std::size_t(size * size * 3));
    for (int oy = 0; oy < size; ++oy) {
        const Span rows = Under(oy, crop.h, size);
        for (int ox = 0; ox < size; ++ox) {
            const Span columns = Under(ox, crop.w, size);
            double sum[3] = {}, area = 0;
            for (std::size_t r = 0; r < rows.weights.size(); ++r)
                for (std::size_t c = 0; c < columns.weights.size(); ++c) {
                    // The overlap is a rectangle, so its area is the product of the two lengths.
                    const double w = rows.weights[r] * columns.weights[c];
                    for (int ch = 0; ch < 3; ++ch) sum[ch] += w * colour(columns.first + int(c), rows.first + int(r), ch);
                    area += w;
                }
            // Dividing by the summed area keeps the mean within 0 to 255. At size 48 with a
            // 48-pixel crop each area is 1 and the colours pass through unchanged.
            for (int ch = 0; ch < 3; ++ch)
                icon[std::size_t((oy * size + ox) * 3 + ch)] = uint8_t(std::lround(sum[ch] / area));
        }
    }
    return icon;
}

// host/web/canvas_picture.cpp: rendering into RGBA and finding what changed.
#include "host/web/canvas_picture.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "host/common/screen_render.h"

namespace {

// Renders each screen into next_, compares it with the picture kept in rgba_, then swaps the two,
// so the caller reads the new picture from rgba_. A graphics screen goes through a table of
// ready-made pixels; a text screen is rendered as RGB and widened to four bytes.
constexpr uint8_t Opaque = 0xFF;

uint32_t Pixel(const uint8_t* rgba)
{
    uint32_t v;
    // Copying the bytes avoids an unaligned or wrongly typed read; the value serves only to test
    // equality, so byte order does not matter.
    std::memcpy(&v, rgba, 4);
    return v;
}

}  // namespace

DirtyRect CanvasPicture::Update(const ScreenState& s)
{
    int width = 0, height = 0;
    if (s.Graphics()) {
        width = Mode13Width;
        height = Mode13Height;
        const std::array<Rgb, 256> palette = ShownPalette(s);
        std::array<uint32_t, 256> colours;
        for (int i = 0; i < 256; ++i) {
            const uint8_t rgba[4] = {palette[i].r, palette[i].g, palette[i].b, Opaque};
            std::memcpy(&colours[i], rgba, 4);
        }
        // next_ still holds an older picture from the last swap, so it is cleared in full, alpha
        // included.
        next_.assign(std::size_t(Mode13Bytes) * 4, 0);  // black where video memory ran short
        for (std::size_t i = 0; i < s.shown.size() && i < std::size_t(Mode13Bytes); ++i)
            std::memcpy(&next_[i * 4], &colours[s.shown[i]], 4);
    } else {
        const std::vector<uint8_t> rgb = RenderRgb(s, width, height);
        next_.resize(std::size_t(width) * std::size_t(height) * 4);
        for (std::size_t i = 0, o = 0; i + 2 < rgb.size(); i += 3, o += 4) {
            next_[o] = rgb[i];
            next_[o + 1] = rgb[i + 1];
            next_[o + 2] = rgb[i + 2];
            next_[o + 3] = Opaque;
        }
    }
    DirtyRect changed{0, 0, width, height};
    // The first call finds width_ and height_ at 0 and so reports the whole picture.
    if (width == width_ && height == height_) {
        // The bounds start inside out, so the first differing pixel sets all four; bottom stays -1
        // if none differs.
        int left = width, right = -1, top = height, bottom = -1;
        // Pixel by pixel: the C library's memcmp goes byte by byte in WebAssembly.
        for (int y = 0; y < height; ++y) {
            const uint8_t* was = &rgba_[std::size_t(y) * std::size_t(width) * 4];
            const uint8_t* now = &next_[std::size_t(y) * std::size_t(width) * 4];
            for (int x = 0; x < width; ++x) {
                if (Pixel(was + x * 4) == Pixel(now + x * 4)) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = y;
            }
        }
        // Both edges are inclusive, hence the + 1: changes at (10, 5) and (14, 7) give x 10, y 5,
        // width 5, height 3.
        changed = bottom < 0 ? DirtyRect{} : DirtyRect{left, top, right - left + 1, bottom - top + 1};
    }
    std::swap(rgba_, next_);
    width_ = width;
    height_ = height;
    return changed;
}

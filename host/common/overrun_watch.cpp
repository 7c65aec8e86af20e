// host/common/overrun_watch.cpp: the overrun's text compared pixel by pixel.
#include "host/common/overrun_watch.h"

#include <array>
#include <cstdint>
#include <span>

#include "app/viewer_colours.h"
#include "app/viewer_lines.h"
#include "pc/fonts.h"
#include "pc/machine.h"

namespace {

// Draws the expected text into an array of colour indexes and compares it with the same rectangle
// of video memory. ShowsOverrun gives false outside mode 13h and at the first pixel that differs,
// so the paper around the letters must match as well as the ink.
constexpr uint8_t Mode13 = 0x13;
constexpr int ScreenWidth = 320;
constexpr char Text[] = "TAMPON PLEIN";
static_assert(sizeof Text - 1 == OverrunChars);
constexpr int Width = OverrunChars * CharWidth;

// The text as the program draws it: bit 7 of a glyph's row is its leftmost pixel.
std::array<uint8_t, Width * TextHeight> Expected()
{
    std::array<uint8_t, Width * TextHeight> pixels{};
    for (int c = 0; c < OverrunChars; ++c)
        for (int row = 0; row < TextHeight; ++row) {
            // The font holds 8 bytes a character, one a row: 'T' is 84, so its rows start at byte
            // 672.
            const uint8_t bits = RomFont8x8[uint8_t(Text[c]) * 8 + row];
            for (int x = 0; x < CharWidth; ++x)
                pixels[row * Width + c * CharWidth + x] = (bits & (0x80 >> x)) ? LabelInk : OverrunPaper;
        }
    return pixels;
}

}  // namespace

bool ShowsOverrun(const Machine& machine)
{
    // Built on the first call and kept, as the text and colours do not change.
    static const std::array<uint8_t, Width * TextHeight> expected = Expected();
    if (machine.VideoMode() != Mode13) return false;
    const std::span<const uint8_t> vram = machine.Vram();
    for (int row = 0; row < TextHeight; ++row) {
        const std::size_t at = std::size_t(OverrunY + row) * ScreenWidth + OverrunX;
        // The whole row must lie inside vram before any pixel of it is read.
        if (at + Width > vram.size()) return false;
        for (int x = 0; x < Width; ++x)
            if (vram[at + x] != expected[row * Width + x]) return false;
    }
    return true;
}

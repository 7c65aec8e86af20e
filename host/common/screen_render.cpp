// host/common/screen_render.cpp: the colours of both modes and the text screen's picture.
#include "host/common/screen_render.h"

#include "pc/fonts.h"

// Turns a captured screen into RGB triples, by palette lookup in mode 13h and by drawing font
// glyphs otherwise. RenderRgb chooses by the mode and sets the size that goes with the buffer.
// Both ways fill a zeroed buffer of full size, so a capture that is too short leaves black pixels
// instead of a smaller picture.
const Rgb TextColours[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

std::array<Rgb, 256> ShownPalette(const ScreenState& s)
{
    std::array<Rgb, 256> palette;
    for (int i = 0; i < 256; ++i) {
        // With a mask of 0Fh, pixel value 35h shows register 5.
        const int reg = i & s.pixelMask;
        palette[i] = {Widen6(s.dac[reg * 3]), Widen6(s.dac[reg * 3 + 1]), Widen6(s.dac[reg * 3 + 2])};
    }
    return palette;
}

// Attribute 1Eh gives entry 14, yellow, on entry 1, blue; 9Eh gives the same pair, as bit 7 is
// dropped from the background.
Rgb CellForeground(uint8_t attribute) { return TextColours[attribute & 0x0F]; }
Rgb CellBackground(uint8_t attribute) { return TextColours[(attribute >> 4) & 0x07]; }

std::vector<uint8_t> RenderTextPicture(const std::vector<uint8_t>& cells)
{
    std::vector<uint8_t> rgb(std::size_t(TextPictureWidth) * TextPictureHeight * 3);
    // A cell is drawn only when both its bytes are there; an odd byte at the end is ignored.
    for (int cell = 0; cell < TextColumns * TextRows && std::size_t(cell * 2 + 1) < cells.size(); ++cell) {
        const uint8_t ch = cells[std::size_t(cell) * 2], attribute = cells[std::size_t(cell) * 2 + 1];
        const Rgb fg = CellForeground(attribute), bg = CellBackground(attribute);
        // Cell 81 is column 1 of row 1, so its glyph starts at x 8, y 16.
        const int left = (cell % TextColumns) * 8, top = (cell / TextColumns) * 16;
        for (int y = 0; y < 16; ++y) {
            const uint8_t bits = TextFont8x16[ch * 16 + y];
            uint8_t* out = &rgb[(std::size_t(top + y) * TextPictureWidth + std::size_t(left)) * 3];
            for (int x = 0; x < 8; ++x, out += 3) {
                // Bit 7 of a font byte is the leftmost pixel.
                const Rgb& c = (bits & (0x80 >> x)) ? fg : bg;
                out[0] = c.r;
                out[1] = c.g;
                out[2] = c.b;
            }
        }
    }
    return rgb;
}

std::vector<uint8_t> RenderRgb(const ScreenState& s, int& width, int& height)
{
    if (!s.Graphics()) {
        width = TextPictureWidth;
        height = TextPictureHeight;
        return RenderTextPicture(s.shown);
    }
    width = Mode13Width;
    height = Mode13Height;
    const std::array<Rgb, 256> palette = ShownPalette(s);
    std::vector<uint8_t> rgb(std::size_t(Mode13Bytes) * 3);
    for (std::size_t i = 0; i < s.shown.size() && i < std::size_t(Mode13Bytes); ++i) {
        const Rgb& c = palette[s.shown[i]];
        rgb[i * 3] = c.r;
        rgb[i * 3 + 1] = c.g;
        rgb[i * 3 + 2] = c.b;
    }
    return rgb;
}

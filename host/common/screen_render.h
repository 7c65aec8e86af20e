// host/common/screen_render.h: turning a captured screen into colours: the palette that
// mode 13h shows and the 640x400 picture of the text screen drawn with the 8x16 font.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "host/common/screen_state.h"

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

constexpr int TextPictureWidth = TextColumns * 8, TextPictureHeight = TextRows * 16;

// The 16 colours of the text attributes: black, blue, green, cyan, red, magenta, brown,
// light grey, then the bright eight.
extern const Rgb TextColours[16];

// A 6-bit DAC value spread over 8 bits so that 0 stays 0 and 63 becomes 255.
constexpr uint8_t Widen6(uint8_t v) { return static_cast<uint8_t>((v & 0x3F) << 2 | (v & 0x3F) >> 4); }

// The colour that each pixel value shows: the DAC register the pixel mask leaves it.
std::array<Rgb, 256> ShownPalette(const ScreenState& s);

// Attribute bit 7 is the blink bit, as after a mode set: the glyph is drawn as if in
// its visible phase and the background takes bits 4 to 6 only.
Rgb CellForeground(uint8_t attribute);
Rgb CellBackground(uint8_t attribute);

// cells: 80x25 character/attribute pairs. Returns 640x400 RGB triples, row by row, no cursor.
std::vector<uint8_t> RenderTextPicture(const std::vector<uint8_t>& cells);
// The picture of either mode as RGB triples; width and height are set to its size.
std::vector<uint8_t> RenderRgb(const ScreenState& s, int& width, int& height);

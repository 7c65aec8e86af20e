// gfx13/bitmap_text.cpp: line fitting, breaking and centring, and the glyph cells. Pixels
// go straight into video memory, one byte each; there is no off-screen buffer.
#include "gfx13/bitmap_text.h"

#include "gfx13/font.h"
#include "gfx13/screen13.h"

// NOTE: shared by both routines, so neither may be entered while the other runs (never
// from the keyboard interrupt).
static uint16_t CharIndex;    // character being drawn; also where the break search stands
static uint8_t GlyphRow;
static uint16_t PixelOffset;
static uint16_t CellOffset;   // where the current character's cell starts

constexpr int32_t ScreenWidth = 320;
constexpr int32_t ScreenHeight = 200;
constexpr int32_t CellPixels = 8;
constexpr int32_t CentredLineChars = ScreenWidth / CellPixels;
constexpr int32_t DefaultRow = 96;
constexpr uint8_t Space = 32;

void ClearTextCounters()
{
    CharIndex = 0;
    GlyphRow = 0;
    PixelOffset = 0;
    CellOffset = 0;
}

static void DrawCell(uint8_t code, uint8_t fg, uint8_t bg, bool opaque)
{
    const FarPtr glyph = Font8x8 + CellPixels * uint32_t(code);
    for (GlyphRow = 0; GlyphRow < CellPixels; ++GlyphRow) {
        const uint8_t bits = PeekB(glyph + GlyphRow);
        PixelOffset = static_cast<uint16_t>(CellOffset + ScreenWidth * GlyphRow);
        for (uint8_t bit = 0x80; bit != 0; bit = static_cast<uint8_t>(bit >> 1)) {
            if ((bits & bit) != 0) PokeB(Screen13 + PixelOffset, fg);
            else if (opaque) PokeB(Screen13 + PixelOffset, bg);
            PixelOffset = static_cast<uint16_t>(PixelOffset + 1);
        }
    }
}

// How many characters of s go on a line that starts at x, not counting the space that
// ends it. 0 when not even one character fits.
static uint16_t LineLength(const CountedString& s, int16_t x)
{
    // Worked in 32 bits so that a very negative x cannot overflow into "nothing fits".
    const int32_t room = ScreenWidth - x;
    if (CellPixels * s.length <= room) return s.length;
    const int32_t fitting = x < 0 ? CentredLineChars : room / CellPixels;
    if (fitting < 1) return 0;
    // The search starts at the last character that fits, not at the one after it: a word
    // that ends right at the edge goes to the next line when a space precedes it. A space
    // in first place never ends a line, or the line would be empty.
    CharIndex = static_cast<uint16_t>(fitting);
    while (s.At(CharIndex) != Space && CharIndex != 1) CharIndex = static_cast<uint16_t>(CharIndex - 1);
    return CharIndex > 1 ? static_cast<uint16_t>(CharIndex - 1) : static_cast<uint16_t>(fitting);
}

static void DrawText(int16_t x, int16_t y, CountedString s, uint8_t fg, uint8_t bg, bool opaque)
{
    int32_t top = y;
    if (top < 0)
        top = x < 0 && s.length > CentredLineChars
                  ? (ScreenHeight - CellPixels * (s.length / CentredLineChars)) / 2
                  : DefaultRow;
    while (!s.Empty()) {
        uint16_t n = LineLength(s, x);
        if (n == 0) return;
        const int32_t left = x < 0 ? (ScreenWidth - CellPixels * n) / 2 : x;
        // The offset is a 16-bit quantity: rows past the bottom and columns left of 0 wrap
        // inside the window, so every write stays in video memory.
        CellOffset = static_cast<uint16_t>(ScreenWidth * top + left);
        for (CharIndex = 1; CharIndex <= n; CharIndex = static_cast<uint16_t>(CharIndex + 1)) {
            DrawCell(s.At(CharIndex), fg, bg, opaque);
            CellOffset = static_cast<uint16_t>(CellOffset + CellPixels);
        }
        // One space at most goes with the break; any other is drawn like a letter.
        if (n < s.length && s.At(n + 1u) == Space) ++n;
        s = DropFront(s, static_cast<uint8_t>(n));
        top += CellPixels;
    }
}

void DrawTextOpaque(int16_t x, int16_t y, CountedString text, uint8_t fg, uint8_t bg)
{
    DrawText(x, y, text, fg, bg, true);
}

void DrawTextTransparent(int16_t x, int16_t y, CountedString text, uint8_t colour)
{
    DrawText(x, y, text, colour, 0, false);
}

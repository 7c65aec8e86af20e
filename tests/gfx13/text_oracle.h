// What the 8x8 text routines should leave in the 64 KiB mode-13h window, built cell by cell
// from the font bytes in the emulated ROM, with the window's 16-bit offset wrap, and a busy
// picture for transparent text to go over. Shared by the gfx13 and app tests.
#pragma once
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/far_ptr.h"
#include "pc/test_machine.h"
#include "text/counted_string.h"

namespace text_oracle {

constexpr uint32_t WindowBytes = 0x10000;
constexpr int Transparent = -1;

// The window as it is now: the first 64 KiB of video memory.
inline std::vector<uint8_t> Window(const TestMachine& m)
{
    return {m.Vram().begin(), m.Vram().begin() + WindowBytes};
}

// Fills the window with a pattern in which every pixel differs from its neighbours, so that
// a pixel written where none should be shows, colour 0 included; gives the pattern.
inline std::vector<uint8_t> FillPattern(TestMachine& m)
{
    std::vector<uint8_t> picture(WindowBytes);
    for (uint32_t i = 0; i < WindowBytes; ++i) {
        picture[i] = uint8_t(i * 37 + 11);
        m.Poke(0xA0000 + i, picture[i]);
    }
    return picture;
}

// One line of text cells with its top left pixel at (col, row); col may be negative and
// row past the bottom: the offset is taken modulo 64 KiB, as the routines form it.
inline void PaintLine(std::vector<uint8_t>& window, const TestMachine& m, FarPtr font, int col, int row,
                      const uint8_t* chars, int count, uint8_t fg, int bg)
{
    for (int i = 0; i < count; ++i) {
        const int64_t cell = int64_t(320) * row + col + 8 * i;
        for (int r = 0; r < 8; ++r) {
            const uint8_t bits = m.Peek(font.Linear() + 8u * chars[i] + unsigned(r));
            for (int j = 0; j < 8; ++j) {
                const auto at = uint32_t((cell + 320 * r + j) & 0xFFFF);
                if (bits & (0x80 >> j)) window[at] = fg;
                else if (bg != Transparent) window[at] = uint8_t(bg);
            }
        }
    }
}

inline void PaintText(std::vector<uint8_t>& window, const TestMachine& m, FarPtr font, int col, int row,
                      const CountedString& s, uint8_t fg, int bg)
{
    PaintLine(window, m, font, col, row, s.chars, s.length, fg, bg);
}

// Fails with the number of wrong pixels and the first of them, as (x, y) and offset.
inline testing::AssertionResult SameWindow(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& actual)
{
    std::size_t wrong = 0, first = 0;
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (expected[i] != actual[i] && wrong++ == 0) first = i;
    if (wrong == 0) return testing::AssertionSuccess();
    std::ostringstream why;
    why << wrong << " pixels differ; first at offset " << first << " (x " << first % 320 << ", y "
        << first / 320 << "): expected " << int(expected[first]) << ", got " << int(actual[first]);
    return testing::AssertionFailure() << why.str();
}

// A text of length characters, spaces at the given positions (from 1), letters elsewhere:
// a different letter at each of 52 positions in turn, so that a misplaced cell shows.
inline CountedString Letters(unsigned length, std::initializer_list<unsigned> spaces = {})
{
    static const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    CountedString s;
    for (unsigned p = 1; p <= length; ++p) {
        bool space = false;
        for (unsigned q : spaces) space = space || q == p;
        s.Append(space ? uint8_t(' ') : uint8_t(Alphabet[(p - 1) % 52]));
    }
    return s;
}

inline CountedString Ascii(const std::string& text)
{
    CountedString s;
    for (char c : text) s.Append(uint8_t(c));
    return s;
}

}  // namespace text_oracle

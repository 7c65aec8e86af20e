// The text screen on a terminal: PC glyphs in UTF-8, rows cut after the last one that is
// not blank, and the colours as ANSI gives them.
#include <gtest/gtest.h>

#include "host/common/screen_state.h"
#include "host/common/text_screen.h"

namespace {

// A blank screen as mode 3 leaves it, then the given cells.
struct Cell {
    int column, row;
    uint8_t ch, attribute;
};
std::vector<uint8_t> Screen(std::initializer_list<Cell> cells)
{
    std::vector<uint8_t> s(TextCellBytes);
    for (std::size_t i = 0; i < s.size(); i += 2) s[i] = 0x20, s[i + 1] = 0x07;
    for (const Cell& c : cells) {
        s[std::size_t(c.row * 80 + c.column) * 2] = c.ch;
        s[std::size_t(c.row * 80 + c.column) * 2 + 1] = c.attribute;
    }
    return s;
}

TEST(Utf8, EncodesOneToThreeBytes)
{
    EXPECT_EQ(Utf8(U'A'), "A");
    EXPECT_EQ(Utf8(U'é'), "\xC3\xA9");
    EXPECT_EQ(Utf8(U'☺'), "\xE2\x98\xBA");
}

TEST(TextRowUtf8, ShowsPcGlyphsForControlBytesAndNulAsSpace)
{
    const auto s = Screen({{0, 0, 0x01, 7}, {1, 0, 0x7F, 7}, {2, 0, 0x00, 7}, {3, 0, 0x82, 7}, {4, 0, 0xC9, 7},
                           {5, 0, 0x0D, 7}, {6, 0, 0xFF, 7}});
    EXPECT_EQ(TextRowUtf8(s, 0), "☺⌂ é╔♪\u00A0" + std::string(73, ' '));
}

struct TerminalCase {
    const char* name;
    std::vector<uint8_t> screen;
    bool colour;
    std::string expected;
};
const TerminalCase TerminalCases[] = {
    {"BlankScreenPrintsNothing", Screen({}), false, ""},
    {"RowsDownToTheLastThatIsNotBlank", Screen({{0, 0, 'A', 7}, {79, 2, 'B', 7}}), false,
     "A\n\n" + std::string(79, ' ') + "B\n"},
    {"NulCountsAsBlank", Screen({{0, 0, 'A', 7}, {3, 1, 0x00, 7}}), false, "A\n"},
    {"LastRowCounts", Screen({{0, 24, 'Z', 7}}), false, std::string(24, '\n') + "Z\n"},
    {"PlainIgnoresColouredSpaces", Screen({{0, 0, 'A', 7}, {5, 0, ' ', 0x40}, {0, 1, ' ', 0x10}}), false, "A\n"},
    {"ColourEndsEveryLineWithAReset", Screen({{0, 0, 'A', 0x1E}}), true, "\x1b[0;93;44mA\x1b[0m\n"},
    {"ColourKeepsColouredSpaces", Screen({{0, 0, 'A', 0x07}, {2, 0, ' ', 0x40}}), true,
     "\x1b[0;37;40mA \x1b[0;30;41m \x1b[0m\n"},
    // PC colours count blue as bit 0, ANSI counts red: cyan 3 is ANSI 6, brown 6 is ANSI 3.
    {"ColourOrderSwapsRedAndBlue", Screen({{0, 0, 'x', 0x36}, {1, 0, 'y', 0x09}}), true,
     "\x1b[0;33;46mx\x1b[0;94;40my\x1b[0m\n"},
    {"BlinkBitShowsNoBrightBackground", Screen({{0, 0, 'A', 0xF0}}), true, "\x1b[0;30;47mA\x1b[0m\n"},
};
class TerminalTest : public testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalTest, PrintsTheScreen)
{
    EXPECT_EQ(TextScreenForTerminal(GetParam().screen, GetParam().colour), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(TextScreen, TerminalTest, testing::ValuesIn(TerminalCases),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// Placement, fitting, breaking and centring of 8x8 text, checked pixel by pixel over the
// whole 64 KiB window against cells built from the ROM font. The expected lines are worked
// out by hand from the rules: where each line starts and which characters it holds.
#include <ostream>

#include <gtest/gtest.h>

#include "gfx13/bitmap_text.h"
#include "gfx13/font.h"
#include "gfx13/screen13.h"
#include "pc/test_machine.h"
#include "tests/gfx13/text_oracle.h"

namespace {

using namespace text_oracle;

struct Line {
    int col, row;        // top left pixel; col may be negative, row past the bottom
    unsigned from, count;  // positions in the text, counted from 1
};
struct PlacementCase {
    const char* name;
    int16_t x, y;
    CountedString text;
    std::vector<Line> lines;
};
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

const PlacementCase PlacementCases[] = {
    {"TamponPleinCentred", -1, -1, Ascii("TAMPON PLEIN"), {{112, 96, 1, 12}}},
    {"TwelveSpacesCoverTheSameCells", -1, -1, Letters(12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
     {{112, 96, 1, 12}}},
    {"FortyFitAtColumn0", -1, -1, Letters(40), {{0, 96, 1, 40}}},
    {"FortyOneCutAfterForty", -1, -1, Letters(41), {{0, 96, 1, 40}, {156, 104, 41, 1}}},
    {"FiftyBreakAtTheSpaceAt30", -1, -1, Letters(50, {30}), {{44, 96, 1, 29}, {80, 104, 31, 20}}},
    {"ThirtySevenFitExactlyAtX24", 24, 10, Letters(37, {20}), {{24, 10, 1, 37}}},
    {"ThirtyEightBreakAtX24", 24, 10, Letters(38, {20}), {{24, 10, 1, 19}, {24, 18, 21, 18}}},
    // The search starts at the last character that fits: the space at 38 is never seen,
    // so the word ending at the edge moves down and that space is drawn like a letter.
    {"WordEndingAtTheEdgeMovesDown", 24, 10, Letters(40, {30, 38}), {{24, 10, 1, 29}, {24, 18, 31, 10}}},
    {"CutWordDropsTheSpaceAfterIt", 24, 10, Letters(40, {38}), {{24, 10, 1, 37}, {24, 18, 39, 2}}},
    {"TwoSpacesInsideTheLine", 24, 10, Letters(45, {20, 21}), {{24, 10, 1, 20}, {24, 18, 22, 24}}},
    {"TwoSpacesAtTheEdge", 24, 10, Letters(45, {37, 38}), {{24, 10, 1, 36}, {24, 18, 38, 8}}},
    {"LeadingSpaceNeverEndsALine", 24, 10, Letters(41, {1}), {{24, 10, 1, 37}, {24, 18, 38, 4}}},
    {"LongTextAtX0StartsAtRow96", 0, -1, Letters(100), {{0, 96, 1, 40}, {0, 104, 41, 40}, {0, 112, 81, 20}}},
    {"SeventyNineCentredStayAt96", -1, -1, Letters(79), {{0, 96, 1, 40}, {4, 104, 41, 39}}},
    {"EightyCentredStartAt92", -1, -1, Letters(80), {{0, 92, 1, 40}, {0, 100, 41, 40}}},
    {"LongestCentredStartsAt76", -1, -1, Letters(255),
     {{0, 76, 1, 40}, {0, 84, 41, 40}, {0, 92, 81, 40}, {0, 100, 121, 40}, {0, 108, 161, 40},
      {0, 116, 201, 40}, {100, 124, 241, 15}}},
    {"EmptyTextDrawsNothing", -1, -1, CountedString{}, {}},
    // No clipping: offsets are 16-bit, so rows below the screen run into the hidden part
    // of the window and then wrap to its start.
    {"RowsPastTheBottomWrapInTheWindow", 0, 204, Ascii("AB"), {{0, 204, 1, 2}}},
    // Coordinates no caller uses. From x = 313 not one character fits: nothing is drawn.
    {"X313DrawsNothing", 313, 10, Ascii("A"), {}},
    {"XPastTheRightEdgeDrawsNothing", 400, 10, Ascii("AB CD"), {}},
    {"LargestXDrawsNothing", 32767, -1, Letters(60, {10}), {}},
    // Below x = -7 the fit test takes more than 40 characters; the line starts left of
    // column 0, on the row above, still inside the window.
    {"XBelowMinus7FitsLongerLines", -100, 50, Letters(52), {{-48, 50, 1, 52}}},
    {"SmallestXFitsTheWholeText", -32768, -1, Letters(255, {100}), {{-860, 76, 1, 255}}},
};

class PlacementTest : public testing::TestWithParam<PlacementCase> {
protected:
    void SetUp() override
    {
        machine.StartProgram(ClearGfx13State);
        InitFont8x8();
        InitScreen13();
        SetGraphicsMode();
    }
    TestMachine machine;
};

TEST_P(PlacementTest, OpaqueCellsLandWhereTheRulesPutThem)
{
    const PlacementCase& c = GetParam();
    std::vector<uint8_t> expected(WindowBytes, 0);
    for (const Line& l : c.lines)
        PaintLine(expected, machine, Font8x8, l.col, l.row, c.text.chars + (l.from - 1), int(l.count), 15, 7);
    const CountedString before = c.text;
    DrawTextOpaque(c.x, c.y, c.text, 15, 7);
    EXPECT_TRUE(SameWindow(expected, Window(machine)));
    // Nothing beyond the window: the next bank of video memory stays blank.
    for (uint32_t i = WindowBytes; i < 2 * WindowBytes; ++i) ASSERT_EQ(machine.Vram()[i], 0) << "vram " << i;
    EXPECT_EQ(c.text, before);
}

INSTANTIATE_TEST_SUITE_P(Lines, PlacementTest, testing::ValuesIn(PlacementCases),
    [](const auto& info) { return std::string(info.param.name); });

class TransparentTest : public PlacementTest {};

TEST_F(TransparentTest, WritesOnlyTheGlyphsSetPixels)
{
    std::vector<uint8_t> expected = FillPattern(machine);
    const CountedString prompt = Ascii("Pressez une touche");
    PaintText(expected, machine, Font8x8, 24, 184, prompt, 0, Transparent);
    DrawTextTransparent(24, 184, prompt, 0);
    EXPECT_TRUE(SameWindow(expected, Window(machine)));
}

TEST_F(TransparentTest, BreaksAndCentresLikeOpaque)
{
    std::vector<uint8_t> expected = FillPattern(machine);
    const CountedString text = Letters(50, {30});
    PaintLine(expected, machine, Font8x8, 44, 96, text.chars, 29, 200, Transparent);
    PaintLine(expected, machine, Font8x8, 80, 104, text.chars + 30, 20, 200, Transparent);
    DrawTextTransparent(-1, -1, text, 200);
    EXPECT_TRUE(SameWindow(expected, Window(machine)));
}

TEST_F(TransparentTest, AccentedAndControlCodesUseTheirOwnGlyphs)
{
    // Codes from 128 up and below 32 are glyphs like any other.
    std::vector<uint8_t> expected = FillPattern(machine);
    CountedString text;
    for (uint8_t c : {0x82, 0x88, 0x0D, 0xFF, 0x01}) text.Append(c);
    PaintText(expected, machine, Font8x8, 200, 30, text, 9, Transparent);
    DrawTextTransparent(200, 30, text, 9);
    EXPECT_TRUE(SameWindow(expected, Window(machine)));
}

}  // namespace

// tests/tools/legend_font_test.cpp: the legend font as FreeType hands it over: glyphs
// unpacked bit for bit, the first face preferred, the gaps filled by the next, and files
// that cannot serve refused with their name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/legend_font_fixture.h"
#include "tests/tools/picture_oracles.h"

namespace {

// The rows of a glyph's bitmap, '#' for ink.
std::vector<std::string> Rows(const SmallGlyph& glyph)
{
    std::vector<std::string> rows;
    for (int row = 0; row < glyph.height; ++row) {
        std::string line;
        for (int col = 0; col < glyph.width; ++col) line += glyph.Ink(col, row) ? '#' : '.';
        rows.push_back(line);
    }
    return rows;
}

TEST(LegendFontTest, UnpacksGlyphsLeftmostBitFirst)
{
    const LegendFont& font = ShippedLegendFont();
    // F and the arrow lean one way, so a mirrored or shifted unpacking shows.
    const SmallGlyph* f = font.Find(U'F');
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Rows(*f), (std::vector<std::string>{"###.", "#...", "##..", "#...", "#...", "...."}));
    EXPECT_EQ(f->top, 5);  // five rows above the baseline, one below
    EXPECT_EQ(f->advance, 4);

    const SmallGlyph* home = font.Find(U'↖');  // only the 5x8 face has it
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(Rows(*home), (std::vector<std::string>{".....", "###..", "##...", "#.#..", "..#..", "...#.",
                                                     "...#.", "....."}));
    EXPECT_EQ(home->top, 7);
}

TEST(LegendFontTest, TakesEachGlyphFromTheFirstFaceThatHasIt)
{
    // Both faces have A: the first one named gives it.
    const SmallGlyph* small = ShippedLegendFont().Find(U'A');
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->height, 6);

    const auto reversed = LegendFont::Load({LegendFontPaths.rbegin(), LegendFontPaths.rend()});
    ASSERT_TRUE(reversed) << reversed.error();
    ASSERT_NE(reversed->Find(U'A'), nullptr);
    EXPECT_EQ(reversed->Find(U'A')->height, 8);
}

TEST(LegendFontTest, HasNoGlyphThatNoFaceHas)
{
    EXPECT_EQ(ShippedLegendFont().Find(U'⇞'), nullptr);  // page up as an arrow to a bar
    EXPECT_EQ(ShippedLegendFont().Find(U'↹'), nullptr);
}

TEST(LegendFontTest, RefusesFilesThatAreNoBitmapFont)
{
    const auto missing = ScratchPath("no_such_font.pcf.gz");
    const auto text = ScratchPath("not_a_font.pcf.gz");
    WriteBytes(text, {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't', '\n'});
    for (const auto& path : {missing, text}) {
        const auto font = LegendFont::Load({LegendFontPaths[0], path.string()});
        ASSERT_FALSE(font) << path;
        EXPECT_NE(font.error().find(path.string()), std::string::npos) << font.error();
    }
    std::filesystem::remove(text);
}

}  // namespace

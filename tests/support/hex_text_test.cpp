// Hexadecimal in the hosts' texts and the one table of digits under them: lines of key
// bytes, fixed widths that grow for a value that needs more, and digits read in either case.
#include <gtest/gtest.h>

#include "support/hex_text.h"
#include "text/hex_digits.h"

namespace {

TEST(HexLine, UpperCaseBytesASpaceApart)
{
    EXPECT_EQ(HexLine({0xE0, 0x2A, 0x0F, 0xAA}), "E0 2A 0F AA");
    EXPECT_EQ(HexLine({0x01}), "01");
    EXPECT_EQ(HexLine({}), "");
}

struct HexCase {
    const char* name;
    uint32_t value;
    unsigned minDigits;
    const char* text;
};
const HexCase HexCases[] = {
    {"LeadingZeros", 0x1F, 4, "001F"},
    {"Zero", 0, 2, "00"},
    {"ExactlyTheWidth", 0xB800, 4, "B800"},
    // A mode number above FFFh in a three-digit field keeps all its digits.
    {"WiderThanTheField", 0x4101, 3, "4101"},
    {"AllEightDigits", 0xFFFFFFFF, 1, "FFFFFFFF"},
};
class HexTextTest : public testing::TestWithParam<HexCase> {};

TEST_P(HexTextTest, GivesTheDigitsWithLeadingZerosUpToTheWidth)
{
    const HexCase& c = GetParam();
    EXPECT_EQ(HexText(c.value, c.minDigits), c.text);
}

INSTANTIATE_TEST_SUITE_P(HexText, HexTextTest, testing::ValuesIn(HexCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HexDigits, ReadBackInEitherCase)
{
    for (unsigned v = 0; v < 16; ++v) {
        EXPECT_EQ(HexDigitValue(HexDigit(v)), int(v));
        EXPECT_EQ(HexDigitValue(LowerHexDigit(v)), int(v));
    }
    EXPECT_EQ(LowerHexDigit(0xA), 'a');
    for (char c : {'g', 'G', '/', ':', '@', '`', ' '}) EXPECT_EQ(HexDigitValue(c), -1) << c;
}

}  // namespace

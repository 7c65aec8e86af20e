// Input shown back in messages: whatever it holds, a message gets one printable line of
// bounded length; and numbers read strictly up to their bound.
#include <gtest/gtest.h>

#include <string>

#include "support/input_text.h"

namespace {

struct PrintableCase {
    const char* name;
    // A std::string, not a char pointer, so that NulInside can give its length and keep all 3
    // bytes, the zero included.
    std::string text;
    // Counts characters of the input, not bytes or the length of their escapes; the dots come on
    // top. With 2, "éééé" (8 bytes) gives "éé...", and two U+202E are both shown, 8 characters
    // each, before the cut.
    std::size_t maxChars;
    std::string shown;
};
const PrintableCase PrintableCases[] = {
    {"PlainAscii", "--colour", 40, "--colour"},
    {"Utf8Kept", "Arrêt défil", 40, "Arrêt défil"},
    {"EscapeSequence", "\x1b]0;title\x07", 40, "\\x1b]0;title\\x07"},
    {"NulInside", std::string("1\0E", 3), 40, "1\\x00E"},
    {"NotUtf8", "\xff\xfe""A", 40, "\\xff\\xfeA"},
    {"CutUtf8Sequence", "\xc3", 40, "\\xc3"},
    {"OverlongForm", "\xc0\xaf", 40, "\\xc0\\xaf"},
    {"Surrogate", "\xed\xa0\x80", 40, "\\xed\\xa0\\x80"},
    {"C1ControlCsi", "\xc2\x9b" "2J", 40, "\\xc2\\x9b2J"},
    {"Delete", "\x7f", 40, "\\x7f"},
    {"Backslash", "a\\x1b", 40, "a\\\\x1b"},
    {"RightToLeftOverride", "abc\u202Edef", 40, "abc\\u{202e}def"},
    {"ByteOrderMarkAndZeroWidthSpace", "\uFEFFa\u200Bb", 40, "\\u{feff}a\\u{200b}b"},
    {"SoftHyphenAndLineSeparator", "a\u00ADb\u2028c", 40, "a\\u{ad}b\\u{2028}c"},
    {"TagCharacter", "x\U000E0041", 40, "x\\u{e0041}"},
    {"EscapedCountsAsOne", "\u202E\u202Eab", 2, "\\u{202e}\\u{202e}..."},
    {"VisibleNeighboursKept", "\u2027\u2030\u00AC", 40, "\u2027\u2030\u00AC"},
    {"CutAfterMaxCharacters", "abcdef", 3, "abc..."},
    {"CutCountsCharactersNotBytes", "éééé", 2, "éé..."},
    {"ExactlyMaxIsNotCut", "abc", 3, "abc"},
    {"Empty", "", 40, ""},
};
class PrintableTest : public testing::TestWithParam<PrintableCase> {};

TEST_P(PrintableTest, ShowsTheInputSafely)
{
    EXPECT_EQ(Printable(GetParam().text, GetParam().maxChars), GetParam().shown);
}

// The row's name ends the test's name, so it must be unique in the table and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(InputText, PrintableTest, testing::ValuesIn(PrintableCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Quoted, TenMegabytesGiveAShortQuote)
{
    const std::string word(10'000'000, 'A');
    const std::string quoted = Quoted(word);
    // The dots stand inside the closing quote, so the result is QuotedChars + 5 characters however
    // long the word.
    EXPECT_EQ(quoted, "'" + std::string(QuotedChars, 'A') + "...'");
}

struct NumberCase {
    const char* name;
    std::string text;
    uint64_t max;
    bool hex;
    // Empty when the text is refused as a whole; a number past max is not clamped.
    std::optional<uint64_t> value;
};
// The bound must hold before arithmetic wraps: the low 64 bits of the long row of Fs are
// UINT64_MAX, which would pass as in range.
const NumberCase NumberCases[] = {
    {"DecimalAtItsBound", "255", 255, false, 255},
    {"DecimalPastItsBound", "256", 255, false, std::nullopt},
    {"DecimalFarPastSixtyFourBits", "99999999999999999999999999", UINT64_MAX, false, std::nullopt},
    {"DecimalLargestSixtyFourBits", "18446744073709551615", UINT64_MAX, false, UINT64_MAX},
    {"DecimalSign", "+1", 9, false, std::nullopt},
    {"DecimalEmpty", "", 9, false, std::nullopt},
    {"HexBare", "1aF", 0xFFFF, true, 0x1AF},
    {"HexPrefix", "0x150", 0xFFFF, true, 0x150},
    {"HexSuffix", "150H", 0xFFFF, true, 0x150},
    {"HexBothForms", "0x150h", 0xFFFF, true, std::nullopt},
    {"HexPrefixAlone", "0x", 0xFFFF, true, std::nullopt},
    {"HexPastItsBound", "10000", 0xFFFF, true, std::nullopt},
    {"HexFarPastSixtyFourBits", "FFFFFFFFFFFFFFFFFFFF", UINT64_MAX, true, std::nullopt},
};
class NumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberTest, ReadsDigitsUpToTheBound)
{
    const NumberCase& c = GetParam();
    EXPECT_EQ(c.hex ? ParseHex(c.text, c.max) : ParseDecimal(c.text, c.max), c.value);
}

INSTANTIATE_TEST_SUITE_P(InputText, NumberTest, testing::ValuesIn(NumberCases),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// UTF-8 both ways: the bytes of known characters of every length, and each way a sequence
// fails to be UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "text/utf8.h"

namespace {

// Decodes the first character of each byte sequence in a table, then encodes it again and expects
// the same bytes. The table covers chosen good and malformed sequences, while the last test takes
// the whole code range through encoder and decoder. A decoded length of 0 marks a refusal in both
// table and decoder.
struct Utf8Case {
    const char* name;
    std::string bytes;
    char32_t code;
    std::size_t length;  // 0: not UTF-8
};
const Utf8Case Utf8Cases[] = {
    {"Ascii", "A", U'A', 1},
    {"TwoBytes", "\xC3\xA9", U'é', 2},
    {"ThreeBytes", "\xE2\x98\xBA", U'☺', 3},
    {"FourBytes", "\xF0\x9F\x98\x80", U'\U0001F600', 4},
    {"OnlyTheFirstCharacter", "\xC3\xA9x", U'é', 2},
    {"LoneContinuation", "\x80", 0, 0},
    {"OverlongTwoBytes", "\xC1\x81", 0, 0},
    {"OverlongThreeBytes", "\xE0\x80\xAF", 0, 0},
    {"Surrogate", "\xED\xA0\x80", 0, 0},
    {"BeyondU10FFFF", "\xF4\x90\x80\x80", 0, 0},
    {"LeadOfNoLength", "\xF8\x88\x80\x80\x80", 0, 0},
    {"CutShort", "\xE2\x98", 0, 0},
    {"ContinuationMissing", "\xC3x", 0, 0},
};
class Utf8Test : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, DecodesTheFirstCharacterOrRefusesIt)
{
    const Utf8Case& c = GetParam();
    const Utf8Char got = DecodeUtf8(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(got.length, c.length);
    // A refused sequence has no character to compare or to encode again.
    if (c.length == 0) return;
    EXPECT_EQ(got.code, c.code);
    // And back: the encoder gives the same bytes.
    char out[4];
    // Bytes after the first character are left out of the comparison: "\xC3\xA9x" has length 2, so
    // the x is dropped.
    EXPECT_EQ(std::string(out, EncodeUtf8(c.code, out)), c.bytes.substr(0, c.length));
}

INSTANTIATE_TEST_SUITE_P(Utf8, Utf8Test, testing::ValuesIn(Utf8Cases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8, EveryCharacterComesBackAsItWent)
{
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // Surrogates are not characters in UTF-8; the Surrogate row expects their three-byte form
        // to be refused.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        char out[4];
        const std::size_t n = EncodeUtf8(c, out);
        const Utf8Char back = DecodeUtf8(out, n);
        ASSERT_EQ(back.length, n) << std::hex << uint32_t(c);
        ASSERT_EQ(back.code, c);
        // The shortest form is required: 0x7F takes one byte, 0x80 two, 0x800 three and 0x10000
        // four.
        ASSERT_EQ(n, c < 0x80 ? 1u : c < 0x800 ? 2u : c < 0x10000 ? 3u : 4u);
    }
}

}  // namespace

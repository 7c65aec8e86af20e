// Key scripts: what a good script gives, and that every malformed line is refused with
// its line number rather than sending something else.
#include <gtest/gtest.h>

#include "host/key_script.h"

namespace {

TEST(KeyScript, ParsesFramesBytesCommentsAndBlankLines)
{
    const char* text =
        "# a whole-line comment\n"
        "\n"
        "0 1e 9E\n"
        "3\t30 # after the bytes\r\n"
        "   3 ff  \n"
        "1000000000 01";  // the last frame allowed, no newline at the end
    const Result<std::vector<KeyScriptLine>> lines = ParseKeyScript(text);
    ASSERT_TRUE(lines) << lines.error();
    const std::vector<KeyScriptLine> expected = {
        {0, {0x1E, 0x9E}}, {3, {0x30}}, {3, {0xFF}}, {1000000000, {0x01}},
    };
    EXPECT_EQ(*lines, expected);
}

struct BadScriptCase {
    const char* name;
    const char* text;
    const char* error;  // the start of the message
};
const BadScriptCase BadScriptCases[] = {
    {"FrameGoesBack", "5 1E\n4 9E\n", "line 2: frame 4 comes after frame 5"},
    {"NoBytes", "# x\n\n7\n", "line 3: frame 7 has no bytes"},
    {"NoBytesBeforeComment", "7 # 1E\n", "line 1: frame 7 has no bytes"},
    {"NotHex", "1 1G\n", "line 1: '1G' is not a byte"},
    {"OneDigit", "1 E\n", "line 1: 'E' is not a byte"},
    {"ThreeDigits", "1 01E\n", "line 1: '01E' is not a byte"},
    {"PrefixedHex", "1 0x1E\n", "line 1: '0x1E' is not a byte"},
    {"HexFrame", "1A 1E\n", "line 1: '1A' is not a frame number"},
    {"NegativeFrame", "-1 1E\n", "line 1: '-1' is not a frame number"},
    {"FrameTooLarge", "1000000001 1E\n", "line 1: '1000000001' is not a frame number"},
    {"FrameOverflowingSixtyFourBits", "99999999999999999999999 1E\n", "line 1: '99999999999999999999999' is not"},
};
class BadScriptTest : public testing::TestWithParam<BadScriptCase> {};

TEST_P(BadScriptTest, IsRefusedWithItsLine)
{
    const Result<std::vector<KeyScriptLine>> lines = ParseKeyScript(GetParam().text);
    ASSERT_FALSE(lines);
    EXPECT_EQ(lines.error().rfind(GetParam().error, 0), 0u) << lines.error();
}

INSTANTIATE_TEST_SUITE_P(KeyScript, BadScriptTest, testing::ValuesIn(BadScriptCases),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

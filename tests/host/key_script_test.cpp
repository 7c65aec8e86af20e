// Key scripts: what a good script gives, and that every malformed line is refused with
// its line number rather than sending something else.
#include <gtest/gtest.h>

#include "host/common/key_script.h"

namespace {

TEST(KeyScript, ParsesFramesBytesCommentsAndBlankLines)
{
    const char* text =
        "# a whole-line comment\n"
        "\r\n"
        "0 1e 9E\n"
        "3\t30 # after the bytes\r\n"
        "   3 ff  \n"
        "1000000000 01";  // the last frame allowed, no newline at the end
    const Result<std::vector<KeyScriptLine>> lines = ParseKeyScript(text);
    ASSERT_TRUE(lines) << lines.error();
    const std::vector<KeyScriptLine> expected = {
        {0, 0, {0x1E, 0x9E}}, {3, 0, {0x30}}, {3, 0, {0xFF}}, {1000000000, 0, {0x01}},
    };
    EXPECT_EQ(*lines, expected);
}

// A recording's lines name the wait of the frame; a plain line is its frame's wait 0.
TEST(KeyScript, TakesTheWaitOfARecordedLine)
{
    const Result<std::vector<KeyScriptLine>> lines =
        ParseKeyScript("4 1E\n4 @0 9E\n4 @3 E0 48  # in the retrace\n5 @1 01\n5 @1 81\n6 02\n");
    ASSERT_TRUE(lines) << lines.error();
    const std::vector<KeyScriptLine> expected = {
        {4, 0, {0x1E}}, {4, 0, {0x9E}}, {4, 3, {0xE0, 0x48}}, {5, 1, {0x01}}, {5, 1, {0x81}}, {6, 0, {0x02}},
    };
    EXPECT_EQ(*lines, expected);
}

TEST(KeyScript, ReadsARecordingsHeaderAndLeavesOtherCommentsAlone)
{
    KeyScriptReader reader;
    ASSERT_TRUE(reader.Feed("# keyzone recording\n# keyzone-version 1.0.0\n# keyzone-picture crc32:0A1B2C3D \n"
                            "# keyzone-machine vbe=2.0,bios-flags=70\n0 1E\n# keyzone-busy 17\n# a remark\n"
                            "20 9E # keyzone-busy 99 is no header: it stands behind a line\n# keyzone-end 40\n"));
    ASSERT_TRUE(reader.Finish());
    RecordingHeader expected;
    expected.version = "1.0.0";
    expected.picture = "crc32:0A1B2C3D";
    expected.machine = "vbe=2.0,bios-flags=70";
    expected.busyFrames = {17};
    expected.endFrame = 40;
    expected.endLine = 9;
    EXPECT_EQ(reader.Recording(), expected);
}

// Only bytes after the end are out of the run: comments and blank lines may follow it.
TEST(KeyScript, NamesTheFirstLineOfBytesAfterARecordingsEnd)
{
    KeyScriptReader reader;
    ASSERT_TRUE(reader.Feed("# keyzone-version 1.0.0\n0 1E\n# keyzone-end 40\n\n# a remark\n41 9E\n42 1F\n"));
    ASSERT_TRUE(reader.Finish());
    EXPECT_EQ(reader.Recording().endLine, 3u);
    EXPECT_EQ(reader.Recording().lineAfterEnd, 6u);
    KeyScriptReader ended;
    ASSERT_TRUE(ended.Feed("0 1E\n# keyzone-end 40\n\n# a remark\n"));
    ASSERT_TRUE(ended.Finish());
    EXPECT_EQ(ended.Recording().lineAfterEnd, 0u);
}

struct BadScriptCase {
    const char* name;
    std::string text;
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
    {"WaitNotANumber", "3 @x 1E\n", "line 1: '@x' is not a wait"},
    {"WaitAlone", "3 @ 1E\n", "line 1: '@' is not a wait"},
    {"WaitTooLarge", "3 @1000001 1E\n", "line 1: '@1000001' is not a wait"},
    {"WaitWithoutBytes", "3 @2\n", "line 1: frame 3 has no bytes"},
    {"WaitGoesBack", "3 @2 1E\n3 @1 9E\n", "line 2: wait 1 of frame 3 comes after its wait 2"},
    {"PlainLineAfterALaterWait", "3 @2 1E\n3 9E\n", "line 2: wait 0 of frame 3 comes after its wait 2"},
    // A lone CR would glue two lines into one and send the second frame number as a byte.
    {"LoneCarriageReturns", "0 10 90\r20 11 91\r", "line 1: a carriage return that does not end the line"},
    {"CarriageReturnInAComment", "0 10 # x\ry\n", "line 1: a carriage return"},
    {"CarriageReturnAtTheVeryEnd", "0 10\n1 20\r", "line 2: a carriage return"},
    {"NulInsideAByte", std::string("0 1\0E\n", 7), "line 1: '1\\x00E' is not a byte (two hexadecimal digits)"},
    {"EscapesInAWord", "0 1\x1b]0;x\x07\n", "line 1: '1\\x1b]0;x\\x07' is not a byte"},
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

// "0" and as many " 01" as fit in the given length.
std::string LineOf(std::size_t length)
{
    std::string line = "0";
    while (line.size() + 3 <= length) line += " 01";
    line.resize(length, ' ');
    return line;
}

TEST(KeyScriptLength, TheLongestLineIsTakenAndOneMoreCharacterIsNot)
{
    EXPECT_TRUE(ParseKeyScript(LineOf(MaxKeyScriptLine) + "\n"));
    EXPECT_TRUE(ParseKeyScript(LineOf(MaxKeyScriptLine) + "\r\n")) << "the CR of CR LF is no part of the line";
    EXPECT_TRUE(ParseKeyScript("0 1E\n" + LineOf(MaxKeyScriptLine)));
    const Result<std::vector<KeyScriptLine>> longer = ParseKeyScript("0 1E\n" + LineOf(MaxKeyScriptLine + 1) + "\n");
    ASSERT_FALSE(longer);
    EXPECT_EQ(longer.error(), "line 2: longer than 65536 characters");
}

// Without a line end in sight, the line is refused as soon as it passes the bound: a
// source that never ends (/dev/zero) is not read on.
TEST(KeyScriptLength, AnEndlessLineIsRefusedOnceItPassesTheBound)
{
    KeyScriptReader reader;
    const std::string zeros(4096, '\0');
    std::size_t fed = 0;
    Status status;
    while (status && fed < 10 * MaxKeyScriptLine) {
        status = reader.Feed(zeros);
        fed += zeros.size();
    }
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error(), "line 1: longer than 65536 characters");
    EXPECT_LE(fed, MaxKeyScriptLine + zeros.size());
}

// A script read piece by piece, the pieces splitting lines, CR LF pairs and bytes anywhere.
TEST(KeyScriptReader, PiecesGiveWhatTheWholeGives)
{
    const std::string text = "# x\r\n0 1e 9E\r\n3 30\n\n3 ff  \r\n1000000000 01";
    const Result<std::vector<KeyScriptLine>> whole = ParseKeyScript(text);
    ASSERT_TRUE(whole) << whole.error();
    for (std::size_t piece = 1; piece <= text.size(); ++piece) {
        KeyScriptReader reader;
        for (std::size_t at = 0; at < text.size(); at += piece) ASSERT_TRUE(reader.Feed(text.substr(at, piece)));
        const Result<std::vector<KeyScriptLine>> read = reader.Finish();
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(*read, *whole) << "pieces of " << piece;
    }
}

}  // namespace

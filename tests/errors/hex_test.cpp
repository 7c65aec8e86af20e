// tests/errors/hex_test.cpp: bytes and words in hexadecimal: leading zeros dropped, inner
// and trailing zeros kept, a "0" before a leading letter.
#include <gtest/gtest.h>

#include "errors/hex.h"
#include "tests/errors/errors_fixture.h"

namespace {

struct HexCase {
    const char* name;
    uint16_t value;
    const char* byteText;  // nullptr where the value is no byte
    const char* wordText;
};
void PrintTo(const HexCase& c, std::ostream* os) { *os << c.name; }
const HexCase HexCases[] = {
    {"Zero", 0, "0h", "0h"},
    {"Nine", 9, "9h", "9h"},
    {"TenIsALetter", 10, "0Ah", "0Ah"},
    {"Sixteen", 16, "10h", "10h"},
    {"VbeSuccess", 79, "4Fh", "4Fh"},
    {"A0KeepsItsTrailingZero", 160, "0A0h", "0A0h"},
    {"ByteMax", 255, "0FFh", "0FFh"},
    {"InnerZerosStay", 256, nullptr, "100h"},
    {"TwoFiftySeven", 257, nullptr, "101h"},
    {"FourThousandNinetySix", 4096, nullptr, "1000h"},
    {"VideoSegment", 40960, nullptr, "0A000h"},
    {"WordMax", 65535, nullptr, "0FFFFh"},
    {"VesaMode", 0x0150, nullptr, "150h"},
};
class HexTest : public testing::TestWithParam<HexCase> {};

TEST_P(HexTest, GivesTheShortUpperCaseText)
{
    const HexCase& c = GetParam();
    if (c.byteText) {
        EXPECT_EQ(Bytes(HexByte(uint8_t(c.value))), c.byteText);
    }
    EXPECT_EQ(Bytes(HexWord(c.value)), c.wordText);
}

INSTANTIATE_TEST_SUITE_P(Hex, HexTest, testing::ValuesIn(HexCases),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

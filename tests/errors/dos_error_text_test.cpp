// tests/errors/dos_error_text_test.cpp: the decimal fallback for the I/O results without a
// text, and every text fitting a report.
#include <gtest/gtest.h>

#include "errors/dos_error_text.h"
#include "tests/errors/errors_fixture.h"

namespace {

// The known texts are what users have always seen; the report tests end to end show
// them in place. Here: every code without a text of its own gives its number.
struct UnknownCase {
    const char* name;
    uint8_t code;
    CountedString text;
};
void PrintTo(const UnknownCase& c, std::ostream* os) { *os << c.name; }
const UnknownCase UnknownCases[] = {
    {"OneDigit", 4, "Erreur inconnue (=4)"_cp},
    {"BetweenKnownOnes", 151, "Erreur inconnue (=151)"_cp},
    {"One", 1, "Erreur inconnue (=1)"_cp},
    {"Max", 255, "Erreur inconnue (=255)"_cp},
};
class UnknownDosErrorTest : public testing::TestWithParam<UnknownCase> {};

TEST_P(UnknownDosErrorTest, GivesItsNumber)
{
    EXPECT_EQ(Bytes(DosErrorText(GetParam().code)), Bytes(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(DosErrors, UnknownDosErrorTest, testing::ValuesIn(UnknownCases),
    [](const auto& info) { return std::string(info.param.name); });

// Every text must fit the reason of a report, which takes 76 characters.
TEST(DosErrorText, EveryTextFitsAReason)
{
    for (int code = 0; code < 256; ++code) EXPECT_LE(DosErrorText(uint8_t(code)).length, 76) << code;
}

}  // namespace

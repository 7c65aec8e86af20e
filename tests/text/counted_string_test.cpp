// The program's strings: code page 850 literals, equality, cuts and concatenation.
#include <gtest/gtest.h>

#include <ostream>

#include "text/counted_string.h"
#include "text/cp850.h"

namespace {

// Checks counted strings against their raw bytes. Bytes copies the characters within the length
// into a vector of ints, so a mismatch prints as numbers and nothing past the length takes part.
// The literal tests and the sanity check of the equality table rest on it, not on operator==. The
// cut and decimal tests do use operator==, which the parameterised test checks in both orders.
std::vector<int> Bytes(const CountedString& s) { return {s.chars, s.chars + s.length}; }

TEST(Cp850Literal, AccentsAndBoxDrawingBecomeTheirCodePageBytes)
{
    EXPECT_EQ(Bytes("Arrêt défil"_cp), (std::vector<int>{'A', 'r', 'r', 0x88, 't', ' ', 'd', 0x82, 'f', 'i', 'l'}));
    // └ takes three bytes in UTF-8 but one in the code page, so the result has three bytes, not
    // five.
    EXPECT_EQ(Bytes("└> "_cp), (std::vector<int>{0xC0, '>', ' '}));
    EXPECT_EQ(Bytes("¨ ¤ ° § µ ² £"_cp), (std::vector<int>{0xF9, ' ', 0xCF, ' ', 0xF8, ' ', 0xF5, ' ', 0xE6, ' ', 0xFD, ' ', 0x9C}));
    EXPECT_EQ(""_cp.length, 0);
}

TEST(Cp850Literal, IsFormedAtCompileTime)
{
    constexpr CountedString s = "Entrée"_cp;
    // é counts once: E, n, t, r fill places 0 to 3, é is place 4, and the length is 6.
    static_assert(s.length == 6 && s.chars[4] == 0x82);
    SUCCEED();
}

TEST(CountedStringOps, ConcatenationStopsAt255)
{
    CountedString a;
    for (int i = 0; i < 250; ++i) a.Append('a');
    // 250 + 10 would be 260, so only five digits fit: '0' lands at place 250 and '4' at 254, the
    // last one.
    const CountedString joined = a + "0123456789"_cp;
    EXPECT_EQ(joined.length, 255);
    EXPECT_EQ(joined.chars[254], '4');
}

TEST(CountedStringOps, CutKeepsTheFirstCharacters)
{
    EXPECT_EQ(Cut("abcdef"_cp, 4), "abcd"_cp);
    EXPECT_EQ(Cut("ab"_cp, 4), "ab"_cp);
    EXPECT_EQ(DropFront("abcdef"_cp, 2), "cdef"_cp);
    // Dropping more than there is gives the empty string, not a negative length.
    EXPECT_EQ(DropFront("ab"_cp, 5), ""_cp);
}

TEST(CountedStringOps, DecimalIsShortest)
{
    EXPECT_EQ(DecimalText(0), "0"_cp);
    EXPECT_EQ(DecimalText(156), "156"_cp);
    EXPECT_EQ(DecimalText(4294967295u), "4294967295"_cp);
}

// Two strings are equal when their characters up to their lengths are: what a cut left
// behind past its length does not count. The bytes within the length are the oracle.
struct EqualityCase {
    const char* name;
    CountedString a, b;
    bool equal;
};
void PrintTo(const EqualityCase& c, std::ostream* os) { *os << c.name; }
const EqualityCase EqualityCases[] = {
    {"SameText", "abc"_cp, "abc"_cp, true},
    {"LastCharacterDiffers", "abc"_cp, "abd"_cp, false},
    {"FirstCharacterDiffers", "xbc"_cp, "abc"_cp, false},
    {"OneIsLonger", "abc"_cp, "abcd"_cp, false},
    {"AccentedAndPlain", "é"_cp, "e"_cp, false},
    {"CharactersPastTheLengthDoNotCount", Cut("abcd"_cp, 3), "abc"_cp, true},
    {"EmptyWhateverItHeld", Cut("xyz"_cp, 0), ""_cp, true},
};
class EqualityTest : public testing::TestWithParam<EqualityCase> {};

TEST_P(EqualityTest, ComparesTheCharactersWithinTheLength)
{
    const EqualityCase& c = GetParam();
    // The expected answer is first held against the bytes; a wrong row stops here, before
    // operator== is blamed for it.
    ASSERT_EQ(Bytes(c.a) == Bytes(c.b), c.equal) << "the case itself is wrong";
    EXPECT_EQ(c.a == c.b, c.equal);
    // Swapping the sides puts the longer string of OneIsLonger on the left too, so a comparison
    // led by one side's length is caught.
    EXPECT_EQ(c.b == c.a, c.equal);
}

INSTANTIATE_TEST_SUITE_P(CountedString, EqualityTest, testing::ValuesIn(EqualityCases),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

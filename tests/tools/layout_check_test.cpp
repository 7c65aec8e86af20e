// tests/tools/layout_check_test.cpp: the checks that stop the build when an edit of the
// layout table would draw a broken picture.
#include <gtest/gtest.h>

#include "support/keyboard_keys.h"
#include "tests/tools/legend_font_fixture.h"
#include "text/cp850.h"
#include "tools/keyzone_picture/layout.h"

namespace {

// Runs small hand-made layouts through CheckLayout and CheckKeys, which return lists of problems,
// and then runs the shipped layout through both. The four helpers build one kind of legend each,
// so that a table row shows only what matters to its case. The layout rows expect an empty or a
// non-empty list, while the key rows expect an exact number of problems.
Legend Words(std::u32string_view lines) { return {LegendKind::Words, 0, 0, 0, 0, lines, {}}; }
// The text goes in the last field as code page 850 bytes, whereas Words takes UTF-32 lines, which
// can also hold characters that have no such byte, like ⇧.
Legend Symbol(CountedString text) { return {LegendKind::Symbol, 0, 0, 0, 0, {}, text}; }
// Only the first byte of each string is kept, so each argument should be one character: "é"_cp
// gives the single byte 0x82.
Legend Chars(CountedString shifted, CountedString plain, CountedString altGr)
{
    return {LegendKind::Characters, shifted.chars[0], plain.chars[0], altGr.chars[0], 0, {}, {}};
}
// The second meaning goes in the field that Words uses for its lines; only the digit is a single
// code page byte.
Legend Keypad(CountedString numLock, std::u32string_view second)
{
    return {LegendKind::Keypad, 0, 0, 0, numLock.chars[0], second, {}};
}

struct LayoutCase {
    const char* name;
    // Each cap gives its column, row, width, height, key index and legend. Two caps may share an
    // index and overlap, as the two pieces of key 28 do, but then only one of them may carry a
    // legend.
    std::vector<KeyCap> keys;
    // True when CheckLayout should return no problem at all.
    bool drawable;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// Many refused rows sit close to an accepted one. Caps at columns 0 and 4, each 4 wide, pass;
// moving the second to column 3 makes keys 16 and 17 overlap. "Ctrl" passes on a cap 5 wide, while
// the four letters of "Inse" are refused on one 4 wide.
const LayoutCase LayoutCases[] = {
    {"TwoNeighbours", {{0, 0, 4, 4, 16, Symbol("A"_cp)}, {4, 0, 4, 4, 17, Symbol("Z"_cp)}}, true},
    {"PiecesOfOneKeyOverlap", {{54, 10, 6, 4, 28, {}}, {55, 10, 5, 8, 28, Words(U"Ent\nrée\n↵")}}, true},
    {"WideLegendOnAWideKey", {{49, 18, 11, 4, 54, Words(U"⇧ Maj")}}, true},
    {"FourSmallGlyphsOnTheNarrowestCtrl", {{55, 22, 5, 4, 157, Words(U"Ctrl")}}, true},
    {"TwoLinesOfThreeOnALetterKey", {{61, 0, 4, 4, 183, Words(U"Imp\nécr")}}, true},
    {"SymbolOnlyTheSecondFaceHas", {{65, 6, 4, 4, 199, Words(U"↖")}}, true},
    {"KeycapCharacters", {{8, 6, 4, 4, 3, Chars("2"_cp, "é"_cp, "~"_cp)}}, true},
    {"KeypadDigitOverItsSecondMeaning", {{82, 10, 4, 4, 73, Keypad("9"_cp, U"Pg↑")}}, true},
    {"IndexZeroIsNotAKey", {{0, 0, 4, 4, 0, {}}}, false},
    {"Index223IsNotRecoloured", {{0, 0, 4, 4, 223, {}}}, false},
    {"PastTheRightEdge", {{88, 0, 4, 4, 74, {}}}, false},
    {"BelowTheBottomRow", {{0, 24, 4, 4, 29, {}}}, false},
    {"EmptyKey", {{0, 0, 0, 4, 1, {}}}, false},
    {"KeysOfTwoIndexesOverlap", {{0, 0, 4, 4, 16, {}}, {3, 0, 4, 4, 17, {}}}, false},
    {"TouchingGapIsFine", {{0, 0, 4, 4, 16, {}}, {0, 4, 4, 4, 30, {}}}, true},
    {"FourSmallGlyphsOnALetterKey", {{0, 0, 4, 4, 210, Words(U"Inse")}}, false},
    {"WideLargeGlyphsOnALetterKey", {{0, 0, 4, 4, 14, Symbol("──"_cp)}}, false},
    {"ThreeLinesOnOneRow", {{0, 0, 4, 4, 183, Words(U"Im\npr\nécr")}}, false},
    // Two lines that both reach their top and their descender row need a row more than a
    // key row has.
    {"TwoFullHeightLinesOnOneRow", {{0, 0, 4, 4, 183, Words(U"Imp\nÉp")}}, false},
    {"GlyphThatNoFaceHas", {{69, 6, 4, 4, 201, Words(U"⇞")}}, false},
    {"AltGrRunsIntoPlainOnANarrowKey", {{0, 6, 2, 4, 3, Chars("2"_cp, "é"_cp, "@"_cp)}}, false},
    {"TwoLegendsOnOneKey", {{54, 10, 6, 4, 28, Words(U"E")}, {55, 10, 5, 8, 28, Words(U"E")}}, false},
};

class CheckLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(CheckLayoutTest, FindsWhatWouldBreakThePicture)
{
    const LayoutCase& c = GetParam();
    // Only whether the list is empty is judged, not which problem was found, so a refused row
    // should break one rule alone or it may pass for another reason.
    const auto problems = CheckLayout(c.keys, ShippedLegendFont());
    // front() is reached only when the list has an entry; it then shows what was found in a layout
    // expected to be drawable.
    EXPECT_EQ(problems.empty(), c.drawable) << (problems.empty() ? "" : problems.front());
}

INSTANTIATE_TEST_SUITE_P(Layout, CheckLayoutTest, testing::ValuesIn(LayoutCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckLayoutTest, TheShippedKeyboardPasses)
{
    // ADD_FAILURE does not end the test, so one run reports every problem in the shipped layout.
    for (const auto& problem : CheckLayout(KeyzoneLayout(), ShippedLegendFont())) ADD_FAILURE() << problem;
}

// The picture paints the keyboard's keys, each of them and no other.
struct KeysCase {
    const char* name;
    std::vector<uint8_t> painted;
    std::vector<KeyboardKey> keys;
    // One problem is expected for each key found on one side only: painting 16 alone against keys
    // 16 and 17 gives 1.
    std::size_t problems;
};
const KeysCase KeysCases[] = {
    {"TheSameKeys", {16, 17}, {{16, "A", 0x14, "KeyQ"}, {17, "Z", 0x1A, "KeyW"}}, 0},
    {"AKeyThePictureLacks", {16}, {{16, "A", 0x14, "KeyQ"}, {17, "Z", 0x1A, "KeyW"}}, 1},
    {"ACapOfNoKey", {16, 17}, {{16, "A", 0x14, "KeyQ"}}, 1},
};
class CheckKeysTest : public testing::TestWithParam<KeysCase> {};

TEST_P(CheckKeysTest, FindsKeysThePictureAndTheKeyboardDoNotShare)
{
    const KeysCase& c = GetParam();
    std::vector<KeyCap> caps;
    // The caps stand side by side, at columns 0 and 4 for two keys, and carry no legend; only
    // their indexes differ between cases.
    for (std::size_t i = 0; i < c.painted.size(); ++i) caps.push_back({uint8_t(4 * i), 0, 4, 4, c.painted[i], {}});
    // The count is compared, not the wording, so both directions of mismatch expect 1 and matching
    // sets expect 0.
    EXPECT_EQ(CheckKeys(caps, c.keys).size(), c.problems);
}

INSTANTIATE_TEST_SUITE_P(Layout, CheckKeysTest, testing::ValuesIn(KeysCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckKeysTest, TheShippedPicturePaintsTheKeyboardsKeys)
{
    // Ties the two shipped tables together: adding or removing a key in one without the other
    // fails here, with a message for each problem.
    for (const auto& problem : CheckKeys(KeyzoneLayout(), KeyboardKeys())) ADD_FAILURE() << problem;
}

}  // namespace

// tests/tools/layout_check_test.cpp: the checks that stop the build when an edit of the
// layout table would draw a broken picture.
#include <gtest/gtest.h>

#include "text/cp850.h"
#include "tools/keyzone_picture/layout.h"

namespace {

struct LayoutCase {
    const char* name;
    std::vector<KeyCap> keys;
    bool drawable;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

const LayoutCase LayoutCases[] = {
    {"TwoNeighbours", {{0, 0, 4, 4, 16, "A"_cp}, {4, 0, 4, 4, 17, "Z"_cp}}, true},
    {"PiecesOfOneKeyOverlap", {{54, 10, 6, 4, 28, "E"_cp}, {55, 10, 5, 8, 28, {}}}, true},
    {"WideLegendOnAWideKey", {{49, 18, 11, 4, 54, "Maj"_cp}}, true},
    {"TwoGlyphsOnTheNarrowestCtrl", {{55, 22, 5, 4, 157, "Ct"_cp}}, true},
    {"IndexZeroIsNotAKey", {{0, 0, 4, 4, 0, {}}}, false},
    {"Index223IsNotRecoloured", {{0, 0, 4, 4, 223, {}}}, false},
    {"PastTheRightEdge", {{88, 0, 4, 4, 74, {}}}, false},
    {"BelowTheBottomRow", {{0, 24, 4, 4, 29, {}}}, false},
    {"EmptyKey", {{0, 0, 0, 4, 1, {}}}, false},
    {"KeysOfTwoIndexesOverlap", {{0, 0, 4, 4, 16, {}}, {3, 0, 4, 4, 17, {}}}, false},
    {"TouchingGapIsFine", {{0, 0, 4, 4, 16, {}}, {0, 4, 4, 4, 30, {}}}, true},
    {"WordOnALetterKey", {{0, 0, 4, 4, 210, "Inser"_cp}}, false},
    {"ThreeGlyphsOnCtrl", {{0, 22, 5, 4, 29, "Ctl"_cp}}, false},
    {"TwoLegendsOnOneKey", {{54, 10, 6, 4, 28, "E"_cp}, {55, 10, 5, 8, 28, "E"_cp}}, false},
};

class CheckLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(CheckLayoutTest, FindsWhatWouldBreakThePicture)
{
    const LayoutCase& c = GetParam();
    const auto problems = CheckLayout(c.keys);
    EXPECT_EQ(problems.empty(), c.drawable) << (problems.empty() ? "" : problems.front());
}

INSTANTIATE_TEST_SUITE_P(Layout, CheckLayoutTest, testing::ValuesIn(LayoutCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckLayoutTest, TheShippedKeyboardPasses)
{
    for (const auto& problem : CheckLayout(KeyzoneLayout())) ADD_FAILURE() << problem;
}

}  // namespace

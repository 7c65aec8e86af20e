// The tally beside the page's picture: keys held now and the most held at once, read off
// the set-1 bytes of each key event, and the key log's lines it keeps.
#include <gtest/gtest.h>

#include "host/web/key_tally.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct TallyCase {
    const char* name;
    std::vector<Bytes> events;
    std::size_t heldNow, mostHeld;
};
const TallyCase TallyCases[] = {
    {"ThreeDownOneUp", {{0x1E}, {0x2C}, {0x12}, {0xAC}}, 2, 3},
    {"RepeatsAreOneKey", {{0x1E}, {0x1E}, {0x1E}}, 1, 1},
    {"E0KeyIsNotItsPlainTwin", {{0x1D}, {0xE0, 0x1D}, {0x9D}}, 1, 2},
    {"ExtendedBreakLetsGoOnlyItsKey", {{0x1D}, {0xE0, 0x1D}, {0xE0, 0x9D}}, 1, 2},
    {"PrintScreenAloneIsOneKey", {{0xE0, 0x2A, 0xE0, 0x37}}, 1, 1},
    {"PrintScreenLetGo", {{0xE0, 0x2A, 0xE0, 0x37}, {0xE0, 0xB7, 0xE0, 0xAA}}, 0, 1},
    {"FakeShiftsDoNotLetGoRealOnes", {{0x2A}, {0xE0, 0x2A, 0xE0, 0x37}, {0xE0, 0xB7, 0xE0, 0xAA}}, 1, 2},
    {"PauseIsNeverHeld", {{0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}}, 0, 0},
    {"PauseLeavesCtrlAndNumLockAlone", {{0x45}, {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}}, 1, 1},
    {"BreakIsPressedAndLetGoAtOnce", {{0x1D}, {0xE0, 0x46, 0xE0, 0xC6}}, 1, 2},
    {"SysRq", {{0x38}, {0x54}}, 2, 2},
    {"ReleaseOfAKeyNeverPressed", {{0x9E}, {0xE0, 0xCD}}, 0, 0},
    {"ControllerErrorsAreNoKeys", {{0x00}, {0xFF}}, 0, 0},
};
class TallyTest : public testing::TestWithParam<TallyCase> {};

TEST_P(TallyTest, CountsHeldKeys)
{
    const TallyCase& c = GetParam();
    KeyTally tally(4);
    for (const Bytes& e : c.events) tally.Take(e);
    EXPECT_EQ(tally.HeldNow(), c.heldNow);
    EXPECT_EQ(tally.MostHeld(), c.mostHeld);
}

INSTANTIATE_TEST_SUITE_P(KeyTally, TallyTest, testing::ValuesIn(TallyCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyTally, KeepsTheNewestLinesInTheKeyLogsForm)
{
    KeyTally tally(2);
    tally.Take({0x1E});
    tally.Take({});  // a key the PC keyboard lacks sent nothing
    tally.Take({0xE0, 0x2A, 0xE0, 0x37});
    tally.Take({0x9E});
    EXPECT_EQ(tally.Lines(), (std::deque<std::string>{"E0 2A E0 37", "9E"}));
}

}  // namespace

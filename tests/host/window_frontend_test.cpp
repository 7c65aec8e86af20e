// The window frontend's pieces that need no display: its options, the key log's lines and
// where the 4:3 picture goes in a window of any shape.
#include <gtest/gtest.h>

#include "host/key_log.h"
#include "host/presenter.h"
#include "host/window_options.h"

namespace {

TEST(WindowOptions, TakesKeyLogAndMachineAndRefusesTheRest)
{
    const Result<WindowOptions> o = ParseWindowOptions({"--key-log=keys.log", "--machine", "vbe=none"});
    ASSERT_TRUE(o) << o.error();
    EXPECT_EQ(o->keyLogFile, "keys.log");
    EXPECT_EQ(o->machineProfiles, std::vector<std::string>{"vbe=none"});
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{{"--frames", "3"}, {"--key-log"}, {"--machine="}}) {
        const Result<WindowOptions> refused = ParseWindowOptions(bad);
        ASSERT_FALSE(refused) << bad[0];
        EXPECT_NE(refused.error().find(bad[0].substr(0, bad[0].find('='))), std::string::npos) << refused.error();
    }
}

TEST(KeyLog, LinesAreUpperCaseHexBytes)
{
    EXPECT_EQ(HexLine({0xE0, 0x2A, 0x0F, 0xAA}), "E0 2A 0F AA");
    EXPECT_EQ(HexLine({0x01}), "01");
}

struct FitCase {
    const char* name;
    int width, height;
    SDL_Rect expected;
};
const FitCase FitCases[] = {
    {"StartSize", 960, 720, {0, 0, 960, 720}},
    {"Wide", 1920, 1080, {240, 0, 1440, 1080}},
    {"Tall", 800, 1000, {0, 200, 800, 600}},
    {"OddWidth", 641, 480, {0, 0, 640, 480}},
    {"Tiny", 1, 1, {0, 0, 1, 0}},
};
class FitTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitTest, CentresTheLargestFourByThreeRectangle)
{
    const FitCase& c = GetParam();
    const SDL_Rect r = FourByThree(c.width, c.height);
    EXPECT_EQ(r.x, c.expected.x);
    EXPECT_EQ(r.y, c.expected.y);
    EXPECT_EQ(r.w, c.expected.w);
    EXPECT_EQ(r.h, c.expected.h);
}

INSTANTIATE_TEST_SUITE_P(Presenter, FitTest, testing::ValuesIn(FitCases),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// keyzone-sim's command line: values in both spellings, repeatable options, and
// every bad one refused before a run.
#include <gtest/gtest.h>

#include "host/sim_options.h"

namespace {

TEST(SimOptions, TakesEveryOptionInBothSpellings)
{
    const Result<SimOptions> parsed =
        ParseSimOptions({"--keys", "k.txt", "--frames=40", "--snapshot", "3:a.png", "--snapshot=40:b:c.png",
                         "--final-state", "s.json", "--vram=v.bin", "--machine", "vbe=1.2", "--machine=heap=0"});
    ASSERT_TRUE(parsed) << parsed.error();
    const SimOptions& o = *parsed;
    EXPECT_EQ(o.keysFile, "k.txt");
    EXPECT_EQ(o.stopFrame, 40u);
    ASSERT_EQ(o.snapshots.size(), 2u);
    EXPECT_EQ(o.snapshots[0].frame, 3u);
    EXPECT_EQ(o.snapshots[0].file, "a.png");
    EXPECT_EQ(o.snapshots[1].frame, 40u);  // the stop frame itself can be taken
    EXPECT_EQ(o.snapshots[1].file, "b:c.png");
    EXPECT_EQ(o.finalStateFile, "s.json");
    EXPECT_EQ(o.vramFile, "v.bin");
    EXPECT_EQ(o.machineProfiles, (std::vector<std::string>{"vbe=1.2", "heap=0"}));
}

TEST(SimOptions, DefaultsToFrame3000AndNothingWritten)
{
    const Result<SimOptions> parsed = ParseSimOptions({});
    ASSERT_TRUE(parsed) << parsed.error();
    const SimOptions& o = *parsed;
    EXPECT_EQ(o.stopFrame, 3000u);
    EXPECT_FALSE(o.keysFile || o.finalStateFile || o.vramFile);
    EXPECT_TRUE(o.snapshots.empty());
}

struct BadOptionCase {
    const char* name;
    std::vector<std::string> args;
    const char* named;  // what the message must name
};
const BadOptionCase BadOptionCases[] = {
    {"Unknown", {"--colour"}, "--colour"},
    {"PrefixOfAnOption", {"--key", "k.txt"}, "--key"},
    {"Positional", {"k.txt"}, "k.txt"},
    {"MissingValue", {"--keys"}, "--keys"},
    {"EmptyValue", {"--vram="}, "--vram"},
    {"FramesNotDecimal", {"--frames", "0x10"}, "--frames"},
    {"FramesTooLarge", {"--frames", "1000000001"}, "--frames"},
    {"SnapshotNoColon", {"--snapshot", "5"}, "--snapshot"},
    {"SnapshotNoFile", {"--snapshot", "5:"}, "--snapshot"},
    {"SnapshotBadFrame", {"--snapshot", "x:a.png"}, "--snapshot"},
    {"SnapshotBeyondStop", {"--snapshot", "11:a.png", "--frames", "10"}, "11:a.png"},
    {"SnapshotBeyondDefaultStop", {"--snapshot", "3001:a.png"}, "3001:a.png"},
};
class BadSimOptionTest : public testing::TestWithParam<BadOptionCase> {};

TEST_P(BadSimOptionTest, IsRefusedByName)
{
    const Result<SimOptions> parsed = ParseSimOptions(GetParam().args);
    ASSERT_FALSE(parsed);
    EXPECT_NE(parsed.error().find(GetParam().named), std::string::npos) << parsed.error();
}

INSTANTIATE_TEST_SUITE_P(SimOptions, BadSimOptionTest, testing::ValuesIn(BadOptionCases),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

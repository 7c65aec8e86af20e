// keyzone-sim's command line: values in both spellings, repeatable options, and
// every bad one refused before a run; the help's option lines and the folder check that
// both frontends share.
#include <gtest/gtest.h>

#include "host/common/options.h"
#include "host/sim/sim_options.h"
#include "tests/common/host_dir.h"

namespace {

TEST(SimOptions, TakesEveryOptionInBothSpellings)
{
    const Result<SimOptions> parsed =
        ParseSimOptions({"--drive", "/", "--version", "--keys", "k.txt", "--frames=40", "--snapshot", "3:a.png", "--snapshot=40:b:c.png",
                         "--final-state", "s.json", "--vram=v.bin", "--machine", "vbe=1.2", "--machine=heap=0"});
    ASSERT_TRUE(parsed) << parsed.error();
    const SimOptions& o = *parsed;
    EXPECT_EQ(o.drive, "/");
    EXPECT_TRUE(o.version);
    EXPECT_FALSE(o.help);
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
    EXPECT_FALSE(o.stopFrame);  // 3000, or a recording's own
    EXPECT_FALSE(o.drive || o.keysFile || o.finalStateFile || o.vramFile);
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
    {"DriveMissing", {"--drive", "/nonexistent/keyzone"}, "--drive '/nonexistent/keyzone': no such folder"},
    {"DriveAFile", {"--drive=/dev/null"}, "--drive '/dev/null': not a folder"},
    {"DriveEmpty", {"--drive="}, "--drive"},
    {"FlagGivenAValue", {"--version=1"}, "--version takes no value"},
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

TEST(StoreFolderIn, KeepsTheLastFolderAndOnlyAFolder)
{
    const HostDir dir;
    dir.File("file", {1});
    std::optional<std::string> drive;
    const auto take = StoreFolderIn(drive, "--drive");
    ASSERT_TRUE(take(dir.Root()));
    ASSERT_TRUE(take(dir.Outside().string()));
    EXPECT_EQ(drive, dir.Outside().string());
    const Status refused = take(dir.Root() + "/file");
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("not a folder"), std::string::npos) << refused.error();
    EXPECT_EQ(drive, dir.Outside().string());  // a refused value leaves the last one
}

// The help's column starts two spaces after the longest head, whatever the order of the
// rules, and a rule with two names lists both.
TEST(OptionLines, OneLineARuleWithTheHelpAligned)
{
    const std::vector<OptionRule> rules = {
        {{"--hold"}, {}, [] {}, {}, "keep the screen"},
        {{"--key-log"}, [](const std::string&) { return Status{}; }, {}, "FILE", "write the keys"},
        {{"--help", "-h"}, {}, [] {}, {}, "print this help"},
    };
    EXPECT_EQ(OptionLines(rules),
              "  --hold          keep the screen\n"
              "  --key-log FILE  write the keys\n"
              "  --help, -h      print this help\n");
}

// What a user reads for each option: one line naming it, in the help of the frontend.
TEST(SimHelp, HasALineForEveryOptionAndTheStatuses)
{
    const std::string help = SimHelp();
    for (const char* head : {"  --drive DIR ", "  --keys FILE ", "  --frames N ", "  --snapshot FRAME:FILE ",
                             "  --final-state FILE ", "  --vram FILE ", "  --machine KEY=VALUE,... ",
                             "  --help, -h ", "  --version "})
        EXPECT_NE(help.find(std::string("\n") + head), std::string::npos) << head;
    for (const char* status : {"\n  124 ", "\n  125 ", "\n  126 ", "\n  127 ", "man keyzone-sim"})
        EXPECT_NE(help.find(status), std::string::npos) << status;
}

}  // namespace

// tests/vesa2/vesa_init_test.cpp: the unit's start-up: the version it takes, the mode it
// settles on, the calls it makes in their order, and the state it leaves.
#include "tests/vesa2/vesa2_fixture.h"

struct VersionCase {
    const char* name;
    uint16_t version;
    bool accepted;
};
const VersionCase VersionCases[] = {
    {"Zero9", 0x0009, false},  {"ZeroFF", 0x00FF, false}, {"One0", 0x0100, false},
    {"One1", 0x0101, false},   {"One2", 0x0102, true},    {"One9", 0x0109, true},
    {"Two0", 0x0200, true},    {"Three0", 0x0300, true},
};
class VbeVersionTest : public Vesa2Test, public testing::WithParamInterface<VersionCase> {};

TEST_P(VbeVersionTest, TakesVersion12AndLater)
{
    MachineProfile p;
    p.vbeVersion = GetParam().version;
    Boot(p);
    M().EnableCallLog(true);
    const auto end = EndOf(InitVesa2);
    if (GetParam().accepted) {
        EXPECT_FALSE(end);
        EXPECT_EQ(VesaMode, 0x150);
    } else {
        ASSERT_TRUE(end);
        EXPECT_EQ(end->code, 1);
        EXPECT_EQ(ScreenRow(1), Bytes("└> Version du VESA 1.2 au minimum demandée."_cp));
        // Refused before the current mode is even asked for.
        EXPECT_EQ(VideoCalls(), (std::vector<uint16_t>{0x4F00, 0x0003}));
    }
}

INSTANTIATE_TEST_SUITE_P(Vesa2, VbeVersionTest, testing::ValuesIn(VersionCases),
    [](const auto& info) { return std::string(info.param.name); });

struct StartModeCase {
    const char* name;
    uint16_t reported;  // what 4F03h gives at start
    uint16_t vesaMode;  // what the unit then works with
    std::vector<uint16_t> calls;
};
const StartModeCase StartModeCases[] = {
    // From text mode: the list is walked up to the 320x200x8 mode, whose information is
    // read once more; 105h, behind it, is never asked about.
    {"TextMode", 0x0003, 0x150, {0x4F00, 0x4F03, 0x4F01, 0x4F01, 0x4F01}},
    {"TextModeKeepMemory", 0x8003, 0x150, {0x4F00, 0x4F03, 0x4F01, 0x4F01, 0x4F01}},
    {"TextModeLinear", 0x4003, 0x150, {0x4F00, 0x4F03, 0x4F01, 0x4F01, 0x4F01}},
    // From a VBE mode: its own information, then where the read and write windows stand.
    {"VbeMode", 0x0101, 0x101, {0x4F00, 0x4F03, 0x4F01, 0x4F05, 0x4F05}},
    {"VbeModeBothFlags", 0xC101, 0x101, {0x4F00, 0x4F03, 0x4F01, 0x4F05, 0x4F05}},
};
class StartModeTest : public Vesa2Test, public testing::WithParamInterface<StartModeCase> {};

TEST_P(StartModeTest, SettlesOnTheModeInItsOrder)
{
    MachineProfile p;
    p.modes = {0x101, 0x150, 0x105};
    p.startMode = GetParam().reported;
    Boot(p);
    M().EnableCallLog(true);
    ASSERT_FALSE(EndOf(InitVesa2));
    EXPECT_EQ(VesaMode, GetParam().vesaMode);
    EXPECT_EQ(VideoCalls(), GetParam().calls);
    EXPECT_EQ(M().VideoMode(), 3) << "the unit never sets a mode";
}

INSTANTIATE_TEST_SUITE_P(Vesa2, StartModeTest, testing::ValuesIn(StartModeCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Vesa2Test, FromTextModeLeaves320x200x8AndZeroWindows)
{
    Boot();
    ASSERT_FALSE(EndOf(InitVesa2));
    EXPECT_EQ(VesaMode, 0x150);
    EXPECT_EQ(XResolution(), 320);
    EXPECT_EQ(YResolution(), 200);
    EXPECT_EQ(BitsPerPixel(), 8);
    EXPECT_FALSE(WinFuncPtr().IsNil());
    EXPECT_EQ(ReadWindow, 0);
    EXPECT_EQ(WriteWindow, 0);
    EXPECT_EQ(GranularityShift, 0);
    EXPECT_EQ(WriteBank, 0);
    EXPECT_EQ(ReadBank, 0);
    EXPECT_EQ(VesaStatus & 0xFF, 0x4F);
}

TEST_F(Vesa2Test, FromAVbeModeDescribesThatMode)
{
    MachineProfile p = StartIn(0x105);
    p.granularityKiB = 16;
    Boot(p);
    ASSERT_FALSE(EndOf(InitVesa2));
    EXPECT_EQ(VesaMode, 0x105);
    EXPECT_EQ(XResolution(), 1024);
    EXPECT_EQ(YResolution(), 768);
    EXPECT_EQ(BitsPerPixel(), 8);
    EXPECT_EQ(GranularityShift, 2);
}

TEST_F(Vesa2Test, ClearVesa2StateZeroesTheUnit)
{
    Boot(StartIn(0x101));
    ASSERT_FALSE(EndOf(InitVesa2));
    WriteBank = ReadBank = 3;
    WriteWindow = ReadWindow = GranularityShift = 1;
    ClearVesa2State();
    EXPECT_EQ(VesaStatus, 0);
    EXPECT_EQ(VesaMode, 0);
    EXPECT_EQ(WriteBank | ReadBank | WriteWindow | ReadWindow | GranularityShift, 0);
}

// tests/vesa2/row_writer_test.cpp: runs of screen bytes into video memory, the bank
// cache, the window moves and the split at a bank's end.
#include <algorithm>

#include "tests/vesa2/vesa2_fixture.h"

namespace {

constexpr uint32_t Source = 0x50000;  // caller's bytes, in free RAM below the video window
constexpr FarPtr SourcePtr{0x5000, 0};

// Never 0, so written bytes stand out from memory left alone.
uint8_t Pattern(uint32_t i) { return uint8_t(i % 251 + 1); }

}  // namespace

class RowWriterTest : public Vesa2Test {
protected:
    // A machine started in mode, with InitVesa2 run and the window function watched.
    void BootIn(uint16_t mode, uint16_t kiB = 64, uint8_t windowA = 0x07, uint8_t windowB = 0x00)
    {
        MachineProfile p = StartIn(mode);
        p.granularityKiB = kiB;
        p.windowA = windowA;
        p.windowB = windowB;
        Boot(p);
        ASSERT_FALSE(EndOf(InitVesa2));
        SpyOnWindowFunction();
        FillSource(0x10000);
    }
    void FillSource(uint32_t bytes)
    {
        for (uint32_t i = 0; i < bytes; ++i) M().Poke(Source + i, Pattern(i));
    }
    // The bytes of video memory from..from+n hold the source from its start.
    void ExpectSourceAt(uint32_t from, uint32_t n)
    {
        for (uint32_t i = 0; i < n; ++i)
            if (M().Vram()[from + i] != Pattern(i)) {
                ADD_FAILURE() << "video memory " << from + i << " holds " << int(M().Vram()[from + i]);
                return;
            }
    }
    // Bytes of video memory that are not zero, outside from..from+n.
    size_t WrittenOutside(uint32_t from, uint32_t n)
    {
        const auto& v = M().Vram();
        return size_t(std::count_if(v.begin(), v.begin() + from, [](uint8_t b) { return b != 0; }) +
                      std::count_if(v.begin() + from + n, v.end(), [](uint8_t b) { return b != 0; }));
    }
};

TEST_F(RowWriterTest, LastRowOf320x200StaysInBankZero)
{
    Boot();
    ASSERT_FALSE(EndOf(InitVesa2));
    FillSource(320);
    M().EnableCallLog(true);
    EcritBlocVesa(0, 199, 320, SourcePtr);
    ExpectSourceAt(0xF8C0, 320);  // F8C0h to F9FFh
    EXPECT_EQ(WrittenOutside(0xF8C0, 320), 0u);
    EXPECT_EQ(VideoCalls().size(), 0u);
    EXPECT_EQ(FarCalls(), 0);
}

TEST_F(RowWriterTest, RowAcrossABankMovesTheWindowInGranularityUnits)
{
    BootIn(0x101, 16);  // 640 wide, shift 2
    EcritBlocVesa(0, 102, 640, SourcePtr);  // address 65280
    ExpectSourceAt(65280, 640);              // FF00h-FFFFh of bank 0, 0000h-017Fh of bank 1
    EXPECT_EQ(WrittenOutside(65280, 640), 0u) << "nothing of the row left in bank 0's start";
    EXPECT_EQ(windowCalls_, (std::vector<WindowCall>{{0, 0, 4}}));
    EXPECT_EQ(WriteBank, 1);
}

TEST_F(RowWriterTest, RowEndingFlushWithItsBankLeavesTheNextShowing)
{
    BootIn(0x105);  // 1024 wide
    EcritBlocVesa(0, 63, 1024, SourcePtr);
    ExpectSourceAt(64512, 1024);
    EXPECT_EQ(windowCalls_, (std::vector<WindowCall>{{0, 0, 1}}));
    EXPECT_EQ(WriteBank, 1);

    EcritBlocVesa(0, 64, 1024, SourcePtr);
    ExpectSourceAt(65536, 1024);
    EXPECT_EQ(windowCalls_.size(), 1u) << "the next row finds its bank selected";
}

TEST_F(RowWriterTest, RowInTheBankShownMovesNothing)
{
    BootIn(0x101, 16);
    EcritBlocVesa(0, 0, 640, SourcePtr);
    EcritBlocVesa(0, 50, 640, SourcePtr);
    EXPECT_TRUE(windowCalls_.empty());
}

struct FollowCase {
    const char* name;
    uint8_t windowA, windowB;
    uint8_t calledWindow;  // BL of the window function
    uint8_t readBankAfter;
};
const FollowCase FollowCases[] = {
    {"OneWindowForBoth", 0x07, 0x00, 0, 1},
    {"WriteAReadB", 0x05, 0x03, 0, 0},
    {"ReadAWriteB", 0x03, 0x05, 1, 0},
};
class ReadBankTest : public RowWriterTest, public testing::WithParamInterface<FollowCase> {};

TEST_P(ReadBankTest, FollowsOnlyWhenOneWindowDoesBoth)
{
    BootIn(0x101, 64, GetParam().windowA, GetParam().windowB);
    EcritBlocVesa(0, 110, 640, SourcePtr);  // all in bank 1
    EXPECT_EQ(windowCalls_, (std::vector<WindowCall>{{0, GetParam().calledWindow, 1}}));
    EXPECT_EQ(WriteBank, 1);
    EXPECT_EQ(ReadBank, GetParam().readBankAfter);
    ExpectSourceAt(110 * 640, 640);
}

INSTANTIATE_TEST_SUITE_P(Vesa2, ReadBankTest, testing::ValuesIn(FollowCases),
    [](const auto& info) { return std::string(info.param.name); });

// A whole screen of a mode the program found current at start, written row by row.
TEST_F(RowWriterTest, StartedInAVbeModeRowsFillTheScreenAcrossBanks)
{
    MachineProfile p = StartIn(0x101);
    p.granularityKiB = 4;  // shift 4
    Boot(p);
    ASSERT_FALSE(EndOf(InitVesa2));
    FillSource(640 + 480);
    M().EnableCallLog(true);
    for (uint16_t y = 0; y < 480; ++y) EcritBlocVesa(0, y, 640, SourcePtr + y);
    for (uint32_t y = 0; y < 480; ++y)
        for (uint32_t x = 0; x < 640; ++x)
            if (M().Vram()[y * 640 + x] != Pattern(y + x)) {
                FAIL() << "pixel " << x << "," << y;
            }
    EXPECT_EQ(FarCalls(), 4) << "307200 bytes: banks 0 to 4";
    EXPECT_EQ(WriteBank, 4);
}

// Without a window function the window is moved through the BIOS, never by a far call.
TEST_F(RowWriterTest, ModeWithoutWindowFunctionMovesTheWindowThroughTheBios)
{
    MachineProfile p = StartIn(0x101);
    p.granularityKiB = 16;
    p.windowFunction = false;
    Boot(p);
    ASSERT_FALSE(EndOf(InitVesa2));
    ASSERT_TRUE(WinFuncPtr().IsNil());
    FillSource(640);
    M().EnableCallLog(true);
    EcritBlocVesa(0, 102, 640, SourcePtr);
    ExpectSourceAt(65280, 640);
    EXPECT_EQ(WrittenOutside(65280, 640), 0u);
    EXPECT_EQ(FarCalls(), 0);
    EXPECT_EQ(VideoCalls(), (std::vector<uint16_t>{0x4F05}));
    EXPECT_EQ(GetWindowPosition(0), 4);
}

struct ZeroCountCase {
    const char* name;
    uint16_t mode;
};
const ZeroCountCase ZeroCountCases[] = {
    {"Bits8", 0x101}, {"Bits15", 0x110}, {"Bits16", 0x111}, {"Bits24", 0x112}, {"Bits32", 0x151},
};
class ZeroCountTest : public RowWriterTest, public testing::WithParamInterface<ZeroCountCase> {};

TEST_P(ZeroCountTest, WritesNoByte)
{
    BootIn(GetParam().mode);
    EcritBlocVesa(10, 3, 0, SourcePtr);
    EXPECT_EQ(WrittenOutside(0, 0), 0u);
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(PeekB(StagingBuffer.Ptr() + i), 0) << "converted nothing";
}

INSTANTIATE_TEST_SUITE_P(Vesa2, ZeroCountTest, testing::ValuesIn(ZeroCountCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RowWriterTest, PlanarModeWritesNothing)
{
    BootIn(0x102);  // 800x600, 4 bits
    ASSERT_EQ(BitsPerPixel(), 4);
    EcritBlocVesa(0, 0, 800, SourcePtr);
    EcritBlocVesa(0, 599, 800, SourcePtr);
    EXPECT_EQ(WrittenOutside(0, 0), 0u);
    EXPECT_TRUE(windowCalls_.empty());
}

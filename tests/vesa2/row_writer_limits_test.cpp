// tests/vesa2/row_writer_limits_test.cpp: runs too long for the staging buffer, for one
// segment of the caller's bytes, or for the banks a byte can number: written as far as
// they can be, and nothing outside.
#include <algorithm>

#include "tests/vesa2/vesa2_fixture.h"

namespace {

constexpr uint32_t Source = 0x50000;  // a whole free segment of RAM
constexpr uint16_t SourceSegment = 0x5000;

// Never 0, so the last byte a run wrote can be told from memory left alone.
uint8_t Pattern(uint32_t i) { return uint8_t(i % 251 + 1); }

}  // namespace

class LimitsTest : public Vesa2Test {
protected:
    void BootIn(uint16_t mode)
    {
        Boot(StartIn(mode));
        ASSERT_FALSE(EndOf(InitVesa2));
        SpyOnWindowFunction();
        for (uint32_t i = 0; i < 0x10000; ++i) M().Poke(Source + i, Pattern(i));
    }
    // Just past the last byte of video memory that is not zero: how far a run of
    // non-zero bytes from address 0 reached.
    uint32_t WrittenBytes()
    {
        const auto& v = M().Vram();
        const auto last = std::find_if(v.rbegin(), v.rend(), [](uint8_t b) { return b != 0; });
        return uint32_t(v.rend() - last);
    }
};

// A row of more pixels than StagingBuffer holds is converted a bufferful at a time: all
// of it reaches the screen and nothing behind the buffer is touched.
struct LongRowCase {
    const char* name;
    uint16_t mode;
    uint8_t bits;
    uint16_t count;
};
const LongRowCase LongRowCases[] = {
    {"Bits15", 0x119, 15, 4000},
    {"Bits16", 0x11A, 16, 3201},
    {"Bits32", 0x151, 32, 4000},
};
class LongRowTest : public LimitsTest, public testing::WithParamInterface<LongRowCase> {};

TEST_P(LongRowTest, IsConvertedABufferfulAtATime)
{
    const LongRowCase& c = GetParam();
    BootIn(c.mode);
    ASSERT_EQ(BitsPerPixel(), c.bits);
    const uint32_t behind = StagingBuffer.Ptr().Linear() + StagingBuffer.Size();
    std::vector<uint8_t> before;
    for (uint32_t i = 0; i < 0x4000; ++i) before.push_back(M().Peek(behind + i));

    EcritBlocVesa(0, 0, c.count, FarPtr{SourceSegment, 0});

    for (uint32_t i = 0; i < 0x4000; ++i) ASSERT_EQ(M().Peek(behind + i), before[i]) << "byte " << i << " behind StagingBuffer";
    const uint32_t b = c.bits == 32 ? 4 : 2;
    EXPECT_LE(WrittenBytes(), c.count * b) << "nothing past the row";
    // The last pixel, converted in the last bufferful, as the first one was.
    const uint32_t k = c.count - 1u;
    const uint8_t b0 = Pattern(3 * k), b1 = Pattern(3 * k + 1), b2 = Pattern(3 * k + 2);
    const auto& v = M().Vram();
    if (b == 4) {
        EXPECT_EQ((std::vector<uint8_t>{v[4 * k], v[4 * k + 1], v[4 * k + 2], v[4 * k + 3]}),
                  (std::vector<uint8_t>{b0, b1, b2, 0}));
    } else {
        const uint16_t word = uint16_t(v[2 * k] | v[2 * k + 1] << 8);
        const uint16_t expected = c.bits == 15 ? uint16_t((b0 >> 3) | (b1 >> 3) << 5 | (b2 >> 3) << 10)
                                               : uint16_t((b0 >> 3) | (b1 >> 2) << 5 | (b2 >> 3) << 11);
        EXPECT_EQ(word, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Vesa2, LongRowTest, testing::ValuesIn(LongRowCases),
    [](const auto& info) { return std::string(info.param.name); });

// The caller's bytes come through one far pointer, which reaches the end of its segment
// and no further: the run stops there instead of reading the segment's start again, and
// a run of more than 65535 screen bytes is written whole, not cut to its low 16 bits.
struct SegmentCase {
    const char* name;
    void (*write)(uint16_t, uint16_t, uint16_t, FarPtr);
    uint16_t offset, count;
    uint32_t bytes;  // written to the screen
    uint8_t bankAfter;
};
const SegmentCase SegmentCases[] = {
    {"Bits8FitsTheSegment", WriteRow8, 0x0000, 65535, 65535, 0},
    {"Bits8StopsAtSegmentEnd", WriteRow8, 0x8000, 65535, 32768, 0},
    {"Bits24WholePixelsOnly", WriteRow24, 0x0000, 30000, 65535, 0},
    {"Bits32AWholeSegment", WriteRow32, 0x0000, 16384, 65536, 1},
    {"Bits16PastTheSegment", WriteRow16, 0x0010, 40000, 65520, 0},
};
class SegmentLimitTest : public LimitsTest, public testing::WithParamInterface<SegmentCase> {};

TEST_P(SegmentLimitTest, WritesWhatOneSegmentHolds)
{
    const SegmentCase& c = GetParam();
    BootIn(0x107);  // 1280x1024
    c.write(0, 0, c.count, FarPtr{SourceSegment, c.offset});
    EXPECT_EQ(WrittenBytes(), c.bytes);
    for (uint32_t i = 0; i < c.bytes; i += 997)
        ASSERT_EQ(M().Vram()[i], Pattern(c.offset + i)) << "byte " << i;
    EXPECT_EQ(WriteBank, c.bankAfter);
}

INSTANTIATE_TEST_SUITE_P(Vesa2, SegmentLimitTest, testing::ValuesIn(SegmentCases),
    [](const auto& info) { return std::string(info.param.name); });

// Banks are numbered in a byte: a run at 16 MiB and beyond would land in bank 0 again,
// over the screen. Nothing past the 256th bank is written.
TEST_F(LimitsTest, RunPastTheLastBankIsNotWrittenOverTheScreen)
{
    BootIn(0x105);  // 1024 wide: row 16384 starts at 16 MiB
    EcritBlocVesa(0, 16384, 1024, FarPtr{SourceSegment, 0});
    EcritBlocVesa(0, 65535, 1024, FarPtr{SourceSegment, 0});
    EXPECT_EQ(WrittenBytes(), 0u);
    EXPECT_TRUE(windowCalls_.empty());
    EXPECT_EQ(WriteBank, 0);
}

TEST_F(LimitsTest, RunAcrossTheLastBankStopsAtItsEnd)
{
    BootIn(0x105);
    EcritBlocVesa(512, 16383, 1024, FarPtr{SourceSegment, 0});  // half in bank 255
    EXPECT_EQ(windowCalls_, (std::vector<WindowCall>{{0, 0, 255}}));
    EXPECT_EQ(WriteBank, 255);
    EXPECT_EQ(WrittenBytes(), 0u) << "bank 0 untouched";
}

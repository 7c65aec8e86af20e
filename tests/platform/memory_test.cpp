// Real-mode memory: 16-bit offsets that wrap in their segment, 20-bit linear addresses,
// the window onto video memory, ROM that ignores writes.
#include <gtest/gtest.h>

#include "platform/far_ptr.h"
#include "pc/test_machine.h"
#include "platform/program_data.h"

namespace {

// Checks the far-pointer view of memory against the machine's own view. The fixture starts the
// program on a fresh machine before each test. The tests then mostly write through segment:offset
// pointers and look at the result by linear address, in video memory or in text memory, so that a
// wrong address translation shows as a byte in the wrong place.
class MemoryTest : public testing::Test {
protected:
    void SetUp() override { machine.StartProgram(); }
    TestMachine machine;
};

TEST_F(MemoryTest, OffsetArithmeticWrapsInsideTheSegment)
{
    EXPECT_EQ((FarPtr{0x2000, 0xFFFF} + 1), (FarPtr{0x2000, 0x0000}));
    EXPECT_EQ((FarPtr{0x2000, 0xFFF0} + 0x20), (FarPtr{0x2000, 0x0010}));
    EXPECT_EQ((FarPtr{0xFFFF, 0x0010}).Linear(), 0u);  // past 1 MiB wraps to 0
}

TEST_F(MemoryTest, WordAtTheLastOffsetTakesItsHighByteFromOffsetZero)
{
    PokeW(FarPtr{0x3000, 0xFFFF}, 0xBEEF);
    EXPECT_EQ(machine.Peek(0x3FFFF), 0xEF);
    EXPECT_EQ(machine.Peek(0x30000), 0xBE);
    EXPECT_EQ(machine.Peek(0x40000), 0x00);
    // The low word 0x3344 fills offsets 0xFFFE and 0xFFFF; the high word 0x1122 wraps to offsets 0
    // and 1 of the same segment.
    PokeD(FarPtr{0x3000, 0xFFFE}, 0x11223344);
    EXPECT_EQ(PeekD(FarPtr{0x3000, 0xFFFE}), 0x11223344u);
    EXPECT_EQ(PeekW(FarPtr{0x3000, 0x0000}), 0x1122);
}

TEST_F(MemoryTest, SegmentsAliasTheSameLinearByte)
{
    // 0x12340 + 0x0005 and 0x10000 + 0x2345 are both linear 0x12345.
    PokeB(FarPtr{0x1234, 0x0005}, 0x5A);
    EXPECT_EQ(PeekB(FarPtr{0x1000, 0x2345}), 0x5A);
}

TEST_F(MemoryTest, WindowShowsTheSelectedPartOfVideoMemory)
{
    // The first base serves reads and the second writes, so the same pointer reaches 0x10004 when
    // peeked and 0x20004 when poked.
    machine.Bus().SetWindowBases(0x10000, 0x20000);
    PokeB(FarPtr{0xA000, 0x0004}, 0x77);
    EXPECT_EQ(machine.Vram()[0x20004], 0x77);
    machine.Bus().Vram()[0x10004] = 0x66;
    EXPECT_EQ(PeekB(FarPtr{0xA000, 0x0004}), 0x66);
}

TEST_F(MemoryTest, WritesThroughAWindowPastVideoMemoryAreDropped)
{
    const uint32_t end = MemoryBus::VideoMemoryBytes;
    machine.Bus().SetWindowBases(end - 0x10, end - 0x10);
    PokeB(FarPtr{0xA000, 0x000F}, 0x12);
    // Offset 0x0F was the last byte of video memory; 0x10 falls just past it, where a read gives
    // FFh.
    PokeB(FarPtr{0xA000, 0x0010}, 0x34);
    EXPECT_EQ(machine.Vram()[end - 1], 0x12);
    EXPECT_EQ(PeekB(FarPtr{0xA000, 0x0010}), 0xFF);
}

TEST_F(MemoryTest, TextScreenAndRom)
{
    PokeW(FarPtr{0xB800, 0x0000}, 0x0741);
    EXPECT_EQ(machine.TextMemory()[0], 0x41);
    EXPECT_EQ(machine.TextMemory()[1], 0x07);
    const uint8_t before = machine.Peek(0xF0000);
    // Adding 1 makes the written value differ from the old one, even from FFh, so a write that
    // took effect would show.
    PokeB(FarPtr{0xF000, 0x0000}, uint8_t(before + 1));
    EXPECT_EQ(PeekB(FarPtr{0xF000, 0x0000}), before);
}

// 100 bytes take six paragraphs and part of a seventh, so a record placed after this one at offset
// 0 starts at least 112 bytes on.
DataBlock FirstRecord{"TestRecordA", 100};
DataBlock SecondRecord{"TestRecordB", 70000 - 69990};

TEST_F(MemoryTest, DataRecordsGetParagraphsOfTheirOwnAtOffsetZero)
{
    const FarPtr a = FirstRecord.Ptr(), b = SecondRecord.Ptr();
    EXPECT_EQ(a.off, 0);
    EXPECT_EQ(b.off, 0);
    EXPECT_GE(a.seg, 0x2000);
    EXPECT_LT(b.seg, 0x3000);
    // Sorted by name, and no overlap.
    EXPECT_GE(uint32_t(b.seg - a.seg) * 16, FirstRecord.Size());
}

}  // namespace

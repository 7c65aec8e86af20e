// The DAC upload as a port trace: mask, index, then exactly 3 x count data bytes in table
// order.
#include <ostream>

#include <gtest/gtest.h>

#include "gfx13/palette.h"
#include "gfx13/screen13.h"
#include "pc/test_machine.h"
#include "platform/ports.h"
#include "platform/program_data.h"

namespace {

DataBlock PaletteTable{"TestPaletteTable", 768};

// A table byte that differs from its neighbours and stays a 6-bit DAC value.
uint8_t TableByte(unsigned i) { return uint8_t((i * 7 + 3) % 64); }

struct UploadCase {
    const char* name;
    unsigned tableOffset;
    uint8_t first;
    uint16_t count;
    unsigned dataBytes;
};
void PrintTo(const UploadCase& c, std::ostream* os) { *os << c.name; }
const UploadCase UploadCases[] = {
    {"CountZeroWritesNoData", 0, 5, 0, 0},
    {"WholePalette", 0, 0, 256, 768},
    {"KeyColoursSkipEntryZero", 3, 1, 222, 666},
    {"OneRegister", 9, 255, 1, 3},
};
class SetPaletteRangeTest : public testing::TestWithParam<UploadCase> {
protected:
    void SetUp() override
    {
        machine.StartProgram(ClearGfx13State);
        for (unsigned i = 0; i < 768; ++i) PokeB(PaletteTable.Ptr() + i, TableByte(i));
        outb(0x3C6, 0x0F);  // a narrowed mask, to see that every call writes FFh again
    }
    TestMachine machine;
};

TEST_P(SetPaletteRangeTest, WritesMaskIndexThenTheTableBytes)
{
    const UploadCase& c = GetParam();
    std::vector<uint8_t> before(machine.VgaState().Dac(), machine.VgaState().Dac() + 768);
    machine.EnableCallLog(true);
    SetPaletteRange(PaletteTable.Ptr() + c.tableOffset, c.first, c.count);
    const std::vector<CallRecord>& log = machine.CallLog();
    ASSERT_EQ(log.size(), 2 + c.dataBytes);
    EXPECT_EQ(log[0].kind, CallKind::Out);
    EXPECT_EQ(log[0].port, 0x3C6);
    EXPECT_EQ(log[0].value, 0xFF);
    EXPECT_EQ(log[1].kind, CallKind::Out);
    EXPECT_EQ(log[1].port, 0x3C8);
    EXPECT_EQ(log[1].value, c.first);
    for (unsigned i = 0; i < c.dataBytes; ++i) {
        ASSERT_EQ(log[2 + i].kind, CallKind::Out);
        ASSERT_EQ(log[2 + i].port, 0x3C9);
        ASSERT_EQ(log[2 + i].value, TableByte(c.tableOffset + i)) << "data byte " << i;
    }
    // Registers outside the range keep what they held.
    const uint8_t* dac = machine.VgaState().Dac();
    for (unsigned reg = 0; reg < 256; ++reg) {
        const bool loaded = reg >= c.first && reg < c.first + c.count;
        for (unsigned k = 0; k < 3; ++k) {
            const unsigned at = reg * 3 + k;
            const uint8_t want = loaded ? TableByte(c.tableOffset + (reg - c.first) * 3 + k) : before[at];
            ASSERT_EQ(dac[at], want) << "register " << reg;
        }
    }
    EXPECT_EQ(machine.VgaState().PixelMask(), 0xFF);
}

INSTANTIATE_TEST_SUITE_P(Uploads, SetPaletteRangeTest, testing::ValuesIn(UploadCases),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

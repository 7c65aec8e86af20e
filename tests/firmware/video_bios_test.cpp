// tests/firmware/video_bios_test.cpp: the mode sets, the ROM font and the current mode.
#include <gtest/gtest.h>

#include "case_name.h"
#include "pc/fonts.h"
#include "platform/interrupts.h"
#include "pc/test_machine.h"
#include "platform/ports.h"

namespace {

// Calls the emulated video BIOS through INT 10h and checks the outcome in the returned registers,
// the BIOS data area, the DAC, the text screen and video memory. The mode set and current mode
// suites run one test body over a table of cases, while the other tests each check a single
// behaviour. The tests that raise interrupts call StartProgram first; the power-on test looks at
// the machine just as it was built.
constexpr uint32_t CursorColumn = 0x450, CursorRow = 0x451;

// The block passed in is the one handed back, so the handler's results are read from it. A call
// that needs DX fills its own Regs.
Regs Int10(uint16_t ax, uint16_t bx = 0)
{
    Regs r;
    r.AX = ax;
    r.BX = bx;
    Intr(0x10, r);
    return r;
}

// Bit 7 of AL asks for memory to be kept and is not part of the mode number: 0x93 selects mode
// 0x13.
struct ModeSetCase {
    const char* name;
    uint16_t ax;
    uint8_t modeByte;
    bool textCleared, videoCleared;
};
const ModeSetCase ModeSetCases[] = {
    {"TextModeClearsTheTextScreen", 0x0003, 0x03, true, false},
    {"Mode13hClearsVideoMemory", 0x0013, 0x13, false, true},
    {"Bit7KeepsTheTextScreen", 0x0083, 0x03, false, false},
    {"Bit7KeepsVideoMemory", 0x0093, 0x13, false, false},
};
class ModeSetTest : public testing::TestWithParam<ModeSetCase> {};

TEST_P(ModeSetTest, SetsModeCursorPaletteAndClearsAsAsked)
{
    const ModeSetCase& c = GetParam();
    TestMachine machine;
    machine.StartProgram();
    for (uint32_t i = 0; i < 4000; ++i) machine.Bus().Text()[i] = 0x41;
    // First and last pixel of the 320x200 picture, then the last byte of the 256 KiB: a clear that
    // stops at the visible 64000 bytes fails.
    machine.Bus().Vram()[0] = machine.Bus().Vram()[63999] = machine.Bus().Vram()[(256 << 10) - 1] = 0x5A;
    machine.Poke(CursorColumn, 12);
    machine.Poke(CursorRow, 7);
    machine.VgaRegs().SetDacEntry(1, 5, 6, 7);
    // A word written to 3D4h puts 0Eh in the index and 12h in the data register, the high byte of
    // the cursor address, so the hardware cursor starts away from 0.
    outw(0x3D4, 0x120E);

    Int10(c.ax);

    EXPECT_EQ(machine.VideoMode(), c.modeByte);
    EXPECT_EQ(machine.Peek(CursorColumn), 0);
    EXPECT_EQ(machine.Peek(CursorRow), 0);
    EXPECT_EQ(machine.VgaState().CursorIndex(), 0);
    // Entry 1 of the VGA default palette is dark blue, (0, 0, 42).
    EXPECT_EQ(machine.VgaState().Dac()[3], 0);
    EXPECT_EQ(machine.VgaState().Dac()[4], 0);
    EXPECT_EQ(machine.VgaState().Dac()[5], 42);
    const auto& text = machine.TextMemory();
    EXPECT_EQ(text[0], c.textCleared ? 0x20 : 0x41);
    EXPECT_EQ(text[1], c.textCleared ? 0x07 : 0x41);
    EXPECT_EQ(text[3998], c.textCleared ? 0x20 : 0x41);
    EXPECT_EQ(text[3999], c.textCleared ? 0x07 : 0x41);
    const uint8_t pixel = c.videoCleared ? 0 : 0x5A;
    EXPECT_EQ(machine.Vram()[0], pixel);
    EXPECT_EQ(machine.Vram()[63999], pixel);
    EXPECT_EQ(machine.Vram()[(256 << 10) - 1], pixel);
}

INSTANTIATE_TEST_SUITE_P(VideoBios, ModeSetTest, testing::ValuesIn(ModeSetCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VideoBiosPowerOn, StartsInTextModeWithAClearScreen)
{
    TestMachine machine;
    EXPECT_EQ(machine.VideoMode(), 0x03);
    EXPECT_EQ(machine.TextMemory()[0], 0x20);
    EXPECT_EQ(machine.TextMemory()[1], 0x07);
    EXPECT_EQ(machine.Peek(CursorColumn), 0);
    EXPECT_EQ(machine.Peek(CursorRow), 0);
}

TEST(VideoBiosModeSet, BringsTheWindowBackToTheFirstBank)
{
    TestMachine machine;
    machine.StartProgram();
    Regs r;
    r.AX = 0x4F05;
    // BX 0 sets window A; the bank number goes in DX.
    r.BX = 0x0000;
    r.DX = 3;
    Intr(0x10, r);
    Int10(0x0013);
    // With bank 3 still selected this byte would land at 0x30010 instead of 0x10.
    PokeB({0xA000, 0x0010}, 0x77);
    EXPECT_EQ(machine.Vram()[0x10], 0x77);
    EXPECT_EQ(machine.Vram()[3 * 0x10000 + 0x10], 0);
}

TEST(VideoBiosFont, GivesTheWholeRomFontAtEsBp)
{
    TestMachine machine;
    machine.StartProgram();
    // BH = 3 asks for the 8x8 font, 256 glyphs of 8 bytes.
    const Regs r = Int10(0x1130, 0x0300);
    const FarPtr font{r.ES, r.BP};
    EXPECT_GE(font.Linear(), 0xC0000u);
    for (uint32_t i = 0; i < 256 * 8; ++i) ASSERT_EQ(PeekB(font + i), RomFont8x8[i]) << "byte " << i;
    // It is ROM: the program cannot spoil the font for the next run.
    const uint8_t before = PeekB(font + 65 * 8);
    // The complement differs from the old byte in every bit, so a write that got through would
    // show whatever the glyph holds.
    PokeB(font + 65 * 8, uint8_t(~before));
    EXPECT_EQ(PeekB(font + 65 * 8), before);
}

struct CurrentModeCase {
    const char* name;
    uint16_t startMode;
    uint16_t modeSet;  // 0: none
    uint16_t reported;
};
const CurrentModeCase CurrentModeCases[] = {
    {"TextModeAtPowerOn", 0x0003, 0, 0x0003},
    {"StartModeFromTheProfile", 0x0101, 0, 0x0101},
    {"StartModeWithClearBitsKept", 0x8003, 0, 0x8003},
    {"ModeSetReplacesStartMode", 0x0101, 0x0013, 0x0013},
    {"TextModeSetReplacesStartMode", 0x0101, 0x0003, 0x0003},
};
class CurrentModeTest : public testing::TestWithParam<CurrentModeCase> {};

TEST_P(CurrentModeTest, ReportsStartModeUntilTheFirstModeSet)
{
    const CurrentModeCase& c = GetParam();
    MachineProfile profile;
    profile.startMode = c.startMode;
    TestMachine machine(profile);
    machine.StartProgram();
    if (c.modeSet) Int10(c.modeSet);
    const Regs r = Int10(0x4F03);
    // AL = 4Fh says the function is supported, AH = 0 that it succeeded.
    EXPECT_EQ(r.AX, 0x004F);
    EXPECT_EQ(r.BX, c.reported);
    // The display itself starts in text mode whatever 4F03h says.
    if (!c.modeSet) {
        EXPECT_EQ(machine.VideoMode(), 0x03);
    }
}

INSTANTIATE_TEST_SUITE_P(VideoBios, CurrentModeTest, testing::ValuesIn(CurrentModeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

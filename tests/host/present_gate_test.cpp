// The present gate's test for a changed display, from what the machine says was written,
// against whole captures compared: each change of what is shown counts, and nothing else.
#include <gtest/gtest.h>

#include <functional>

#include "host/common/screen_state.h"
#include "host/common/present_gate.h"
#include "pc/test_machine.h"
#include "platform/ports.h"

namespace {

constexpr uint32_t Vga = 0xA0000, Text = 0xB8000, BiosModeByte = 0x449;
constexpr uint16_t DacPixelMask = 0x3C6, DacWriteIndex = 0x3C8, DacData = 0x3C9;

// A row is one write to the machine after its picture was presented, and whether that write alters
// what is on screen.
struct ChangeCase {
    const char* name;
    // Picks the mode the machine starts in: true for GraphicsMode13, false for text mode 3.
    bool graphics;
    std::function<void(TestMachine&)> change;
    bool shows;
};
// The rows come in pairs around each edge: the byte at Mode13Bytes - 1 counts and the one at
// Mode13Bytes does not, and likewise for TextCellBytes. Memory of the mode not on display must not
// count.
const ChangeCase ChangeCases[] = {
    {"NothingChanged", true, [](TestMachine&) {}, false},
    {"FirstPixel", true, [](TestMachine& m) { m.Poke(Vga, 7); }, true},
    {"LastPixel", true, [](TestMachine& m) { m.Poke(Vga + Mode13Bytes - 1, 7); }, true},
    {"PastTheLastPixel", true, [](TestMachine& m) { m.Poke(Vga + Mode13Bytes, 7); }, false},
    {"TextBehindMode13", true, [](TestMachine& m) { m.Poke(Text, 'A'); }, false},
    {"LastDacByte", true, [](TestMachine& m) { m.VgaRegs().SetDacEntry(255, 1, 2, 3); }, true},
    {"PixelMask", true, [](TestMachine& m) { m.VgaRegs().Write(DacPixelMask, 0x0F); }, true},
    {"ModeSet", true, [](TestMachine& m) { m.Poke(BiosModeByte, 3); }, true},
    {"LastTextAttribute", false, [](TestMachine& m) { m.Poke(Text + TextCellBytes - 1, 0x1F); }, true},
    {"PastTheLastTextCell", false, [](TestMachine& m) { m.Poke(Text + TextCellBytes, 'A'); }, false},
    {"PixelsBehindText", false, [](TestMachine& m) { m.Poke(Vga, 7); }, false},
};
class PresentGateTest : public testing::TestWithParam<ChangeCase> {};

TEST_P(PresentGateTest, SeesWhatACaptureWouldSee)
{
    const ChangeCase& c = GetParam();
    TestMachine machine;
    // Set before the gate first looks, so the starting mode belongs to the baseline and is not
    // itself a change.
    machine.Poke(BiosModeByte, c.graphics ? GraphicsMode13 : 3);
    PresentGate gate;
    // A gate that has presented nothing yet is due at once.
    ASSERT_TRUE(gate.Due(machine));
    // Makes the present display the baseline; the NothingChanged row relies on it to get false
    // below.
    gate.Presented();
    const ScreenState before = CaptureScreen(machine);
    c.change(machine);
    EXPECT_EQ(gate.Due(machine), c.shows);
    // The window's own test, by whole captures, is the oracle.
    EXPECT_EQ(!(CaptureScreen(machine) == before), c.shows);
}

INSTANTIATE_TEST_SUITE_P(PresentGate, PresentGateTest, testing::ValuesIn(ChangeCases),
    [](const auto& info) { return std::string(info.param.name); });

// The viewer uploads its key colours as one string to the DAC's data port; a program that
// sets no pixel mask before it still changes what is shown.
TEST(PresentGate, SeesADacUploadByOutsbWithNoMaskWrite)
{
    TestMachine machine;
    machine.Poke(BiosModeByte, GraphicsMode13);
    PresentGate gate;
    const FarPtr colours{0x5000, 0};
    const uint8_t red[3] = {63, 0, 0};
    const ProgramEnd end = machine.Run([&] {
        ASSERT_TRUE(gate.Due(machine));
        gate.Presented();
        for (uint32_t i = 0; i < 3; ++i) PokeB(colours + i, red[i]);
        outb(DacWriteIndex, 7);
        outsb(DacData, colours, 3);
        EXPECT_TRUE(gate.Due(machine));
        EXPECT_EQ(gate.Current().dac[7 * 3], 63);
        EXPECT_EQ(gate.Current(), CaptureScreen(machine));
    });
    EXPECT_EQ(end.kind, EndKind::Exit) << end.message;
}

}  // namespace

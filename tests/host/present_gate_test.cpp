// The present gate's test for a changed display, from what the machine says was written,
// against whole captures compared: each change of what is shown counts, and nothing else.
#include <gtest/gtest.h>

#include <functional>

#include "host/common/screen_state.h"
#include "host/common/present_gate.h"
#include "pc/test_machine.h"

namespace {

constexpr uint32_t Vga = 0xA0000, Text = 0xB8000, BiosModeByte = 0x449;
constexpr uint16_t DacPixelMask = 0x3C6;

struct ChangeCase {
    const char* name;
    bool graphics;
    std::function<void(TestMachine&)> change;
    bool shows;
};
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
    machine.Poke(BiosModeByte, c.graphics ? GraphicsMode13 : 3);
    PresentGate gate;
    ASSERT_TRUE(gate.Due(machine));
    gate.Presented();
    const ScreenState before = CaptureScreen(machine);
    c.change(machine);
    EXPECT_EQ(gate.Due(machine), c.shows);
    // The window's own test, by whole captures, is the oracle.
    EXPECT_EQ(!(CaptureScreen(machine) == before), c.shows);
}

INSTANTIATE_TEST_SUITE_P(PresentGate, PresentGateTest, testing::ValuesIn(ChangeCases),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// Mode switches, the two-phase retrace wait and the font pointer, on the emulated PC.
#include <cstdint>
#include <vector>

#include <ostream>

#include <gtest/gtest.h>

#include "gfx13/font.h"
#include "gfx13/screen13.h"
#include "pc/fonts.h"
#include "pc/host.h"
#include "pc/test_machine.h"
#include "platform/ports.h"

namespace {

// A clock that can also stop partway through a wait with a key byte for the machine, as a
// frontend does when a key comes: that lets time reach the middle of a retrace without the
// program reading the status register on the way.
class WakingHost : public VirtualHost {
public:
    uint64_t wakeAtNs = UINT64_MAX;
    void WaitUntil(uint64_t deadlineNs, Machine& machine) override
    {
        if (wakeAtNs < deadlineNs && NowNs() < wakeAtNs) {
            VirtualHost::WaitUntil(wakeAtNs, machine);
            wakeAtNs = UINT64_MAX;
            machine.SendKeyByte(0x1E);
            return;
        }
        VirtualHost::WaitUntil(deadlineNs, machine);
    }
};

class Screen13Test : public testing::Test {
protected:
    void SetUp() override
    {
        machine.StartProgram(ClearGfx13State);
        InitFont8x8();
        InitScreen13();
    }
    WakingHost host;
    TestMachine machine{MachineProfile{}, host};
};

struct ModeCase {
    const char* name;
    void (*set)();
    uint16_t ax;
    uint8_t mode;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }
const ModeCase ModeCases[] = {
    {"Graphics", SetGraphicsMode, 0x0013, 0x13},
    {"Text", SetTextMode, 0x0003, 0x03},
};
class ModeSwitchTest : public Screen13Test, public testing::WithParamInterface<ModeCase> {};

TEST_P(ModeSwitchTest, MakesOneClearingBiosModeSet)
{
    const ModeCase& c = GetParam();
    machine.EnableCallLog(true);
    c.set();
    ASSERT_EQ(machine.CallLog().size(), 1u);
    EXPECT_EQ(machine.CallLog()[0].kind, CallKind::Int);
    EXPECT_EQ(machine.CallLog()[0].port, 0x10);
    EXPECT_EQ(machine.CallLog()[0].value, c.ax);  // bit 7 of AL clear: the BIOS clears the screen
    EXPECT_EQ(machine.VideoMode(), c.mode);
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeSwitchTest, testing::ValuesIn(ModeCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Screen13Test, GraphicsModeLeavesABlankFrameBufferAtA000)
{
    machine.Poke(0xA0000 + 777, 5);
    SetGraphicsMode();
    EXPECT_EQ(Screen13, (FarPtr{0xA000, 0}));
    PokeB(Screen13 + (320 * 199 + 319), 9);
    EXPECT_EQ(machine.Vram()[777], 0);
    EXPECT_EQ(machine.Vram()[63999], 9);
}

// Both waits end at the very start of a retrace: the last RetraceNs of a frame.
bool AtRetraceStart(uint64_t ns) { return ns == FrameStartNs(FrameAt(ns) + 1) - RetraceNs; }

TEST_F(Screen13Test, WaitRetraceOutsideARetraceReturnsAtTheComingOne)
{
    const uint64_t frame = FrameAt(machine.NowNs());
    ASSERT_FALSE(machine.NowNs() >= FrameStartNs(frame + 1) - RetraceNs) << "test starts inside a retrace";
    WaitRetrace();
    EXPECT_TRUE(AtRetraceStart(machine.NowNs()));
    EXPECT_EQ(FrameAt(machine.NowNs()), frame);
}

TEST_F(Screen13Test, WaitRetraceDuringARetraceWaitsForTheNextOne)
{
    const uint64_t frame = FrameAt(machine.NowNs());
    ASSERT_EQ(inb(0x3DA) & 0x08, 0) << "test starts outside a retrace";
    // Sleep into the middle of this frame's retrace; the key byte wakes us there.
    host.wakeAtNs = FrameStartNs(frame + 1) - RetraceNs / 2;
    hlt();
    ASSERT_EQ(machine.NowNs(), FrameStartNs(frame + 1) - RetraceNs / 2);
    machine.EnableCallLog(true);
    WaitRetrace();
    // Not the retrace that was running: the start of the one after it.
    EXPECT_EQ(machine.NowNs(), FrameStartNs(frame + 2) - RetraceNs);
    // Only status reads: the running retrace, its end, then the next one begins.
    std::vector<uint16_t> reads;
    for (const CallRecord& c : machine.CallLog()) {
        ASSERT_EQ(c.kind, CallKind::In);
        ASSERT_EQ(c.port, 0x3DA);
        reads.push_back(c.value & 0x08);
    }
    ASSERT_GE(reads.size(), 3u);
    EXPECT_EQ(reads.front(), 0x08);
    EXPECT_EQ(reads[reads.size() - 2], 0);
    EXPECT_EQ(reads.back(), 0x08);
}

TEST_F(Screen13Test, BackToBackWaitsAreOneFrameApart)
{
    WaitRetrace();
    const uint64_t frame = FrameAt(machine.NowNs());
    WaitRetrace();
    EXPECT_TRUE(AtRetraceStart(machine.NowNs()));
    EXPECT_EQ(FrameAt(machine.NowNs()), frame + 1);
}

TEST_F(Screen13Test, FontPointerFindsTheRomFont)
{
    // Where the video BIOS answers 1130h BH = 03h, in ROM, all 256 glyphs.
    EXPECT_GE(Font8x8.seg, 0xC000);
    for (unsigned i = 0; i < 256 * 8; ++i)
        ASSERT_EQ(machine.Peek(Font8x8.Linear() + i), RomFont8x8[i]) << "byte " << i;
}

TEST_F(Screen13Test, ClearStepForgetsBothPointers)
{
    ClearGfx13State();
    EXPECT_TRUE(Screen13.IsNil());
    EXPECT_TRUE(Font8x8.IsNil());
}

}  // namespace

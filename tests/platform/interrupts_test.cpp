// Interrupt delivery: only with the flag set, only after the end-of-interrupt, never into a
// routine that is still running, and hlt waking after exactly one.
#include <gtest/gtest.h>

#include <vector>

#include "platform/interrupts.h"
#include "pc/test_machine.h"
#include "platform/ports.h"

namespace {

// Bytes the keyboard routine has read, in order of arrival. The routine takes no arguments, so
// this list and the two switches below are globals, and SetUp resets them so that no test sees
// what an earlier one left.
std::vector<uint8_t> Seen;
bool GiveEoi = true;
bool CallAfterSti = false;

// A minimal keyboard routine in the program's manner.
void TestKeyboardRoutine()
{
    cli();
    Seen.push_back(inb(0x60));
    // Until this write to port 20h, the interrupt controller holds back the next keyboard byte,
    // even with the interrupt flag set.
    if (GiveEoi) outb(0x20, 0x20);
    sti();
    if (CallAfterSti) inb(0x61);
}

class InterruptTest : public testing::Test {
protected:
    void SetUp() override
    {
        Seen.clear();
        GiveEoi = true;
        CallAfterSti = false;
        machine.StartProgram();
        machine.WriteVector(9, RoutineAddress(TestKeyboardRoutine));
    }
    TestMachine machine;
};

TEST_F(InterruptTest, TakenAtTheNextPlatformCallOnlyWithTheFlagSet)
{
    // Port reads are the delivery points: two pass with the flag clear and take nothing, and the
    // one after sti takes the waiting byte.
    cli();
    machine.SendKeyByte(0x1E);
    inb(0x61);
    inb(0x61);
    EXPECT_TRUE(Seen.empty());
    sti();  // nothing on the way out of sti
    EXPECT_TRUE(Seen.empty());
    inb(0x61);
    EXPECT_EQ(Seen, (std::vector<uint8_t>{0x1E}));
}

TEST_F(InterruptTest, NextByteWaitsForTheEndOfInterrupt)
{
    GiveEoi = false;
    machine.SendKeyByte(0x10);
    machine.SendKeyByte(0x11);
    // The first read delivers 10h. The other two find the flag set but the interrupt
    // unacknowledged, so 11h keeps waiting.
    inb(0x61);
    inb(0x61);
    inb(0x61);
    EXPECT_EQ(Seen, (std::vector<uint8_t>{0x10}));
    outb(0x20, 0x20);
    inb(0x61);
    EXPECT_EQ(Seen, (std::vector<uint8_t>{0x10, 0x11}));
}

TEST_F(InterruptTest, RoutineEnteredAgainWhileRunningIsAFault)
{
    CallAfterSti = true;  // a platform call after sti lets the next byte in
    machine.SendKeyByte(0x10);
    machine.SendKeyByte(0x11);
    try {
        // The routine for 10h has acknowledged and set the flag when it reads port 61h itself, so
        // 11h would enter it a second time. The fault surfaces through this outer read.
        inb(0x61);
        FAIL() << "nested delivery went unnoticed";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.kind, EndKind::Fault);
        EXPECT_NE(end.message.find("again while it runs"), std::string::npos) << end.message;
    }
}

TEST_F(InterruptTest, HltReturnsAfterOneInterrupt)
{
    machine.SendKeyByte(0x10);
    machine.SendKeyByte(0x11);
    machine.SendKeyByte(0x12);
    // Three bytes are waiting, so a hlt that emptied the queue would leave more than one entry in
    // Seen.
    hlt();
    EXPECT_EQ(Seen, (std::vector<uint8_t>{0x10}));
    hlt();
    EXPECT_EQ(Seen, (std::vector<uint8_t>{0x10, 0x11}));
}

TEST_F(InterruptTest, HltWithTheFlagClearIsAFault)
{
    cli();
    try {
        hlt();
        FAIL();
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.kind, EndKind::Fault);
    }
}

TEST_F(InterruptTest, HltSleepsUntilTheKeyboardSends)
{
    int sent = 0;
    machine.SetPacedKeySource([&](uint8_t& b) {
        // Nothing is offered before frame 3 and only one byte from then on, so hlt must let frames
        // pass and wake in the very frame that brings the byte.
        if (machine.Frame() < 3 || sent > 0) return false;
        b = 0x39;
        ++sent;
        return true;
    });
    hlt();
    EXPECT_EQ(Seen, (std::vector<uint8_t>{0x39}));
    EXPECT_EQ(machine.Frame(), 3u);
}

TEST_F(InterruptTest, HeldSourceIsNotAskedUntilLetGo)
{
    int asks = 0;
    machine.SetPacedKeySource([&](uint8_t& b) {
        b = 0x1E;
        // Only the first ask yields a byte. Later asks are allowed, hence the check for at least
        // one.
        return ++asks == 1;
    });
    machine.HoldPacedKeySource(true);
    for (int i = 0; i < 5; ++i) inb(0x61);
    EXPECT_EQ(asks, 0);
    EXPECT_TRUE(Seen.empty());
    machine.HoldPacedKeySource(false);
    inb(0x61);
    EXPECT_GE(asks, 1);
    EXPECT_EQ(Seen, (std::vector<uint8_t>{0x1E}));
}

TEST_F(InterruptTest, IrqThroughAVectorNamingNoRoutineIsAFault)
{
    machine.WriteVector(9, FarPtr{0x1234, 0x5678});
    machine.SendKeyByte(0x10);
    try {
        inb(0x61);
        FAIL();
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.kind, EndKind::Fault);
        EXPECT_NE(end.message.find("1234:5678"), std::string::npos) << end.message;
    }
}

TEST_F(InterruptTest, SoftwareInterruptGoesThroughTheTableInMemory)
{
    int calls = 0;
    machine.InstallFirmware(FarPtr{0xF000, 0x1000}, [&](Regs& r) { r.AX = 0x1234; ++calls; });
    // Point INT 60h at it by writing the table's two words, as a program would.
    PokeW(FarPtr{0, 0x60 * 4}, 0x1000);
    // A vector is four bytes, offset word first, then segment: INT 60h has its offset at 0000:0180
    // and its segment at 0000:0182.
    PokeW(FarPtr{0, 0x60 * 4 + 2}, 0xF000);
    Regs r;
    Intr(0x60, r);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(r.AX, 0x1234);
}

TEST_F(InterruptTest, RoutineAddressIsStableAndDispatches)
{
    const FarPtr a = RoutineAddress(TestKeyboardRoutine);
    EXPECT_EQ(RoutineAddress(TestKeyboardRoutine), a);
    // SetUp stored the result of an earlier call, so this holds only if a routine keeps its
    // address.
    EXPECT_EQ(machine.Vector(9), a);
    EXPECT_FALSE(machine.VectorIsBios(9));
}

TEST(BiosKeyboard, KeepsTheFlagByteAtPowerOn)
{
    MachineProfile profile;
    // Num Lock starts on, so the single press of 45h below must turn it off.
    profile.biosFlags = 0x20;
    TestMachine machine(profile);
    machine.StartProgram();
    EXPECT_TRUE(machine.VectorIsBios(9));
    // A release is the press code plus 80h. 2Ah has no release here, which leaves Shift held.
    for (uint8_t b : {0x3A, 0xBA, 0x2A, 0x46, 0xC6, 0x45, 0xC5}) machine.SendKeyByte(b);
    for (int i = 0; i < 7; ++i) hlt();
    // Caps Lock and Scroll Lock toggled on, Num Lock off, left Shift held.
    EXPECT_EQ(machine.Peek(0x417), 0x40 | 0x10 | 0x02);
}

}  // namespace

// tests/firmware/vbe_test.cpp: the VBE as the program reads it: the two information
// blocks, the mode list, 4F05h and the window function moving the A000h window.
#include <gtest/gtest.h>

#include <vector>

#include "case_name.h"
#include "platform/interrupts.h"
#include "pc/test_machine.h"

namespace {

constexpr FarPtr Block{0x5000, 0x0000};  // free RAM, standing in for the program's record
// Differs from the zeros a BIOS fills reserved fields with, so a byte that was cleared can be told
// from one that was never written.
constexpr uint8_t Untouched = 0xEE;

void Scribble(uint32_t bytes)
{
    for (uint32_t i = 0; i < bytes; ++i) PokeB(Block + i, Untouched);
}

// Makes a call with ES:DI at Block, where functions 4F00h and 4F01h put their answer; CX carries
// the mode number for 4F01h. The registers come back as the interrupt left them, so callers check
// AX for the status.
Regs Vbe(uint16_t ax, uint16_t cx = 0)
{
    Regs r;
    r.AX = ax;
    r.CX = cx;
    r.ES = Block.seg;
    r.DI = Block.off;
    Intr(0x10, r);
    return r;
}

// Function 4F05h with BH = 0 sets a position: BL picks window A (0) or B (1), and DX counts in
// units of the window granularity, not in bytes.
Regs SetWindow(uint8_t window, uint16_t position)
{
    Regs r;
    r.AX = 0x4F05;
    r.BX = window;
    r.DX = position;
    Intr(0x10, r);
    return r;
}

// Reads a far pointer as it lies in memory, offset word first and segment word second.
FarPtr FarAt(FarPtr p) { return {PeekW(p + 2), PeekW(p)}; }

std::vector<uint16_t> WalkModeList()
{
    const FarPtr list = FarAt(Block + 0x0E);
    std::vector<uint16_t> modes;
    // Stops after 2048 words, so that a list without its end mark becomes a failed test instead of
    // an endless walk.
    for (uint32_t at = 0; at < 2 * 2048; at += 2) {
        const uint16_t m = PeekW(list + at);
        if (m == 0xFFFF) return modes;
        modes.push_back(m);
    }
    ADD_FAILURE() << "no FFFFh at the end of the mode list";
    return modes;
}

struct InfoCase {
    const char* name;
    uint16_t version;
    std::vector<uint16_t> modes;
};
// The lists are expected back exactly as the profile gives them, unsorted and unfiltered: 1FFh is
// listed although 4F01h does not know that mode. An empty list has to give the end mark at once.
const InfoCase InfoCases[] = {
    {"Version10", 0x0100, {0x150}},
    {"Version12", 0x0102, {0x101, 0x150}},
    {"Version20WithTheDefaultList", 0x0200,
     {0x100, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x107, 0x108, 0x109, 0x10A, 0x10B, 0x10C, 0x10D, 0x10E,
      0x10F, 0x110, 0x111, 0x112, 0x113, 0x114, 0x115, 0x116, 0x117, 0x118, 0x119, 0x11A, 0x11B, 0x150}},
    {"Version30InTheProfilesOrder", 0x0300, {0x150, 0x113, 0x1FF}},
    {"EmptyList", 0x0200, {}},
};
class ControllerInfoTest : public testing::TestWithParam<InfoCase> {};

TEST_P(ControllerInfoTest, FillsTheVersionOneLayoutWithTheListedModes)
{
    const InfoCase& c = GetParam();
    MachineProfile profile;
    profile.vbeVersion = c.version;
    profile.modes = c.modes;
    TestMachine machine(profile);
    machine.StartProgram();
    // Twice the size of the block that gets filled, so the check at 100h can see a write past its
    // end.
    Scribble(512);
    // In a VBE answer AL = 4Fh says that the function is supported and AH = 0 that it succeeded,
    // hence 004Fh.
    EXPECT_EQ(Vbe(0x4F00).AX, 0x004F);
    EXPECT_EQ(PeekB(Block), 'V');
    EXPECT_EQ(PeekB(Block + 1), 'E');
    EXPECT_EQ(PeekB(Block + 2), 'S');
    EXPECT_EQ(PeekB(Block + 3), 'A');
    EXPECT_EQ(PeekW(Block + 0x04), c.version);
    const FarPtr oem = FarAt(Block + 0x06);
    // The OEM pointer must lead to a string with at least one character.
    EXPECT_NE(PeekB(oem), 0);
    EXPECT_EQ(PeekW(Block + 0x12), 64);  // 4 MiB in 64 KiB blocks
    EXPECT_EQ(WalkModeList(), c.modes);
    // 256 bytes are the 1.x block; the rest of the caller's 512 is left alone.
    EXPECT_EQ(PeekB(Block + 0x100), Untouched);
}

INSTANTIATE_TEST_SUITE_P(Vbe, ControllerInfoTest, testing::ValuesIn(InfoCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VbeAbsent, EveryFunctionLeavesAxAndTheBlockAsTheyWere)
{
    MachineProfile profile;
    profile.vbeVersion = 0;
    TestMachine machine(profile);
    machine.StartProgram();
    Scribble(256);
    // With no VBE the function number itself stays in AX. A program that looks for 004Fh therefore
    // sees that the call is not supported.
    for (uint16_t ax : {0x4F00, 0x4F01, 0x4F03, 0x4F05}) EXPECT_EQ(Vbe(ax, 0x150).AX, ax);
    EXPECT_EQ(PeekB(Block), Untouched);
    EXPECT_EQ(PeekB(Block + 0x12), Untouched);
}

struct ModeCase {
    const char* name;
    uint16_t mode;
    // In text modes x and y are characters, not pixels. The line length follows the format: 800
    // pixels in 4 planes need 800 / 8 = 100 bytes, 320 at 24 bits need 960, and 80 characters with
    // attributes need 160. Attribute bit 4 marks graphics, which is why text modes have 0Bh and
    // not 1Bh.
    uint16_t attributes, bytesPerLine, x, y;
    uint8_t charHeight, planes, bits, model;
    // Each colour is a size followed by a bit position: 5, 11, 6, 5, 5, 0 is red in bits 11 to 15,
    // green in 5 to 10 and blue in 0 to 4. Empty braces stand for eight zeros, which are checked
    // as well.
    uint8_t masks[8];  // red size, position, green, blue, reserved
};
// Standard VESA numbers and depths, then this BIOS's own 150h and 151h.
const ModeCase ModeCases[] = {
    {"M100_640x400x8", 0x100, 0x1B, 640, 640, 400, 16, 1, 8, 4, {}},
    {"M101_640x480x8", 0x101, 0x1B, 640, 640, 480, 16, 1, 8, 4, {}},
    {"M102_800x600x4Planar", 0x102, 0x1B, 100, 800, 600, 16, 4, 4, 3, {}},
    {"M107_1280x1024x8", 0x107, 0x1B, 1280, 1280, 1024, 16, 1, 8, 4, {}},
    {"M108_Text80x60", 0x108, 0x0B, 160, 80, 60, 8, 4, 4, 0, {}},
    {"M109_Text132x25", 0x109, 0x0B, 264, 132, 25, 16, 4, 4, 0, {}},
    {"M10D_320x200x15", 0x10D, 0x1B, 640, 320, 200, 8, 1, 15, 6, {5, 10, 5, 5, 5, 0, 1, 15}},
    {"M10E_320x200x16", 0x10E, 0x1B, 640, 320, 200, 8, 1, 16, 6, {5, 11, 6, 5, 5, 0, 0, 0}},
    {"M10F_320x200x24", 0x10F, 0x1B, 960, 320, 200, 8, 1, 24, 6, {8, 16, 8, 8, 8, 0, 0, 0}},
    {"M111_640x480x16", 0x111, 0x1B, 1280, 640, 480, 16, 1, 16, 6, {5, 11, 6, 5, 5, 0, 0, 0}},
    {"M113_800x600x15", 0x113, 0x1B, 1600, 800, 600, 16, 1, 15, 6, {5, 10, 5, 5, 5, 0, 1, 15}},
    {"M118_1024x768x24", 0x118, 0x1B, 3072, 1024, 768, 16, 1, 24, 6, {8, 16, 8, 8, 8, 0, 0, 0}},
    {"M11B_1280x1024x24", 0x11B, 0x1B, 3840, 1280, 1024, 16, 1, 24, 6, {8, 16, 8, 8, 8, 0, 0, 0}},
    {"M150_320x200x8", 0x150, 0x1B, 320, 320, 200, 8, 1, 8, 4, {}},
    {"M151_320x200x32", 0x151, 0x1B, 1280, 320, 200, 8, 1, 32, 6, {8, 16, 8, 8, 8, 0, 8, 24}},
};
class ModeInfoTest : public testing::TestWithParam<ModeCase> {};

TEST_P(ModeInfoTest, FillsTheStandardLayout)
{
    const ModeCase& c = GetParam();
    // The default profile is enough even for 151h, which is not in its mode list: 4F01h answers
    // for modes the list leaves out.
    TestMachine machine;
    machine.StartProgram();
    Scribble(256);
    // An assertion that stops the test, because after a failed call the fields below would be
    // nothing but scribbled bytes.
    ASSERT_EQ(Vbe(0x4F01, c.mode).AX, 0x004F);
    EXPECT_EQ(PeekW(Block + 0x00), c.attributes);
    EXPECT_EQ(PeekB(Block + 0x02), 0x07);    // WinAAttributes
    EXPECT_EQ(PeekB(Block + 0x03), 0x00);    // WinBAttributes
    EXPECT_EQ(PeekW(Block + 0x04), 64);      // WinGranularity
    EXPECT_EQ(PeekW(Block + 0x06), 64);      // WinSize
    EXPECT_EQ(PeekW(Block + 0x08), 0xA000);  // WinASegment
    EXPECT_EQ(PeekW(Block + 0x0A), 0);       // WinBSegment
    EXPECT_FALSE(FarAt(Block + 0x0C).IsNil());
    EXPECT_EQ(PeekW(Block + 0x10), c.bytesPerLine);
    EXPECT_EQ(PeekW(Block + 0x12), c.x);
    EXPECT_EQ(PeekW(Block + 0x14), c.y);
    EXPECT_EQ(PeekB(Block + 0x16), 8);
    EXPECT_EQ(PeekB(Block + 0x17), c.charHeight);
    EXPECT_EQ(PeekB(Block + 0x18), c.planes);
    EXPECT_EQ(PeekB(Block + 0x19), c.bits);
    EXPECT_EQ(PeekB(Block + 0x1A), 1);
    EXPECT_EQ(PeekB(Block + 0x1B), c.model);
    for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(PeekB(Block + 0x1F + i), c.masks[i]) << "colour field " << i;
    EXPECT_EQ(PeekB(Block + 0xFF), 0);  // the whole 256 bytes are the BIOS's
}

INSTANTIATE_TEST_SUITE_P(Vbe, ModeInfoTest, testing::ValuesIn(ModeCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    uint16_t mode;
    uint16_t ax;
};
// Both answers have AH = 1 for failure but differ in AL. The mode refused by the profile gives
// 0100h, without the 4Fh of a supported function; a number that is no VBE mode gives 014Fh.
const RefusalCase RefusalCases[] = {
    {"RefusedModeFailsTheCall", 0x150, 0x0100},
    {"UnknownModeSaysFailedWith4Fh", 0x1FF, 0x014F},
    {"VgaModeIsNoVbeMode", 0x013, 0x014F},
};
class ModeRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(ModeRefusalTest, AnswersAndWritesNothing)
{
    const RefusalCase& c = GetParam();
    MachineProfile profile;
    profile.refusedMode = 0x150;
    TestMachine machine(profile);
    machine.StartProgram();
    Scribble(256);
    EXPECT_EQ(Vbe(0x4F01, c.mode).AX, c.ax);
    // Stops at the first changed byte, so one failure does not produce up to 256 messages.
    for (uint32_t i = 0; i < 256; ++i) ASSERT_EQ(PeekB(Block + i), Untouched) << "byte " << i;
}

INSTANTIATE_TEST_SUITE_P(Vbe, ModeRefusalTest, testing::ValuesIn(RefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VbeWindowProfile, ShowsInEveryModeInfoBlock)
{
    MachineProfile profile;
    profile.granularityKiB = 4;
    profile.windowA = 0x03;
    profile.windowB = 0x05;
    profile.windowFunction = false;
    TestMachine machine(profile);
    machine.StartProgram();
    ASSERT_EQ(Vbe(0x4F01, 0x101).AX, 0x004F);
    EXPECT_EQ(PeekB(Block + 0x02), 0x03);
    EXPECT_EQ(PeekB(Block + 0x03), 0x05);
    EXPECT_EQ(PeekW(Block + 0x04), 4);
    // Window B has a segment only when its attributes are not zero; with the default profile this
    // field is 0.
    EXPECT_EQ(PeekW(Block + 0x0A), 0xA000);
    // A nil pointer tells the program that there is no function to call directly, which leaves
    // interrupt 10h, function 4F05h, to move the window.
    EXPECT_TRUE(FarAt(Block + 0x0C).IsNil());
}

// Where a write at A000:0010 lands after the write window moved to a position.
struct WindowCase {
    const char* name;
    uint16_t granularityKiB;
    // Window attributes: bit 0 the window exists, bit 1 readable, bit 2 writeable. So 07h does
    // both, 03h only reads and 05h only writes.
    uint8_t windowA, windowB;
    uint8_t window;      // the one moved
    uint16_t position;
    int64_t landsAt;     // index in video memory, -1: dropped
};
// The target is position * granularity + 10h, so position 3 at 4 KiB gives 12288 + 16 = 12304.
// With 64 KiB steps the 4 MiB of video memory end after position 63. In the last case window A
// moves but writes go through window B, still at 0, so the byte lands at 10h.
const WindowCase WindowCases[] = {
    {"SecondBankAt64KiB", 64, 0x07, 0x00, 0, 1, 0x10010},
    {"GranularityOf4KiB", 4, 0x07, 0x00, 0, 3, 3 * 4096 + 0x10},
    {"LastBankOfVideoMemory", 64, 0x07, 0x00, 0, 63, 63 * 0x10000 + 0x10},
    {"BeyondVideoMemoryDropped", 64, 0x07, 0x00, 0, 64, -1},
    {"FarBeyondVideoMemoryDropped", 64, 0x07, 0x00, 0, 0xFFFF, -1},
    {"WritesGoThroughWindowB", 64, 0x03, 0x05, 1, 2, 2 * 0x10000 + 0x10},
    {"ReadOnlyWindowMovesNoWrites", 64, 0x03, 0x05, 0, 2, 0x10},
};
class WindowTest : public testing::TestWithParam<WindowCase> {};

TEST_P(WindowTest, WindowFunctionMovesTheWriteWindow)
{
    const WindowCase& c = GetParam();
    MachineProfile profile;
    profile.granularityKiB = c.granularityKiB;
    profile.windowA = c.windowA;
    profile.windowB = c.windowB;
    TestMachine machine(profile);
    machine.StartProgram();
    ASSERT_EQ(Vbe(0x4F01, 0x101).AX, 0x004F);
    const FarPtr winFunc = FarAt(Block + 0x0C);
    Regs r;
    r.BX = c.window;
    r.DX = c.position;
    // The far call goes to the address from the mode information block. BX and DX are as for
    // 4F05h, but AX need not hold the function number.
    FarCall(winFunc, r);
    EXPECT_EQ(r.AX, 0x004F);
    PokeB({0xA000, 0x0010}, 0x5A);
    // Compares the whole video memory, so a byte that lands in the wrong bank, or in two places,
    // is caught too. A dropped write must leave everything zero.
    std::vector<uint8_t> expected(machine.Vram().size(), 0);
    if (c.landsAt >= 0) expected[std::size_t(c.landsAt)] = 0x5A;
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), machine.Vram().begin(), machine.Vram().end()));
}

INSTANTIATE_TEST_SUITE_P(Vbe, WindowTest, testing::ValuesIn(WindowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VbeWindowFunction, KeepsEveryRegisterButAxAndDx)
{
    TestMachine machine;
    machine.StartProgram();
    ASSERT_EQ(Vbe(0x4F01, 0x150).AX, 0x004F);
    const FarPtr winFunc = FarAt(Block + 0x0C);
    // The values go in the order AX, BX, CX, DX, SI, DI, BP, DS, ES, flags. Those that must
    // survive all differ, so two swapped registers would show. BX = 0 and DX = 2 make it a real
    // request: move window A to position 2.
    Regs r{0x1111, 0x0000, 0x3333, 0x0002, 0x5555, 0x6666, 0x7777, 0x8888, 0x9999, 0x0246};
    FarCall(winFunc, r);
    EXPECT_EQ(r.BX, 0x0000);
    EXPECT_EQ(r.CX, 0x3333);
    EXPECT_EQ(r.SI, 0x5555);
    EXPECT_EQ(r.DI, 0x6666);
    EXPECT_EQ(r.BP, 0x7777);
    EXPECT_EQ(r.DS, 0x8888);
    EXPECT_EQ(r.ES, 0x9999);
    EXPECT_EQ(r.flags, 0x0246);
    // BH = 1 asks for the position of window A, which must be the 2 set above.
    r.BX = 0x0100;  // get
    FarCall(winFunc, r);
    EXPECT_EQ(r.DX, 2);
}

TEST(VbeWindowFunction, ReadsFollowTheReadWindow)
{
    MachineProfile profile;
    profile.windowA = 0x03;  // readable
    profile.windowB = 0x05;  // writeable
    TestMachine machine(profile);
    machine.StartProgram();
    // Written straight into video memory, past the windows. 30020h is bank 3 of 64 KiB plus 20h,
    // so it shows at A000:0020 once the read window stands at 3.
    machine.Bus().Vram()[0x30020] = 0x42;
    SetWindow(0, 3);
    EXPECT_EQ(PeekB({0xA000, 0x0020}), 0x42);
    SetWindow(0, 64);  // past the end: nothing answers
    EXPECT_EQ(PeekB({0xA000, 0x0020}), 0xFF);
}

TEST(VbeWindowPosition, SetAndGetEachWindowThroughInt10)
{
    MachineProfile profile;
    // The default window B has attributes 0; it has to exist for window 1 to be set and read back.
    profile.windowB = 0x07;
    TestMachine machine(profile);
    machine.StartProgram();
    EXPECT_EQ(SetWindow(0, 5).AX, 0x004F);
    EXPECT_EQ(SetWindow(1, 9).AX, 0x004F);
    Regs r;
    r.AX = 0x4F05;
    r.BX = 0x0100;
    Intr(0x10, r);
    EXPECT_EQ(r.AX, 0x004F);
    EXPECT_EQ(r.DX, 5);
    // AX has to be loaded again, since the call before replaced the function number with its
    // status.
    r.AX = 0x4F05;
    r.BX = 0x0101;
    Intr(0x10, r);
    EXPECT_EQ(r.DX, 9);
    EXPECT_EQ(SetWindow(2, 1).AX, 0x014F);  // there is no third window
}

TEST(VbeWindowPosition, StartsAtZero)
{
    TestMachine machine;
    machine.StartProgram();
    Regs r;
    r.AX = 0x4F05;
    r.BX = 0x0100;
    // A value that cannot pass for the answer: the 0 below must have been written by the call.
    r.DX = 0x1234;
    Intr(0x10, r);
    EXPECT_EQ(r.AX, 0x004F);
    EXPECT_EQ(r.DX, 0);
}

TEST(VbeWindowFunction, IsNowhereWithoutAVbe)
{
    MachineProfile profile;
    profile.vbeVersion = 0;
    TestMachine machine(profile);
    machine.StartProgram();
    // The address a VBE would hand out, taken from a machine that has one.
    FarPtr winFunc;
    {
        // The block is read while this machine is alive, and the scope closes before the far call,
        // so that the call is made on the machine without a VBE.
        TestMachine withVbe;
        withVbe.StartProgram();
        Vbe(0x4F01, 0x150);
        winFunc = FarAt(Block + 0x0C);
    }
    Regs r;
    try {
        FarCall(winFunc, r);
        FAIL() << "the far call came back";
    } catch (const ProgramEnd& end) {
        // A fault, as distinct from a run-time error or a normal exit: nothing on this machine
        // answers at that address.
        EXPECT_EQ(end.kind, EndKind::Fault);
    }
}

}  // namespace

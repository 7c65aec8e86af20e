// Installing and removing the driver: the flags taken from the BIOS, vector 9 saved once
// and given back, the BIOS flag byte at removal, and the vector operations themselves.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "driver_fixture.h"
#include "keyboard/int_vectors.h"
#include "keyboard/kbd_driver.h"
#include "platform/interrupts.h"
#include "pc/test_machine.h"

namespace {

// Linear address of 0040:0017 in the BIOS data area: segment 40h times 16 is 400h, plus 17h.
constexpr uint32_t BiosFlagByte = 0x417;

// Counts the DOS "set vector" requests in a log: int 21h with AH = 25h and the vector number in
// AL, so vector 9 matches 2509h. Calls made before EnableCallLog(true) are not in the count, so
// each test decides what it covers by where it switches the log on.
long SetVectorCalls(const std::vector<CallRecord>& log, uint8_t vector)
{
    return std::count_if(log.begin(), log.end(), [vector](const CallRecord& r) {
        return r.kind == CallKind::Int && r.port == 0x21 && r.value == (0x2500 | vector);
    });
}

// ---- flags from the BIOS -----------------------------------------------------------------

struct BiosFlagCase {
    const char* name;
    uint8_t bios;
    uint8_t ctrl, alt, scroll, num, upper, insert;
};
void PrintTo(const BiosFlagCase& c, std::ostream* os) { *os << c.name; }
// Each row is the BIOS byte followed by the six expected flags. 60h is 20h (Num Lock) plus 40h
// (Caps Lock), so num and upper are both 1. Bits 01h and 02h, the Shift keys, feed none of the
// six.
const BiosFlagCase BiosFlagCases[] = {
    {"NumAndCapsLock", 0x60, 0, 0, 0, 1, 1, 0},
    {"BothShiftsHeldGiveLowerCase", 0x03, 0, 0, 0, 0, 0, 0},
    {"CtrlHeld", 0x04, 1, 0, 0, 0, 0, 0},
    {"AltHeld", 0x08, 0, 1, 0, 0, 0, 0},
    {"ScrollLock", 0x10, 0, 0, 1, 0, 0, 0},
    {"NumLockAlone", 0x20, 0, 0, 0, 1, 0, 0},
    {"CapsLockAlone", 0x40, 0, 0, 0, 0, 1, 0},
    {"InsertOn", 0x80, 0, 0, 0, 0, 0, 1},
    {"EveryBit", 0xFF, 1, 1, 1, 1, 1, 1},
    {"NoBit", 0x00, 0, 0, 0, 0, 0, 0},
};

class BiosFlagTest : public DriverTest, public testing::WithParamInterface<BiosFlagCase> {};

TEST_P(BiosFlagTest, InstallTakesEachFlagFromItsBit)
{
    const BiosFlagCase& c = GetParam();
    // Flags left over from before must be overwritten, 0 as well as 1.
    CtrlDown = AltDown = ScrollLockOn = NumLockOn = UpperCase = InsertOn = 1;
    // Must come before Install(), which reads this byte.
    machine_.Poke(BiosFlagByte, c.bios);
    Install();
    // The flags are compared as exactly 0 or 1, not as the masked bit: InsertOn has to be 1 for a
    // BIOS byte of 80h.
    EXPECT_EQ(CtrlDown, c.ctrl);
    EXPECT_EQ(AltDown, c.alt);
    EXPECT_EQ(ScrollLockOn, c.scroll);
    EXPECT_EQ(NumLockOn, c.num);
    EXPECT_EQ(UpperCase, c.upper);
    EXPECT_EQ(InsertOn, c.insert);
}

INSTANTIATE_TEST_SUITE_P(Driver, BiosFlagTest, testing::ValuesIn(BiosFlagCases),
    [](const auto& info) { return std::string(info.param.name); });

// ---- vector 9 ----------------------------------------------------------------------------

TEST_F(DriverTest, InstallPutsTheRoutineOnVector9ThroughDos)
{
    // Read before Install() replaces it; afterwards this value is found only in
    // SavedKeyboardVector.
    const FarPtr bios = machine_.Vector(9);
    machine_.EnableCallLog(true);
    Install();
    EXPECT_EQ(SetVectorCalls(machine_.CallLog(), 9), 1);
    EXPECT_EQ(machine_.Vector(9), RoutineAddress(KeyboardInterrupt));
    EXPECT_EQ(SavedKeyboardVector, bios);
    Feed({0x10});
    EXPECT_EQ(Buffer(), std::vector<uint8_t>{97});
}

TEST_F(DriverTest, InstallTwiceThenRemoveGivesBackTheBiosVector)
{
    const FarPtr bios = machine_.Vector(9);
    machine_.EnableCallLog(true);
    Install();
    Install();
    // The second Install() must leave the vector alone. Had it saved again, it would have stored
    // the driver's own routine, and RemoveKeyboard() would then put that back instead of the BIOS
    // handler.
    EXPECT_EQ(SetVectorCalls(machine_.CallLog(), 9), 1);
    EXPECT_EQ(SavedKeyboardVector, bios);  // not our own routine
    RemoveKeyboard();
    EXPECT_EQ(machine_.Vector(9), bios);
    EXPECT_TRUE(machine_.VectorIsBios(9));
    EXPECT_TRUE(SavedKeyboardVector.IsNil());
    EXPECT_EQ(machine_.Peek(BiosFlagByte), 0x20);
}

TEST_F(DriverTest, SecondRemoveOnlyRewritesTheBiosFlags)
{
    Install();
    RemoveKeyboard();
    // The first removal already left 20h here, so another value is needed to see the second write.
    // 53h lacks bit 20h and has others set: OR-ing the bit in would give 73h, so reading 20h shows
    // that the whole byte is replaced.
    machine_.Poke(BiosFlagByte, 0x53);
    machine_.EnableCallLog(true);
    RemoveKeyboard();
    EXPECT_EQ(SetVectorCalls(machine_.CallLog(), 9), 0);
    EXPECT_TRUE(machine_.VectorIsBios(9));
    EXPECT_EQ(machine_.Peek(BiosFlagByte), 0x20);
}

TEST_F(DriverTest, RemoveWithoutInstallOnlyWritesTheBiosFlags)
{
    machine_.Poke(BiosFlagByte, 0xD3);
    machine_.EnableCallLog(true);
    RemoveKeyboard();
    EXPECT_EQ(SetVectorCalls(machine_.CallLog(), 9), 0);
    EXPECT_TRUE(machine_.VectorIsBios(9));
    EXPECT_EQ(machine_.Peek(BiosFlagByte), 0x20);
}

TEST_F(DriverTest, AfterRemovalKeysGoToTheBiosAgain)
{
    Install();
    Feed({0x10, 0x90});
    RemoveKeyboard();
    Feed({0x12, 0x45});  // e, then Num Lock: the BIOS toggles its own flag
    EXPECT_EQ(Buffer(), std::vector<uint8_t>{97});
    // KeyDown is indexed by scan code: 12h is 18 and 45h is 69.
    EXPECT_EQ(KeyDown[18], 0);
    EXPECT_EQ(KeyDown[69], 0);
    EXPECT_EQ(NumLockOn, 0);
    EXPECT_EQ(machine_.Peek(BiosFlagByte), 0x00);  // 20h from the removal, toggled off
}

TEST_F(DriverTest, ReinstallClearsKeysBufferAndDeadKeyButNotThePrefixesOrOverrun)
{
    Install();
    // a, the dead key, an overrun, then E0 and E1, which end before the overrun is cleared.
    Feed({0x10, 0x1A, 0xFF, 0xE0, 0xE1});
    // The dead key puts nothing in the buffer by itself; it waits in DeadKey (94 is ^) for the
    // next character.
    ASSERT_EQ(Buffer(), std::vector<uint8_t>{97});
    ASSERT_EQ(DeadKey, 94);
    // Scroll Lock alone, so that ScrollLockOn shows the second Install() reading the BIOS byte
    // afresh.
    machine_.Poke(BiosFlagByte, 0x10);
    Install();
    // No release codes were fed, so the entries for 10h and 1Ah need this clearing.
    EXPECT_TRUE(std::all_of(std::begin(KeyDown), std::end(KeyDown), [](uint8_t k) { return k == 0; }));
    EXPECT_EQ(KeyCount, 0);
    EXPECT_EQ(DeadKey, 0);
    EXPECT_EQ(ScrollLockOn, 1);
    EXPECT_EQ(KeyOverrun, 1);
    EXPECT_EQ(ExtendedPrefix, 1);
    EXPECT_EQ(PausePrefix, 1);
}

TEST_F(DriverTest, StartUpStepForgetsAnyInstallation)
{
    Install();
    InitKeyboardDriver();
    EXPECT_TRUE(SavedKeyboardVector.IsNil());
}

// ---- GetVector and SetVector -------------------------------------------------------------

std::vector<uint8_t> VectorTable(const TestMachine& m)
{
    std::vector<uint8_t> table;
    // 256 vectors of 4 bytes each. Comparing the whole table also catches a write that lands in a
    // neighbouring entry.
    for (uint32_t a = 0; a < 1024; ++a) table.push_back(m.Peek(a));
    return table;
}

class VectorRoundTripTest : public DriverTest, public testing::WithParamInterface<uint8_t> {};

TEST_P(VectorRoundTripTest, GetThenSetLeavesTheTableUnchanged)
{
    const std::vector<uint8_t> before = VectorTable(machine_);
    FarPtr p;
    GetVector(GetParam(), p);
    SetVector(GetParam(), p);
    EXPECT_EQ(VectorTable(machine_), before);
}

// Takes in both ends of the table, 00h and FFh. The names use decimal, so 21h runs as Vector33.
INSTANTIATE_TEST_SUITE_P(Driver, VectorRoundTripTest, testing::Values(0x00, 0x09, 0x10, 0x21, 0xFF),
    [](const auto& info) { return "Vector" + std::to_string(info.param); });

TEST_F(DriverTest, VectorsAreOffsetWordThenSegmentWord)
{
    // Entry 60h lies at 60h * 4 = 180h. FarPtr lists the segment first, but memory holds the
    // offset first, each word low byte first: CD AB 34 12.
    SetVector(0x60, {0x1234, 0xABCD});
    EXPECT_EQ(machine_.Peek(0x180), 0xCD);
    EXPECT_EQ(machine_.Peek(0x181), 0xAB);
    EXPECT_EQ(machine_.Peek(0x182), 0x34);
    EXPECT_EQ(machine_.Peek(0x183), 0x12);
    // Entry FFh is the last one, at 3FCh to 3FFh; the bytes 78 56 00 F0 read back as F000:5678.
    machine_.Poke(0x3FC, 0x78);
    machine_.Poke(0x3FD, 0x56);
    machine_.Poke(0x3FE, 0x00);
    machine_.Poke(0x3FF, 0xF0);
    FarPtr p;
    GetVector(0xFF, p);
    EXPECT_EQ(p, (FarPtr{0xF000, 0x5678}));
}

}  // namespace

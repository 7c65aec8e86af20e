// The interrupt routine on vector 9, driven by controller bytes through the emulated
// interrupt controller: its acknowledgement, and what byte sequences do to the state.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "driver_fixture.h"
#include "keyboard/kbd_driver.h"
#include "pc/test_machine.h"
#include "platform/ports.h"

// The case tables name only the fields that differ from the all-zero state.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

constexpr uint16_t SystemPortB = 0x61;

// ---- acknowledgement ---------------------------------------------------------------------

struct AckCase {
    const char* name;
    uint8_t portB;   // port 61h before the byte arrives
    uint8_t b;       // the controller byte
    // Port B with bits 1 and 7 set: 4Dh | 82h = CFh. Raising bit 7 acknowledges the byte to the
    // keyboard hardware.
    uint8_t pulse;   // first write to 61h
    // The pulse value with bit 7 low again: CFh & 7Fh = 4Fh. The bit ends at 0 even if it was set
    // before the byte came, so 80h ends as 02h.
    uint8_t settle;  // second write to 61h
};
void PrintTo(const AckCase& c, std::ostream* os) { *os << c.name; }

// The bytes are presses, a release, both prefixes and the overrun code, because the
// acknowledgement must be the same whatever the byte turns out to mean.
const AckCase AckCases[] = {
    {"CharacterKeyPortBClear", 0x00, 0x10, 0x82, 0x02},
    {"BitOneForcedOnOthersKept", 0x4D, 0x1E, 0xCF, 0x4F},
    {"BitSevenAlreadySet", 0x80, 0x9E, 0x82, 0x02},
    {"AllBitsSet", 0xFF, 0x2A, 0xFF, 0x7F},
    {"ExtendedPrefix", 0x01, 0xE0, 0x83, 0x03},
    {"PausePrefix", 0x10, 0xE1, 0x92, 0x12},
    {"Overrun", 0x00, 0xFF, 0x82, 0x02},
};

class AcknowledgeTest : public DriverTest, public testing::WithParamInterface<AckCase> {};

// The whole of the routine's dealings with the PC, in order: nothing after the sti, so the
// next byte can only be taken once this one is processed.
TEST_P(AcknowledgeTest, ReadsAcknowledgesThenEnablesAndTouchesNothingElse)
{
    const AckCase& c = GetParam();
    Install();
    // Done before the log is switched on, so the test's own write to 61h is not recorded.
    outb(SystemPortB, c.portB);
    machine_.EnableCallLog(true);
    machine_.SendKeyByte(c.b);
    hlt();
    machine_.EnableCallLog(false);

    const std::vector<CallRecord>& log = machine_.CallLog();
    const auto enter = std::find_if(log.begin(), log.end(),
        [](const CallRecord& r) { return r.kind == CallKind::IrqEnter; });
    // Must stop here when there is no entry: enter would be end(), and neither enter->port nor
    // enter + 1 would be valid.
    ASSERT_NE(enter, log.end());
    EXPECT_EQ(enter->port, 1);
    const std::vector<CallRecord> routine(enter + 1, log.end());
    // A record is kind, port, value. The byte is read from 60h before the pulse on 61h
    // acknowledges it, and 20h written to port 20h is the end-of-interrupt command. IrqLeave holds
    // the interrupt line, 1, in its port field, as IrqEnter does.
    const std::vector<CallRecord> expected = {
        {CallKind::Cli, 0, 0},
        {CallKind::In, 0x60, c.b},
        {CallKind::In, 0x61, c.portB},
        {CallKind::Out, 0x61, c.pulse},
        {CallKind::Out, 0x61, c.settle},
        {CallKind::Out, 0x20, 0x20},
        {CallKind::Sti, 0, 0},
        {CallKind::IrqLeave, 1, 0},
    };
    // Compared first, so that an extra call fails the test and the loop below cannot index past a
    // shorter log.
    ASSERT_EQ(routine.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i));
        EXPECT_EQ(routine[i].kind, expected[i].kind);
        EXPECT_EQ(routine[i].port, expected[i].port);
        EXPECT_EQ(routine[i].value, expected[i].value);
    }
}

INSTANTIATE_TEST_SUITE_P(Driver, AcknowledgeTest, testing::ValuesIn(AckCases),
    [](const auto& info) { return std::string(info.param.name); });

// Four bytes queued before the first is taken must lead to four entries. E0 48 presses index 72 +
// 128 = 200 and E0 C8 releases it, so one code 200 is left in the buffer and the key ends up.
TEST_F(DriverTest, EachByteOfABurstIsTakenByItsOwnInterrupt)
{
    Install();
    machine_.EnableCallLog(true);
    for (uint8_t b : {0xE0, 0x48, 0xE0, 0xC8}) machine_.SendKeyByte(b);
    for (int i = 0; i < 4; ++i) inb(0x80);  // an unused port: any call with the flag set
    machine_.EnableCallLog(false);
    const auto entries = std::count_if(machine_.CallLog().begin(), machine_.CallLog().end(),
        [](const CallRecord& r) { return r.kind == CallKind::IrqEnter; });
    EXPECT_EQ(entries, 4);
    EXPECT_EQ(Buffer(), std::vector<uint8_t>{200});
    EXPECT_EQ(KeyDown[200], 0);
}

// ---- byte sequences ----------------------------------------------------------------------

struct DriverFlags {
    uint8_t upper = 0, numLock = 0, scrollLock = 0, insert = 0, ctrl = 0, alt = 0;
    // An FFh byte sets overrun. The next key byte still acts on the flags and dead key, but
    // KeyDown, the buffer and overrun end up cleared: after FF 10, key 16 is neither held nor
    // buffered. With a full buffer a press such as 10 does not bring the clear, and its release,
    // 90, does.
    uint8_t overrun = 0, deadKey = 0, extended = 0, pause = 0;
    // Compares the ten fields, so a flag that a case leaves out is required to be 0.
    bool operator==(const DriverFlags&) const = default;
};

std::ostream& operator<<(std::ostream& os, const DriverFlags& f)
{
    // The int() casts are needed because a uint8_t goes to a stream as a character, and 0 or 1
    // would print as control codes.
    return os << "{upper " << int(f.upper) << ", numLock " << int(f.numLock) << ", scrollLock "
              << int(f.scrollLock) << ", insert " << int(f.insert) << ", ctrl " << int(f.ctrl)
              << ", alt " << int(f.alt) << ", overrun " << int(f.overrun) << ", deadKey "
              << int(f.deadKey) << ", extended " << int(f.extended) << ", pause " << int(f.pause) << "}";
}

DriverFlags CurrentFlags()
{
    // Filled by position: the order must match DriverFlags, and as the fields share one type the
    // compiler would not notice two swapped.
    return {UpperCase, NumLockOn, ScrollLockOn, InsertOn, CtrlDown, AltDown,
            KeyOverrun, DeadKey, ExtendedPrefix, PausePrefix};
}

// The 128 'a' that FillBuffer leaves.
std::vector<uint8_t> Full() { return std::vector<uint8_t>(KeyBufferSize, 97); }

// Pause has no separate release sequence: these six bytes toggle KeyDown[225] and append 224 once,
// so sending them twice returns the entry to 0 and leaves two 224s. It must stand before
// ByteCases, which copies it during start-up, when variables of one file are initialized in order.
const std::vector<uint8_t> Pause = {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5};

std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct ByteCase {
    const char* name;
    std::vector<uint8_t> bytes;
    // A full buffer drops new characters and, with them, the Insert toggle, while KeyDown, Shift
    // and the Pause toggle go on working.
    bool fullBuffer = false;      // FillBuffer before the bytes
    // An index is the make code, plus 128 after an E0 prefix: E0 1C is 28 + 128 = 156. The fake
    // shifts E0 2A and E0 AA change neither entry 42 nor upper.
    std::vector<uint8_t> held;    // KeyDown entries at 1 afterwards; all others 0
    std::vector<uint8_t> buffer;  // KeyBuffer afterwards, oldest first
    // Shift and Caps Lock share upper: 3A sets it, a second 3A leaves it set, and a Shift release
    // such as B6 clears it.
    DriverFlags after;
};
void PrintTo(const ByteCase& c, std::ostream* os) { *os << c.name; }

// A release is the make code plus 80h. In TildeThenN, 38 holds Alt, 03 sets deadKey to 126, 83 and
// B8 release both keys, and 31 gives 'n', which composes to 164 and uses the dead key up. In
// PauseLeavesAnExtendedPrefixPending the E0 sent before the Pause bytes applies to the 48 after
// them, giving 200.
const ByteCase ByteCases[] = {
    // Pause
    {.name = "PauseTogglesOnceAndGives224", .bytes = Pause, .held = {225}, .buffer = {224}},
    {.name = "SecondPauseTogglesBack", .bytes = Pause + Pause, .buffer = {224, 224}},
    {.name = "PauseWithFullBufferStillToggles", .bytes = Pause, .fullBuffer = true,
     .held = {225}, .buffer = Full()},
    {.name = "PauseLeavesAnExtendedPrefixPending", .bytes = std::vector<uint8_t>{0xE0} + Pause + std::vector<uint8_t>{0x48},
     .held = {225, 200}, .buffer = {224, 200}},
    // E0 prefix and the fake shifts around extended keys
    {.name = "PrintScreenMake", .bytes = {0xE0, 0x2A, 0xE0, 0x37}, .held = {183}},
    {.name = "PrintScreenMakeAndBreak", .bytes = {0xE0, 0x2A, 0xE0, 0x37, 0xE0, 0xB7, 0xE0, 0xAA}},
    {.name = "FakeShiftUpKeepsUpperCase", .bytes = {0x2A, 0xE0, 0xAA, 0xE0, 0x48},
     .held = {42, 200}, .buffer = {200}, .after = {.upper = 1}},
    {.name = "KeypadEnter", .bytes = {0xE0, 0x1C}, .held = {156}, .buffer = {13}},
    {.name = "KeypadEnterRelease", .bytes = {0xE0, 0x1C, 0xE0, 0x9C}, .buffer = {13}},
    {.name = "PrefixCoversOneByteOnly", .bytes = {0xE0, 0x48, 0x48}, .held = {200, 72},
     .buffer = {200, 200}},
    // Shift and Caps Lock
    {.name = "LeftShiftDown", .bytes = {0x2A}, .held = {42}, .after = {.upper = 1}},
    {.name = "LeftShiftUp", .bytes = {0x2A, 0xAA}},
    {.name = "CapsLockDown", .bytes = {0x3A}, .held = {58}, .after = {.upper = 1}},
    {.name = "CapsLockUpKeepsUpperCase", .bytes = {0x3A, 0xBA}, .after = {.upper = 1}},
    {.name = "SecondCapsLockKeepsUpperCase", .bytes = {0x3A, 0xBA, 0x3A}, .held = {58},
     .after = {.upper = 1}},
    {.name = "ShiftReleaseEndsCapsLock", .bytes = {0x3A, 0xBA, 0x36, 0xB6}},
    // Locks
    {.name = "NumLockOn", .bytes = {0x45}, .held = {69}, .after = {.numLock = 1}},
    {.name = "NumLockTwice", .bytes = {0x45, 0x45}, .held = {69}},
    {.name = "C5WithoutPauseIsNumLockUp", .bytes = {0x45, 0xC5}, .after = {.numLock = 1}},
    {.name = "ScrollLockRepeatsToggleEachTime", .bytes = {0x46, 0x46, 0x46}, .held = {70},
     .after = {.scrollLock = 1}},
    {.name = "InsertToggles", .bytes = {0xE0, 0x52}, .held = {210}, .buffer = {210},
     .after = {.insert = 1}},
    {.name = "InsertRepeatsToggleEachTime", .bytes = {0xE0, 0x52, 0xE0, 0x52, 0xE0, 0x52},
     .held = {210}, .buffer = {210, 210, 210}, .after = {.insert = 1}},
    {.name = "Keypad0IsNotInsert", .bytes = {0x52}, .held = {82}, .buffer = {210}},
    // Ctrl and Alt
    {.name = "LeftCtrl", .bytes = {0x1D}, .held = {29}, .after = {.ctrl = 1}},
    {.name = "RightCtrlUp", .bytes = {0xE0, 0x1D, 0xE0, 0x9D}},
    {.name = "AltGrGivesAt", .bytes = {0xE0, 0x38, 0x0B}, .held = {184, 11}, .buffer = {64},
     .after = {.alt = 1}},
    {.name = "LeftAltUp", .bytes = {0x38, 0xB8}},
    // Overrun
    {.name = "OverrunClearedByNextKey", .bytes = {0x10, 0x90, 0xFF, 0x10}},
    {.name = "OverrunClearKeepsFlagsAndDeadKey", .bytes = {0x2A, 0x45, 0xFF, 0x1A},
     .after = {.upper = 1, .numLock = 1, .deadKey = 249}},
    {.name = "OverrunSurvivesExtendedPrefix", .bytes = {0xFF, 0xE0},
     .after = {.overrun = 1, .extended = 1}},
    {.name = "OverrunThenExtendedKey", .bytes = {0xFF, 0xE0, 0x48}},
    {.name = "OverrunSurvivesPauseBytes", .bytes = {0xFF, 0xE1, 0x1D},
     .after = {.overrun = 1, .pause = 1}},
    // Full buffer
    {.name = "FullBufferDropsCharacter", .bytes = {0x10}, .fullBuffer = true, .held = {16},
     .buffer = Full()},
    {.name = "FullBufferStopsInsertToggle", .bytes = {0xE0, 0x52}, .fullBuffer = true,
     .held = {210}, .buffer = Full()},
    {.name = "FullBufferKeepsShiftWorking", .bytes = {0x2A}, .fullBuffer = true, .held = {42},
     .buffer = Full(), .after = {.upper = 1}},
    {.name = "FullBufferDelaysOverrunClear", .bytes = {0xFF, 0x10}, .fullBuffer = true,
     .held = {16}, .buffer = Full(), .after = {.overrun = 1}},
    {.name = "ReleaseClearsOverrunOnFullBuffer", .bytes = {0xFF, 0x10, 0x90}, .fullBuffer = true},
    // Characters and dead keys
    {.name = "EAcute", .bytes = {0x03}, .held = {3}, .buffer = {130}},
    {.name = "AltGrTwoIsTildeDeadKey", .bytes = {0x38, 0x03}, .held = {56, 3},
     .after = {.alt = 1, .deadKey = 126}},
    {.name = "RightAltTwoIsTildeDeadKey", .bytes = {0xE0, 0x38, 0x03}, .held = {184, 3},
     .after = {.alt = 1, .deadKey = 126}},
    {.name = "TildeThenN", .bytes = {0x38, 0x03, 0x83, 0xB8, 0x31}, .held = {49}, .buffer = {164}},
    {.name = "DeadKeyGivesCircumflex", .bytes = {0x1A}, .held = {26}, .after = {.deadKey = 94}},
    {.name = "DeadKeyWithShiftGivesDiaeresis", .bytes = {0x2A, 0x1A}, .held = {42, 26},
     .after = {.upper = 1, .deadKey = 249}},
    {.name = "CircumflexThenE", .bytes = {0x1A, 0x9A, 0x12}, .held = {18}, .buffer = {136}},
    {.name = "CircumflexLosesUpperE", .bytes = {0x1A, 0x9A, 0x2A, 0x12}, .held = {42, 18},
     .buffer = {94}, .after = {.upper = 1}},
    {.name = "LastDeadKeyWins", .bytes = {0x1A, 0x9A, 0x2A, 0x1A}, .held = {42, 26},
     .after = {.upper = 1, .deadKey = 249}},
    {.name = "TildeOnEAcuteGivesTildeAlone", .bytes = {0x38, 0x03, 0xB8, 0x83, 0x03},
     .held = {3}, .buffer = {126}},
    {.name = "AltGrTwoAgainKeepsTilde", .bytes = {0x38, 0x03, 0x83, 0x03}, .held = {56, 3},
     .after = {.alt = 1, .deadKey = 126}},
    // Typematic repeats
    {.name = "RepeatedMakeAppendsAgain", .bytes = {0x10, 0x10, 0x10}, .held = {16},
     .buffer = {97, 97, 97}},
};

class ByteSequenceTest : public DriverTest, public testing::WithParamInterface<ByteCase> {};

TEST_P(ByteSequenceTest, LeavesKeysBufferAndFlags)
{
    const ByteCase& c = GetParam();
    Install();
    // Must come after Install, because FillBuffer types through the interrupt routine. It ends
    // with a release, so the 'a' key is up again when the case's own bytes start.
    if (c.fullBuffer) FillBuffer();
    Feed(c.bytes);

    for (int i = 0; i < 256; ++i) {
        const bool held = std::find(c.held.begin(), c.held.end(), i) != c.held.end();
        EXPECT_EQ(KeyDown[i], held ? 1 : 0) << "KeyDown[" << i << "]";
    }
    // Buffer() copies the first KeyCount characters, so whatever lies past them in KeyBuffer is
    // ignored.
    EXPECT_EQ(Buffer(), c.buffer);
    EXPECT_EQ(CurrentFlags(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Driver, ByteSequenceTest, testing::ValuesIn(ByteCases),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

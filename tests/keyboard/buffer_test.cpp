// The character buffer seen from the main flow: KeyAvailable, ReadKeyChar and its wait,
// and appends at the 128-character limit.
#include <string>
#include <vector>

#include "driver_fixture.h"
#include "keyboard/kbd_driver.h"
#include "pc/test_machine.h"
#include "platform/ports.h"

namespace {

TEST_F(DriverTest, KeyAvailableOnlyOnceAKeyGaveACharacter)
{
    Install();
    EXPECT_FALSE(KeyAvailable());
    Feed({0x2A, 0xAA, 0x45, 0x1A});  // Shift, Num Lock, dead key: no character
    EXPECT_FALSE(KeyAvailable());
    Feed({0x9A, 0x10});
    EXPECT_TRUE(KeyAvailable());
    EXPECT_EQ(ReadKeyChar(), 131);  // â
    EXPECT_FALSE(KeyAvailable());
}

TEST_F(DriverTest, CharactersComeOutInTheOrderTyped)
{
    Install();
    Feed({0x10, 0x90, 0x12, 0x92, 0xE0, 0x1C, 0x13});
    EXPECT_EQ(ReadKeyChar(), 97);
    EXPECT_EQ(ReadKeyChar(), 101);
    EXPECT_EQ(ReadKeyChar(), 13);
    EXPECT_EQ(ReadKeyChar(), 114);
    EXPECT_FALSE(KeyAvailable());
}

TEST_F(DriverTest, AppendAtTheLimitIsDroppedUntilACharacterIsRead)
{
    Install();
    for (int i = 0; i < KeyBufferSize; ++i) AppendKeyChar(static_cast<uint8_t>(i));
    AppendKeyChar(200);
    EXPECT_EQ(KeyCount, 128);
    EXPECT_EQ(KeyBuffer[127], 127);
    EXPECT_EQ(ReadKeyChar(), 0);
    EXPECT_EQ(KeyCount, 127);
    AppendKeyChar(201);
    EXPECT_EQ(KeyCount, 128);
    EXPECT_EQ(KeyBuffer[0], 1);
    EXPECT_EQ(KeyBuffer[126], 127);
    EXPECT_EQ(KeyBuffer[127], 201);
}

TEST_F(DriverTest, ReadKeyCharTakesTheCharacterWithInterruptsOff)
{
    Install();
    Feed({0x10});
    machine_.EnableCallLog(true);
    EXPECT_EQ(ReadKeyChar(), 97);
    const std::vector<CallRecord>& log = machine_.CallLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].kind, CallKind::Cli);
    EXPECT_EQ(log[1].kind, CallKind::Sti);
    EXPECT_TRUE(machine_.InterruptsEnabled());
}

// The wait must not miss a key that came in just before it started: with nothing else to
// come, hlt would then sleep for good (HangGuard turns that into a failure).
TEST_F(DriverTest, ReadKeyCharWakesForAKeyAlreadyPending)
{
    Install();
    machine_.SendKeyByte(0x10);  // pending, not yet taken: no platform call since
    EXPECT_EQ(ReadKeyChar(), 97);
    EXPECT_EQ(KeyCount, 0);
}

TEST_F(DriverTest, ReadKeyCharIdlesWithHltUntilAKeyComes)
{
    Install();
    std::vector<uint8_t> script = {0x2A, 0x12};  // Shift, then E
    std::size_t next = 0;
    machine_.SetPacedKeySource([&](uint8_t& b) {
        if (next == script.size()) return false;
        b = script[next++];
        return true;
    });
    machine_.EnableCallLog(true);
    EXPECT_EQ(ReadKeyChar(), 69);
    long halts = 0;
    for (const CallRecord& r : machine_.CallLog()) halts += r.kind == CallKind::Hlt;
    EXPECT_GE(halts, 1);
}

TEST_F(DriverTest, ReadKeyCharCalledWithInterruptsOffStillWaits)
{
    Install();
    bool given = false;
    machine_.SetPacedKeySource([&](uint8_t& b) {
        if (given) return false;
        given = true;
        b = 0x10;
        return true;
    });
    cli();
    EXPECT_EQ(ReadKeyChar(), 97);  // hlt with the flag clear would be a platform fault
    EXPECT_TRUE(machine_.InterruptsEnabled());
}

// An overrun's clear can arrive on the way into ReadKeyChar, after the main flow saw a
// character: the clear must win, and the next key is the one returned.
TEST_F(DriverTest, OverrunClearOnTheWayInEmptiesTheBufferSafely)
{
    Install();
    Feed({0x10, 0xFF});
    ASSERT_TRUE(KeyAvailable());
    ASSERT_EQ(KeyOverrun, 1);
    machine_.SendKeyByte(0x90);  // taken at ReadKeyChar's first platform call
    bool given = false;
    machine_.SetPacedKeySource([&](uint8_t& b) {
        if (given) return false;
        given = true;
        b = 0x12;
        return true;
    });
    EXPECT_EQ(ReadKeyChar(), 101);
    EXPECT_EQ(KeyCount, 0);
    EXPECT_EQ(KeyOverrun, 0);
}

}  // namespace

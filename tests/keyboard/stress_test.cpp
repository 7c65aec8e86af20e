// Long seeded runs through the real interrupt path: random controller bytes never break
// the driver's invariants, and characters typed while the main flow reads them all come
// out once each, in order, with no interrupt taken inside ReadKeyChar's cli and sti.
#include <algorithm>
#include <random>
#include <vector>

#include "driver_fixture.h"
#include "keyboard/kbd_driver.h"
#include "pc/test_machine.h"
#include "platform/ports.h"

namespace {

constexpr uint16_t UnusedPort = 0x80;

bool IsFlag(uint8_t v) { return v == 0 || v == 1; }

// What the driver state breaks, or null. Entry 170 was set to untouched before the step;
// only an overrun's clear may zero it, and after one byte only with an overrun pending.
const char* BrokenInvariant(bool manyBytes, uint8_t overrunBefore, uint8_t untouched)
{
    for (uint8_t flag : {CtrlDown, AltDown, UpperCase, NumLockOn, ScrollLockOn, InsertOn, KeyOverrun,
                         ExtendedPrefix, PausePrefix})
        if (!IsFlag(flag)) return "a flag is neither 0 nor 1";
    if (DeadKey != 0 && DeadKey != 94 && DeadKey != 249 && DeadKey != 126) return "DeadKey is no dead key";
    if (KeyCount > 128) return "KeyCount is above 128";
    for (int i = 0; i < 256; ++i)
        if (i != 170 && !IsFlag(KeyDown[i])) return "a KeyDown entry is neither 0 nor 1";
    if (KeyDown[170] == 0 && !manyBytes && overrunBefore != 1) return "KeyDown[170] was written";
    if (KeyDown[170] != 0 && KeyDown[170] != untouched) return "KeyDown[170] was written";
    return nullptr;
}

TEST_F(DriverTest, MillionRandomBytesKeepTheInvariants)
{
    constexpr long Bytes = 1'000'000;
    // A value no key byte writes: entry 170 must keep it unless an overrun's clear ran.
    constexpr uint8_t Untouched = 0x5A;
    Install();
    std::mt19937 stream(0x4B5A);
    std::mt19937 reader(0x1F);
    long given = 0;
    machine_.SetPacedKeySource([&](uint8_t& b) {
        b = static_cast<uint8_t>(stream());
        ++given;
        return true;
    });

    long fullSeen = 0, reads = 0, clears = 0;
    while (given < Bytes) {
        KeyDown[170] = Untouched;
        const uint8_t overrunBefore = KeyOverrun;
        // Reading now and then lets the buffer both fill up and drain.
        const bool read = KeyAvailable() && reader() % 64 == 0;
        if (read) {
            ReadKeyChar();
            ++reads;
        } else {
            hlt();  // exactly one byte
        }

        const char* broken = BrokenInvariant(read, overrunBefore, Untouched);
        if (broken) FAIL() << broken << " after byte " << given;
        clears += KeyDown[170] == 0;
        fullSeen += KeyCount == 128;
    }
    // The run went through the paths that matter, not only the common ones.
    EXPECT_GT(fullSeen, 0);
    EXPECT_GT(reads, 0);
    EXPECT_GT(clears, 0);
}

struct Stroke {
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> chars;
};

const Stroke Strokes[] = {
    {{0x10, 0x90}, {97}},                                        // a
    {{0x12, 0x92}, {101}},                                       // e
    {{0x2A, 0x1E, 0x9E, 0xAA}, {81}},                            // Shift q
    {{0xE0, 0x48, 0xE0, 0xC8}, {200}},                           // Up
    {{0x03, 0x83}, {130}},                                       // é
    {{0x1A, 0x9A, 0x12, 0x92}, {136}},                           // ^ then e
    {{0xE0, 0x38, 0x0B, 0x8B, 0xE0, 0xB8}, {64}},                // AltGr à
    {{0x10, 0x10, 0x10, 0x90}, {97, 97, 97}},                    // a held, repeating
    {{0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {224}},               // Pause
    {{0xE0, 0x2A, 0xE0, 0x37, 0xE0, 0xB7, 0xE0, 0xAA}, {}},      // Print Screen
    {{0x39, 0xB9}, {32}},                                        // Space
};

TEST_F(DriverTest, CharactersTypedWhileReadingComeOutOnceInOrder)
{
    Install();
    std::mt19937 typist(0xA2E7);
    std::vector<uint8_t> script, expected;
    while (expected.size() < 30000) {
        const Stroke& s = Strokes[typist() % std::size(Strokes)];
        script.insert(script.end(), s.bytes.begin(), s.bytes.end());
        expected.insert(expected.end(), s.chars.begin(), s.chars.end());
    }
    std::size_t next = 0;
    machine_.SetPacedKeySource([&](uint8_t& b) {
        // A typist faster than the reader would fill the buffer and lose characters by
        // design; hold back short of that.
        if (next == script.size() || KeyCount >= 120) return false;
        b = script[next++];
        return true;
    });

    std::mt19937 reader(0x77);
    std::vector<uint8_t> got;
    machine_.EnableCallLog(true);
    try {
        while (got.size() < expected.size()) {
            for (unsigned i = reader() % 4; i > 0; --i) inb(UnusedPort);
            got.push_back(ReadKeyChar());
        }
    } catch (const ProgramEnd& end) {
        FAIL() << "the reader waited for good after " << got.size() << " characters: " << end.message;
    }
    machine_.EnableCallLog(false);
    EXPECT_EQ(got, expected);

    // Walk the main flow's calls: never an interrupt between a cli and the next sti; and
    // interrupts did arrive on the way into cli and into the other calls.
    int depth = 0;
    bool masked = false, afterInterrupt = false;
    long insideMasked = 0, cliAfterInterrupt = 0, callsAfterInterrupt = 0, calls = 0;
    for (const CallRecord& r : machine_.CallLog()) {
        if (r.kind == CallKind::IrqEnter) {
            if (depth == 0 && masked) ++insideMasked;
            ++depth;
            continue;
        }
        if (r.kind == CallKind::IrqLeave) {
            --depth;
            afterInterrupt = depth == 0;
            continue;
        }
        if (depth > 0) continue;
        ++calls;
        callsAfterInterrupt += afterInterrupt;
        if (r.kind == CallKind::Cli) {
            masked = true;
            cliAfterInterrupt += afterInterrupt;
        }
        if (r.kind == CallKind::Sti) masked = false;
        afterInterrupt = false;
    }
    EXPECT_EQ(insideMasked, 0);
    EXPECT_GT(cliAfterInterrupt, 1000);
    EXPECT_GT(callsAfterInterrupt, calls / 4);
}

}  // namespace

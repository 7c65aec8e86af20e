// keyboard/kbd_driver.cpp: our own keyboard routine in place of the BIOS one, the
// character buffer it fills, and putting it on vector 9 and taking it off again.
#include "keyboard/kbd_driver.h"

#include <algorithm>
#include <iterator>

#include "keyboard/azerty.h"
#include "keyboard/int_vectors.h"
#include "platform/interrupts.h"
#include "platform/ports.h"

uint8_t KeyDown[256];
uint8_t CtrlDown, AltDown, UpperCase, NumLockOn, ScrollLockOn, InsertOn;
uint8_t KeyOverrun;
uint8_t DeadKey;
uint8_t ExtendedPrefix;
uint8_t PausePrefix;
uint8_t KeyBuffer[KeyBufferSize];
uint8_t KeyCount;
FarPtr SavedKeyboardVector;

constexpr uint16_t KbdData = 0x60;      // keyboard controller data
constexpr uint16_t SystemPortB = 0x61;
constexpr uint16_t PicCommand = 0x20;   // master interrupt controller
constexpr uint8_t EndOfInterrupt = 0x20;
constexpr uint8_t KeyboardVector = 9;

constexpr FarPtr BiosKeyboardFlags{0x0040, 0x0017};
// What the BIOS gets back at removal: Num Lock on, every shift and other lock off.
constexpr uint8_t BiosFlagsAtRemoval = 0x20;

constexpr uint8_t OverrunByte = 0xFF;
constexpr uint8_t PausePrefixByte = 0xE1;
constexpr uint8_t PauseLastByte = 0xC5;
constexpr uint8_t ExtendedPrefixByte = 0xE0;
constexpr uint8_t BreakBit = 0x80;
// The keyboard wraps the extended keys in E0 2A / E0 AA so that an old BIOS sees a Shift;
// those are not keys of their own.
constexpr uint8_t FakeShiftCode = 0x2A;

constexpr uint8_t PauseChar = 224;

namespace {
enum ScanIndexOf : uint8_t {
    TwoKey = 3, DeadKeyKey = 26, LeftCtrl = 29, LeftShift = 42, RightShift = 54,
    LeftAlt = 56, CapsLock = 58, NumLock = 69, ScrollLock = 70,
    RightCtrl = 157, RightAlt = 184, Insert = 210,
};
}  // namespace

constexpr uint8_t Circumflex = 94, Diaeresis = 249, Tilde = 126;

static uint8_t Toggled(uint8_t flag) { return flag == 0 ? 1 : 0; }
static uint8_t FlagOf(uint8_t bits, uint8_t mask) { return (bits & mask) != 0 ? 1 : 0; }

static uint8_t TakeControllerByte()
{
    cli();
    const uint8_t b = inb(KbdData);
    const uint8_t v = inb(SystemPortB);
    // Pulse bit 7 of port B to acknowledge the keyboard, as XT-era code does.
    // Bit 1 comes out set whatever v held; that is intended.
    outb(SystemPortB, static_cast<uint8_t>(v | 0x82));
    outb(SystemPortB, static_cast<uint8_t>((v | 0x82) & 0x7F));
    outb(PicCommand, EndOfInterrupt);
    sti();
    return b;
}

// Modifier, lock and dead-key actions. They run after the translation of the same key,
// so a dead key applies to the next character, never to its own.
static void ApplyMakeAction(uint8_t scan)
{
    switch (scan) {
    case TwoKey:
        if (AltDown != 0) DeadKey = Tilde;
        break;
    case DeadKeyKey: DeadKey = UpperCase != 0 ? Diaeresis : Circumflex; break;
    case LeftCtrl:
    case RightCtrl: CtrlDown = 1; break;
    case LeftAlt:
    case RightAlt: AltDown = 1; break;
    case LeftShift:
    case RightShift:
    case CapsLock: UpperCase = 1; break;  // Caps Lock sets upper case and never toggles it
    case NumLock: NumLockOn = Toggled(NumLockOn); break;
    case ScrollLock: ScrollLockOn = Toggled(ScrollLockOn); break;
    case Insert: InsertOn = Toggled(InsertOn); break;
    default: break;
    }
}

static void ApplyBreakAction(uint8_t scan)
{
    switch (scan) {
    case LeftCtrl:
    case RightCtrl: CtrlDown = 0; break;
    case LeftAlt:
    case RightAlt: AltDown = 0; break;
    case LeftShift:
    case RightShift: UpperCase = 0; break;
    default: break;
    }
}

// NOTE: makes no platform call. An interrupt is only ever taken at the entry of one, so
// the next keyboard byte waits until this one is processed, although the controllers are
// already acknowledged and interrupts enabled. A call added here would break that.
static void ProcessKeyByte(uint8_t b)
{
    if (b == OverrunByte) {
        KeyOverrun = 1;
        return;
    }
    if (b == PausePrefixByte) {
        PausePrefix = 1;
        return;
    }
    if (PausePrefix != 0) {
        // Only the last byte of E1 1D 45 E1 9D C5 counts: one toggle per press of Pause.
        if (b == PauseLastByte) {
            KeyDown[PauseToggleIndex] = Toggled(KeyDown[PauseToggleIndex]);
            AppendKeyChar(PauseChar);
            PausePrefix = 0;
        }
        return;
    }
    if (b == ExtendedPrefixByte) {
        ExtendedPrefix = 1;
        return;
    }

    const uint8_t make = (b & BreakBit) == 0 ? 1 : 0;
    uint8_t scan = 0;
    if (ExtendedPrefix != 0) {
        ExtendedPrefix = 0;
        if ((b & 0x7F) == FakeShiftCode) return;
        scan = static_cast<uint8_t>(b | BreakBit);
    } else {
        scan = static_cast<uint8_t>(b & 0x7F);
    }

    KeyDown[scan] = make;
    if (make != 0) {
        const uint8_t c = TranslateScan(scan);
        // A key whose character finds the buffer full is dropped whole: its action (the
        // Insert toggle) and the overrun clear wait for a byte that gets through.
        if (c != 0) {
            if (KeyCount == KeyBufferSize) return;
            AppendKeyChar(c);
        }
        ApplyMakeAction(scan);
    } else {
        ApplyBreakAction(scan);
    }

    // Releases may have been lost in the overrun: start the key table and buffer afresh.
    if (KeyOverrun != 0) {
        KeyOverrun = 0;
        ClearKeyState();
    }
}

void KeyboardInterrupt()
{
    ProcessKeyByte(TakeControllerByte());
}

void InstallKeyboard()
{
    // The Shift bits (0 and 1) are left out: upper case starts as the Caps Lock state.
    const uint8_t bios = PeekB(BiosKeyboardFlags);
    CtrlDown = FlagOf(bios, 0x04);
    AltDown = FlagOf(bios, 0x08);
    ScrollLockOn = FlagOf(bios, 0x10);
    NumLockOn = FlagOf(bios, 0x20);
    UpperCase = FlagOf(bios, 0x40);
    InsertOn = FlagOf(bios, 0x80);
    KeyCount = 0;
    DeadKey = 0;
    // Installed already: saving vector 9 now would save our own routine as the old one.
    if (SavedKeyboardVector.IsNil()) {
        GetVector(KeyboardVector, SavedKeyboardVector);
        SetVector(KeyboardVector, RoutineAddress(KeyboardInterrupt));
    }
    // After the switch, so that a byte taken between the two is cleared with the rest.
    ClearKeyState();
}

void RemoveKeyboard()
{
    if (!SavedKeyboardVector.IsNil()) {
        SetVector(KeyboardVector, SavedKeyboardVector);
        SavedKeyboardVector = {};
    }
    PokeB(BiosKeyboardFlags, BiosFlagsAtRemoval);
}

bool KeyAvailable()
{
    return KeyCount != 0;
}

uint8_t ReadKeyChar()
{
    // KeyCount is tested with interrupts off: an overrun's clear taken between a test and
    // the removal would leave nothing to take and wrap KeyCount to 255.
    cli();
    while (KeyCount == 0) {
        // sti lets nothing in before hlt, so no key can slip in between the test and the
        // sleep and leave hlt waiting for the key after it.
        sti();
        hlt();
        cli();
    }
    // An append between the decrement and the move would be lost.
    const uint8_t c = KeyBuffer[0];
    --KeyCount;
    if (KeyCount > 0) std::copy(KeyBuffer + 1, KeyBuffer + 1 + KeyCount, KeyBuffer);
    sti();
    return c;
}

void AppendKeyChar(uint8_t c)
{
    if (KeyCount < KeyBufferSize) KeyBuffer[KeyCount++] = c;
}

void ClearKeyState()
{
    std::fill(std::begin(KeyDown), std::end(KeyDown), uint8_t{0});
    KeyCount = 0;
}

void InitKeyboardDriver()
{
    SavedKeyboardVector = {};
}

void ClearKbdDriverState()
{
    ClearKeyState();
    CtrlDown = AltDown = UpperCase = NumLockOn = ScrollLockOn = InsertOn = 0;
    KeyOverrun = DeadKey = ExtendedPrefix = PausePrefix = 0;
    std::fill(std::begin(KeyBuffer), std::end(KeyBuffer), uint8_t{0});
    SavedKeyboardVector = {};
}

// tests/e2e/test_programs.cpp: the test programs. Like the real program's rooms they keep
// their state in module-level variables, zeroed by their clear step at every start.
#include "tests/e2e/test_programs.h"

#include <cstdint>

#include "platform/far_ptr.h"
#include "platform/interrupts.h"
#include "platform/ports.h"
#include "platform/runtime.h"

namespace {

constexpr uint16_t KbdData = 0x60, SystemPortB = 0x61, PicCommand = 0x20, InputStatus = 0x3DA;
constexpr uint16_t DacMask = 0x3C6, DacWriteIndex = 0x3C8, DacData = 0x3C9, CrtcIndex = 0x3D4;
constexpr uint8_t EndOfInterrupt = 0x20, Retrace = 0x08;
constexpr FarPtr Screen{0xA000, 0}, TextScreen{0xB800, 0}, BiosFlags{0x40, 0x17}, BiosCursor{0x40, 0x50};
constexpr int MaxLogged = 200, LogRow = 3;

uint8_t LogBytes[MaxLogged];
uint16_t LogFrames[MaxLogged];
uint16_t LogCount;
uint16_t Handled;
uint16_t FrameNumber;
uint8_t InitialFlags;
uint8_t EscapeReleased;
FarPtr SavedVector9;

}  // namespace

void ClearTestProgramState()
{
    for (int i = 0; i < MaxLogged; ++i) LogBytes[i] = 0, LogFrames[i] = 0;
    LogCount = Handled = FrameNumber = 0;
    InitialFlags = EscapeReleased = 0;
    SavedVector9 = {};
}

namespace {

uint8_t TakeByte()
{
    const uint8_t b = inb(KbdData);
    const uint8_t v = inb(SystemPortB);
    outb(SystemPortB, uint8_t(v | 0x80));
    outb(SystemPortB, uint8_t(v & 0x7F));
    return b;
}

void LoggingRoutine()
{
    const uint8_t b = TakeByte();
    if (LogCount < MaxLogged) {
        PokeB(Screen + uint32_t(320 + LogCount), b);
        LogBytes[LogCount] = b;
        LogFrames[LogCount] = FrameNumber;
        ++LogCount;
    }
    outb(PicCommand, EndOfInterrupt);
}

void EchoRoutine()
{
    if (TakeByte() == 0x81) EscapeReleased = 1;
    outb(PicCommand, EndOfInterrupt);
}

void SetVector9(FarPtr target)
{
    Regs r;
    r.AX = 0x2509;
    r.DS = target.seg;
    r.DX = target.off;
    Intr(0x21, r);
}

void SetMode(uint8_t mode)
{
    Regs r;
    r.AX = mode;
    Intr(0x10, r);
}

void SetDac(uint8_t index, uint8_t red, uint8_t green, uint8_t blue)
{
    outb(DacWriteIndex, index);
    outb(DacData, red);
    outb(DacData, green);
    outb(DacData, blue);
}

void PutCell(int column, int row, uint8_t ch, uint8_t attribute)
{
    const FarPtr cell = TextScreen + uint32_t((row * 80 + column) * 2);
    PokeB(cell, ch);
    PokeB(cell + 1, attribute);
}

void PutText(int column, int row, const char* text, uint8_t attribute)
{
    for (; *text; ++text, ++column) PutCell(column, row, uint8_t(*text), attribute);
}

char HexDigit(unsigned v) { return "0123456789ABCDEF"[v & 0x0F]; }

void PutHex(int column, int row, unsigned value, int digits, uint8_t attribute)
{
    for (int i = digits - 1; i >= 0; --i, ++column) PutCell(column, row, uint8_t(HexDigit(value >> (4 * i))), attribute);
}

void ShowStatus()
{
    PutText(0, 0, "FRAME", 0x07);
    PutHex(6, 0, FrameNumber, 4, 0x07);
    PutText(0, 1, "FLAGS", 0x07);
    PutHex(6, 1, InitialFlags, 2, 0x07);
    for (int i = 0; i < LogCount; ++i) {
        const int column = (i % 10) * 8, row = LogRow + i / 10;
        PutHex(column, row, LogBytes[i], 2, 0x07);
        PutCell(column + 2, row, '@', 0x07);
        PutHex(column + 3, row, LogFrames[i], 4, 0x07);
    }
}

// The fixed text screen: the 16 colours as full blocks in row 23, two cells whose colours
// differ between the glyph's halves, the PC glyphs of control bytes. The BIOS cursor sits
// in row 25, below the screen, where a console leaves it after writing the last line; the
// hardware cursor on the blank cell (30, 23), where a snapshot must not show it.
void ShowTextScreen()
{
    SetMode(0x03);
    for (int c = 0; c < 16; ++c) PutCell(c, 23, 0xDB, uint8_t(c));
    PutCell(20, 23, 0xDF, 0x4A);   // upper half block: light green over red
    PutCell(21, 23, 0x20, 0x1E);   // a space: all blue
    PutCell(22, 23, 0x01, 0x07);   // smiley
    PutCell(23, 23, 0x7F, 0x07);   // house
    PutCell(24, 23, 0x00, 0x07);   // shown as a space
    PutCell(25, 23, 0x82, 0x07);   // e acute
    PutCell(26, 23, 0xDB, 0x87);   // blink bit: still light grey on black
    PutCell(0, 24, 0x20, 0x40);    // a red space alone in the last row
    PokeB(BiosCursor, 5);
    PokeB(BiosCursor + 1, 25);
    const unsigned cursor = 23 * 80 + 30;
    outw(CrtcIndex, uint16_t(0x0E | (cursor >> 8) << 8));
    outw(CrtcIndex, uint16_t(0x0F | (cursor & 0xFF) << 8));
}

void WaitForRetrace(bool inRetrace)
{
    while (((inb(InputStatus) & Retrace) != 0) != inRetrace) {}
}

void Act(uint8_t b)
{
    switch (b) {
    case 0x01:
        SetVector9(SavedVector9);
        Halt(uint8_t(LogCount));
    case 0x14: ShowTextScreen(); break;
    case 0x20: SetDac(2, 0, 63, 0); break;
    case 0x32: outb(DacMask, 0xFE); break;
    case 0x13: {
        FileVar never;
        Close(never);
        break;
    }
    case 0x23:
        cli();
        hlt();
        break;
    default: break;
    }
}

FarPtr Vector9()
{
    return {PeekW({0, 0x26}), PeekW({0, 0x24})};
}

}  // namespace

void ScriptedTestProgram()
{
    InitialFlags = PeekB(BiosFlags);
    SavedVector9 = Vector9();
    SetMode(0x13);
    SetDac(1, 63, 0, 32);
    SetVector9(RoutineAddress(LoggingRoutine));
    for (;;) {
        WaitForRetrace(true);
        // The frame after this one begins where the retrace ends: bytes that come while
        // waiting for that belong to it.
        ++FrameNumber;
        WaitForRetrace(false);
        if (FrameNumber < 320) PokeB(Screen + FrameNumber, 1);
        ShowStatus();
        while (Handled < LogCount) Act(LogBytes[Handled++]);
    }
}

void KeyEchoProgram()
{
    InitialFlags = PeekB(BiosFlags);
    SavedVector9 = Vector9();
    SetMode(0x03);
    PutText(0, 0, "FLAGS", 0x07);
    PutHex(6, 0, InitialFlags, 2, 0x07);
    SetVector9(RoutineAddress(EchoRoutine));
    while (!EscapeReleased) hlt();
    SetVector9(SavedVector9);
    Halt(0);
}

// pc/bios_keyboard.cpp: the BIOS keyboard routine that owns vector 9 until a program
// replaces it. It keeps the shift and lock flags at 0040:0017 up to date (with the keys
// held at 0040:0018, so that a held lock key does not toggle again on every repeat) and
// acknowledges like any keyboard routine; it keeps no character buffer.
#include "pc/bios_keyboard.h"

#include "pc/pc.h"

namespace {

constexpr uint32_t ShiftFlags = 0x417, HeldFlags = 0x418, KeyboardState = 0x496;
constexpr uint8_t AfterE0 = 0x02, InsidePause = 0x01;

void ToggleLock(Pc& m, bool make, uint8_t bit)
{
    const uint8_t held = m.Bus().Read(HeldFlags);
    if (make && !(held & bit)) m.Bus().Write(ShiftFlags, uint8_t(m.Bus().Read(ShiftFlags) ^ bit));
    m.Bus().Write(HeldFlags, uint8_t(make ? held | bit : held & ~bit));
}

void SetShift(Pc& m, bool make, uint8_t bit)
{
    const uint8_t flags = m.Bus().Read(ShiftFlags);
    m.Bus().Write(ShiftFlags, uint8_t(make ? flags | bit : flags & ~bit));
}

void TakeByte(Pc& m, uint8_t b)
{
    uint8_t state = m.Bus().Read(KeyboardState);
    if (b == 0xE0) { m.Bus().Write(KeyboardState, uint8_t(state | AfterE0)); return; }
    if (b == 0xE1) { m.Bus().Write(KeyboardState, uint8_t(state | InsidePause)); return; }
    if (state & InsidePause) {
        // E1 1D 45 E1 9D C5: the 45h and C5h close each half without touching Num Lock.
        if ((b & 0x7F) == 0x45) m.Bus().Write(KeyboardState, uint8_t(state & ~InsidePause));
        return;
    }
    const bool extended = state & AfterE0;
    m.Bus().Write(KeyboardState, uint8_t(state & ~AfterE0));
    const bool make = !(b & 0x80);
    switch (b & 0x7F) {
    case 0x2A: if (!extended) SetShift(m, make, 0x02); break;  // E0 2A is a fake shift
    case 0x36: if (!extended) SetShift(m, make, 0x01); break;
    case 0x1D: SetShift(m, make, 0x04); break;
    case 0x38: SetShift(m, make, 0x08); break;
    case 0x46: if (!extended) ToggleLock(m, make, 0x10); break;  // E0 46 is Ctrl+Break
    case 0x45: ToggleLock(m, make, 0x20); break;
    case 0x3A: ToggleLock(m, make, 0x40); break;
    case 0x52:
        if (extended || !(m.Bus().Read(ShiftFlags) & 0x20)) ToggleLock(m, make, 0x80);
        break;
    default: break;
    }
}

}  // namespace

void InstallBiosKeyboard(Pc& machine)
{
    const FarPtr entry{0xF000, 0xE987};
    machine.InstallFirmware(entry, [&machine](Regs&) {
        TakeByte(machine, machine.Keyboard().ReadData());
        machine.InterruptController().WriteCommand(0x20);
    });
    machine.WriteVector(9, entry);
}

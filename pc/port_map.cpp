// pc/port_map.cpp: which device answers which I/O port. Ports nothing answers read FFh, as
// an open bus does, and take writes without effect.
#include "pc/pc.h"

namespace {

// Routes each port access to the device behind it: the palette and CRTC ports go to the VGA as a
// group, the others through a switch. Reads and writes are decoded separately, so a port may
// answer one and not the other: 20h takes commands but reads as open bus.
constexpr uint16_t PicCommand = 0x20, PicMask = 0x21;
constexpr uint16_t KeyboardData = 0x60, SystemPortB = 0x61, KeyboardStatus = 0x64;
constexpr uint16_t DacPixelMask = 0x3C6, DacReadIndex = 0x3C7, DacWriteIndex = 0x3C8, DacData = 0x3C9;
constexpr uint16_t CrtcIndex = 0x3D4, CrtcData = 0x3D5;
constexpr uint16_t InputStatus1 = 0x3DA;
constexpr uint8_t OpenBus = 0xFF;

bool IsVgaRegister(uint16_t port)
{
    switch (port) {
    case DacPixelMask: case DacReadIndex: case DacWriteIndex: case DacData: case CrtcIndex: case CrtcData: return true;
    default: return false;
    }
}

}  // namespace

uint8_t Pc::ReadKeyboardData()
{
    // Asked before the read, which may change the answer. A byte read again while the buffer is
    // not full is still returned, but the host is not told of it.
    const bool fresh = keyboard_.OutputFull();
    const uint8_t b = keyboard_.ReadData();
    if (fresh) host_.KeyByteTaken(b, owner_);
    return b;
}

uint8_t Pc::PortIn(uint16_t port)
{
    if (IsVgaRegister(port)) return vga_.Read(port);
    switch (port) {
    case KeyboardData: return ReadKeyboardData();
    case SystemPortB: return keyboard_.ReadPortB();
    case KeyboardStatus: return keyboard_.ReadStatus();
    case PicMask: return pic_.ReadMask();
    case InputStatus1: return ReadInputStatus();
    default: return OpenBus;
    }
}

bool Pc::PortOutString(uint16_t port, FarPtr source, uint32_t count)
{
    if (!IsVgaRegister(port)) return false;
    // Takes the bytes straight from the RAM array, with no bus decoding and no wrap at the
    // segment's end, so the whole run must lie in plain RAM.
    vga_.WriteString(port, bus_.Ram().data() + source.Linear(), count);
    return true;
}

void Pc::PortOut(uint16_t port, uint8_t value)
{
    if (IsVgaRegister(port)) {
        vga_.Write(port, value);
        return;
    }
    switch (port) {
    case SystemPortB: keyboard_.WritePortB(value); break;
    case PicCommand: pic_.WriteCommand(value); break;
    case PicMask: pic_.WriteMask(value); break;
    // Writes to 60h, 64h and 3DAh, which PortIn does answer, also end here.
    default: break;
    }
}

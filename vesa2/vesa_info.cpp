// vesa2/vesa_info.cpp: the records the VBE fills for us, the fields we read from them,
// and the calls that fill them or report the current mode.
#include "errors/hex.h"
#include "platform/interrupts.h"
#include "text/cp850.h"
#include "vesa2/vesa2.h"

DataBlock VgaInfoBlock{"VgaInfoBlock", 512};
DataBlock ModeInfoBlock{"ModeInfoBlock", 256};

constexpr uint8_t VideoInt = 0x10;
constexpr uint16_t VbeControllerInfo = 0x4F00;
constexpr uint16_t VbeModeInfo = 0x4F01;
constexpr uint16_t VbeCurrentMode = 0x4F03;
// 4F03h may report the "don't clear memory" (bit 15) and linear frame buffer (bit 14)
// flags along with the number; 8003h is still text mode 3.
constexpr uint16_t ModeNumberBits = 0x3FFF;

static FarPtr FarPtrAt(FarPtr p)
{
    // Offset word first, then segment word, as the BIOS stores a far pointer.
    return FarPtr{PeekW(p + 2), PeekW(p)};
}

uint16_t VbeVersion() { return PeekW(VgaInfoBlock.Ptr() + 0x04); }
FarPtr VideoModePtr() { return FarPtrAt(VgaInfoBlock.Ptr() + 0x0E); }

uint16_t ModeAttributes() { return PeekW(ModeInfoBlock.Ptr() + 0x00); }
uint8_t WinAAttributes() { return PeekB(ModeInfoBlock.Ptr() + 0x02); }
uint8_t WinBAttributes() { return PeekB(ModeInfoBlock.Ptr() + 0x03); }
uint16_t WinGranularity() { return PeekW(ModeInfoBlock.Ptr() + 0x04); }
FarPtr WinFuncPtr() { return FarPtrAt(ModeInfoBlock.Ptr() + 0x0C); }
uint16_t XResolution() { return PeekW(ModeInfoBlock.Ptr() + 0x12); }
uint16_t YResolution() { return PeekW(ModeInfoBlock.Ptr() + 0x14); }
uint8_t BitsPerPixel() { return PeekB(ModeInfoBlock.Ptr() + 0x19); }

void ReadVgaInfo()
{
    // Nothing is preset in the block: a VBE 2 BIOS would take a "VBE2" signature as a
    // request for its longer answer, and we want the plain one.
    Regs r;
    r.AX = VbeControllerInfo;
    r.ES = VgaInfoBlock.Ptr().seg;
    r.DI = VgaInfoBlock.Ptr().off;
    Intr(VideoInt, r);
    VesaStatus = r.AX;
}

void ReadModeInfo(uint16_t mode)
{
    Regs r;
    r.AX = VbeModeInfo;
    r.CX = mode;
    r.ES = ModeInfoBlock.Ptr().seg;
    r.DI = ModeInfoBlock.Ptr().off;
    Intr(VideoInt, r);
    VesaStatus = r.AX;
    CheckVesa("la lecture des informations sur le mode vidéo "_cp + HexWord(mode));
}

uint16_t GetVesaMode()
{
    Regs r;
    r.AX = VbeCurrentMode;
    Intr(VideoInt, r);
    VesaStatus = r.AX;
    return r.BX & ModeNumberBits;
}

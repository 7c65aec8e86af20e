// gfx13/font.cpp: the font pointer the text routines draw with.
#include "gfx13/font.h"

#include "platform/interrupts.h"

FarPtr Font8x8;  // cleared with the rest of the room by ClearGfx13State

constexpr uint8_t VideoService = 0x10;
constexpr uint16_t GetFontInformation = 0x1130;
constexpr uint16_t RomFont8x8 = 0x0300;  // BH = 03h

void InitFont8x8()
{
    // The font's address does not depend on the video mode, so asking while still in text
    // mode is fine. The BIOS also sets CX and DL (height, rows); we draw 8x8 regardless.
    Regs r;
    r.AX = GetFontInformation;
    r.BX = RomFont8x8;
    Intr(VideoService, r);
    Font8x8 = {r.ES, r.BP};
}

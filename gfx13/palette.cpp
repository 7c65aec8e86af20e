// gfx13/palette.cpp: the DAC upload. The bytes go out as one unbroken run so that an upload
// made right after WaitRetrace fits inside the blanking time.
#include "gfx13/palette.h"

#include "platform/ports.h"

constexpr uint16_t DacPixelMask = 0x3C6;
constexpr uint16_t DacWriteIndex = 0x3C8;
constexpr uint16_t DacData = 0x3C9;
constexpr uint8_t AllPixelBits = 0xFF;

void SetPaletteRange(FarPtr table, uint8_t first, uint16_t count)
{
    // Written on every call: something else may have narrowed the mask, and then pixels
    // would pick the wrong registers.
    outb(DacPixelMask, AllPixelBits);
    outb(DacWriteIndex, first);
    // The DAC steps to the next register after each blue byte by itself. One string-out
    // instruction sends them all; its byte count is a 16-bit quantity.
    outsb(DacData, table, static_cast<uint16_t>(3u * count));
}

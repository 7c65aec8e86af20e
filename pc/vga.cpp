// pc/vga.cpp: the DAC and the CRT controller. The DAC keeps six bits per value and
// steps to the next register after each blue byte, wrapping from 255 to 0.
#include "pc/vga.h"

#include <cstring>

namespace {

// Holds the DAC and CRT controller registers behind their ports and builds the default palette. An
// index port selects a register and the data port then acts on it; DAC data moves as red, green,
// blue, with separate positions for reading and writing. Writes to colours or the pixel mask raise
// dacWritten_, which stays set until TakeDacWritten collects it.
constexpr uint16_t DacPixelMask = 0x3C6, DacReadIndex = 0x3C7, DacWriteIndex = 0x3C8, DacData = 0x3C9;
constexpr uint16_t CrtcIndex = 0x3D4, CrtcData = 0x3D5;

// The 24-hue ring of the default palette, as steps 0..4 of an intensity ladder.
constexpr uint8_t HueRing[24][3] = {
    {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
    {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
    {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
};
// Three brightnesses, each in three saturations.
constexpr uint8_t Ladders[9][5] = {
    {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
};
// Levels run from 0 to 63, so 42 is two thirds and 21 one third. Entry 6 has its green halved to
// 21, giving brown instead of dark yellow.
constexpr uint8_t Standard16[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};
constexpr uint8_t Greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};

}  // namespace

void Vga::Reset()
{
    std::memset(dac_, 0, sizeof dac_);
    dacWritten_ = true;
    std::memset(crtc_, 0, sizeof crtc_);
    pixelMask_ = 0xFF;
    writeIndex_ = writePhase_ = readIndex_ = readPhase_ = crtcIndex_ = 0;
}

// Leaves writeIndex_ and writePhase_ alone, so a palette load does not move where the next write
// to 3C9h lands.
void Vga::SetDacEntry(uint8_t index, uint8_t r, uint8_t g, uint8_t b)
{
    dacWritten_ = true;
    dac_[index * 3] = r & 0x3F;
    dac_[index * 3 + 1] = g & 0x3F;
    dac_[index * 3 + 2] = b & 0x3F;
}

void Vga::LoadDefaultPalette()
{
    for (int i = 0; i < 16; ++i) SetDacEntry(uint8_t(i), Standard16[i][0], Standard16[i][1], Standard16[i][2]);
    for (int i = 0; i < 16; ++i) SetDacEntry(uint8_t(16 + i), Greys[i], Greys[i], Greys[i]);
    // Nine blocks of 24 hues fill registers 32 to 247. Block 1, hue 3 is register 32 + 24 + 3 =
    // 59: ring steps {3, 0, 4} pick 55, 31 and 63 from the ladder {31, 39, 47, 55, 63}.
    for (int block = 0; block < 9; ++block)
        for (int hue = 0; hue < 24; ++hue) {
            const uint8_t* level = Ladders[block];
            SetDacEntry(uint8_t(32 + block * 24 + hue), level[HueRing[hue][0]], level[HueRing[hue][1]],
                        level[HueRing[hue][2]]);
        }
    for (int i = 248; i < 256; ++i) SetDacEntry(uint8_t(i), 0, 0, 0);
    pixelMask_ = 0xFF;
    dacWritten_ = true;
}

void Vga::Write(uint16_t port, uint8_t value)
{
    switch (port) {
    case DacPixelMask:
        pixelMask_ = value;
        dacWritten_ = true;
        break;
    // A new index starts again at red, even in mid-triplet.
    case DacReadIndex: readIndex_ = value; readPhase_ = 0; break;
    case DacWriteIndex: writeIndex_ = value; writePhase_ = 0; break;
    case DacData:
        dac_[writeIndex_ * 3 + writePhase_] = value & 0x3F;
        dacWritten_ = true;
        if (++writePhase_ == 3) {
            writePhase_ = 0;
            ++writeIndex_;  // 8-bit: register 255 is followed by register 0
        }
        break;
    case CrtcIndex: crtcIndex_ = value; break;
    case CrtcData:
        // The index is stored unchecked, so the bound is tested here: past 18h a write is dropped
        // and a read gives FFh.
        if (crtcIndex_ < sizeof crtc_) crtc_[crtcIndex_] = value;
        break;
    default: break;
    }
}

void Vga::WriteString(uint16_t port, const uint8_t* bytes, uint32_t count)
{
    if (port != DacData) {
        for (uint32_t i = 0; i < count; ++i) Write(port, bytes[i]);
        return;
    }
    if (count > 0) dacWritten_ = true;
    // Must step exactly as the DacData case of Write does, or a palette sent as a string would
    // land differently from one sent byte by byte.
    for (uint32_t i = 0; i < count; ++i) {
        dac_[writeIndex_ * 3 + writePhase_] = bytes[i] & 0x3F;
        if (++writePhase_ == 3) {
            writePhase_ = 0;
            ++writeIndex_;  // 8-bit: register 255 is followed by register 0
        }
    }
}

uint8_t Vga::Read(uint16_t port)
{
    switch (port) {
    case DacPixelMask: return pixelMask_;
    case DacWriteIndex: return writeIndex_;
    case DacData: {
        const uint8_t v = dac_[readIndex_ * 3 + readPhase_];
        if (++readPhase_ == 3) {
            readPhase_ = 0;
            ++readIndex_;
        }
        return v;
    }
    case CrtcIndex: return crtcIndex_;
    case CrtcData: return crtcIndex_ < sizeof crtc_ ? crtc_[crtcIndex_] : 0xFF;
    default: return 0xFF;
    }
}

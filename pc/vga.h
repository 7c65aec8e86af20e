// pc/vga.h: the VGA registers the program touches: the DAC (pixel mask 3C6h, write
// index 3C8h, read index 3C7h, data 3C9h) and the CRT controller (3D4h/3D5h). Input
// status 1 (3DAh) follows the frame clock and is answered by the machine.
#pragma once
#include <cstdint>

class Vga {
public:
    void Reset();
    void LoadDefaultPalette();           // the standard 256-colour palette of a mode set
    void Write(uint16_t port, uint8_t value);
    // What count writes of bytes to port do, one after the other.
    void WriteString(uint16_t port, const uint8_t* bytes, uint32_t count);
    uint8_t Read(uint16_t port);

    const uint8_t* Dac() const { return dac_; }
    uint8_t PixelMask() const { return pixelMask_; }
    uint16_t CursorIndex() const { return uint16_t(crtc_[0x0E] << 8 | crtc_[0x0F]); }
    uint8_t Crtc(uint8_t index) const { return index < 0x19 ? crtc_[index] : 0; }
    void SetDacEntry(uint8_t index, uint8_t r, uint8_t g, uint8_t b);

    // Whether a DAC register or the pixel mask was written since the last look (a write,
    // whatever it wrote). Taking it clears it.
    bool TakeDacWritten()
    {
        const bool was = dacWritten_;
        dacWritten_ = false;
        return was;
    }

private:
    uint8_t dac_[768] = {};
    uint8_t pixelMask_ = 0xFF;
    uint8_t writeIndex_ = 0, writePhase_ = 0;
    uint8_t readIndex_ = 0, readPhase_ = 0;
    uint8_t crtcIndex_ = 0;
    uint8_t crtc_[0x19] = {};
    bool dacWritten_ = true;
};

// pc/memory_bus.h: the 1 MiB real-mode address space. RAM below A0000h; A0000h to
// AFFFFh the VBE window onto video memory; B8000h to BFFFFh the colour text screen;
// C0000h up read-only ROM. Linear addresses wrap at 1 MiB.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "pc/zeroed_bytes.h"
#include "platform/hardware.h"

class MemoryBus {
public:
    static constexpr uint32_t AddressSpace = 1u << 20;
    static constexpr uint32_t VideoMemoryBytes = 4u << 20;
    static constexpr uint32_t TextMemoryBytes = 32u << 10;
    static constexpr uint32_t RomStart = 0xC0000;
    static constexpr uint32_t PageBytes = 1u << WrittenPageShift;

    MemoryBus();
    uint8_t Read(uint32_t linear) const;
    void Write(uint32_t linear, uint8_t value);
    // n bytes to at and on, each at its own offset, which wraps inside the segment as a
    // 16-bit register does: what a device that writes memory (DOS's read) does byte by byte.
    void WriteBlock(uint16_t segment, uint16_t offset, const uint8_t* data, uint32_t n);
    void LoadRom(uint32_t linear, const uint8_t* data, uint32_t size);

    // Byte offsets into video memory that the window shows at A000:0000, for reads and
    // for writes. Writes past the end of video memory are dropped; reads there give FFh.
    void SetWindowBases(uint32_t readBase, uint32_t writeBase);
    uint32_t ReadWindowBase() const { return readBase_; }
    uint32_t WriteWindowBase() const { return writeBase_; }

    // Writable views count as writes everywhere, since the caller may change anything.
    std::span<uint8_t> Vram();
    std::span<const uint8_t> Vram() const { return vram_.Span(); }
    std::span<uint8_t> Text();
    std::span<const uint8_t> Text() const { return text_.Span(); }
    std::span<uint8_t> Ram() { return ram_.Span(); }

    // Which 4 KiB pages of video memory, and whether the text screen, were written since
    // the last look: writes, whatever they wrote. Taking them clears them.
    bool TakePageWritten(uint32_t page);
    bool TakeTextWritten();

    // What the API may reach straight; the machine keeps its quiet flag.
    DirectMemory& Direct() { return direct_; }

private:
    void AllWritten();

    ZeroedBytes ram_;   // the whole address space; only RAM and ROM parts are used
    ZeroedBytes vram_;
    ZeroedBytes text_;
    std::vector<uint8_t> written_;  // a byte per page of video memory
    bool textWritten_ = true;
    uint32_t readBase_ = 0, writeBase_ = 0;
    DirectMemory direct_;
};

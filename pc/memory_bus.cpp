// pc/memory_bus.cpp: address decoding of the real-mode address space.
#include "pc/memory_bus.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t WindowStart = 0xA0000, WindowEnd = 0xB0000;
constexpr uint32_t TextStart = 0xB8000, TextEnd = 0xC0000;
constexpr uint32_t WindowBytes = WindowEnd - WindowStart;

}  // namespace

MemoryBus::MemoryBus()
    : ram_(AddressSpace), vram_(VideoMemoryBytes), text_(TextMemoryBytes), written_(VideoMemoryBytes / PageBytes, 1)
{
    direct_.space = ram_.data();
    direct_.writtenPages = written_.data();
    SetWindowBases(0, 0);
}

uint8_t MemoryBus::Read(uint32_t linear) const
{
    linear &= AddressSpace - 1;
    if (linear >= WindowStart && linear < WindowEnd) {
        const uint32_t at = readBase_ + (linear - WindowStart);
        return at < vram_.size() ? vram_[at] : 0xFF;
    }
    if (linear >= TextStart && linear < TextEnd) return text_[linear - TextStart];
    if (linear >= WindowEnd && linear < TextStart) return 0xFF;  // no monochrome adapter
    return ram_[linear];
}

void MemoryBus::Write(uint32_t linear, uint8_t value)
{
    linear &= AddressSpace - 1;
    if (linear >= WindowStart && linear < WindowEnd) {
        const uint32_t at = writeBase_ + (linear - WindowStart);
        if (at < vram_.size()) {  // a bank past the end of video memory drops it
            vram_[at] = value;
            written_[at / PageBytes] = 1;
        }
        return;
    }
    if (linear >= TextStart && linear < TextEnd) {
        text_[linear - TextStart] = value;
        textWritten_ = true;
        return;
    }
    if (linear >= WindowEnd) return;  // ROM, and no monochrome adapter
    ram_[linear] = value;
}

void MemoryBus::WriteBlock(uint16_t segment, uint16_t offset, const uint8_t* data, uint32_t n)
{
    while (n > 0) {
        // A run up to the end of the segment, or of the data.
        const uint32_t run = std::min<uint32_t>(n, 0x10000u - offset);
        const uint32_t linear = ((uint32_t(segment) << 4) + offset) & (AddressSpace - 1);
        if (linear + run <= WindowStart) {
            std::memcpy(ram_.data() + linear, data, run);
        } else {
            for (uint32_t i = 0; i < run; ++i) Write(linear + i, data[i]);
        }
        data += run;
        n -= run;
        offset = static_cast<uint16_t>(offset + run);
    }
}

void MemoryBus::LoadRom(uint32_t linear, const uint8_t* data, uint32_t size)
{
    if (linear >= AddressSpace || size > AddressSpace - linear) return;
    std::memcpy(ram_.data() + linear, data, size);
}

void MemoryBus::SetWindowBases(uint32_t readBase, uint32_t writeBase)
{
    readBase_ = readBase;
    writeBase_ = writeBase;
    // Straight access only where the whole window lies in video memory; at the end of it
    // some bytes are dropped or read as FFh, which only Read and Write know.
    direct_.windowRead = readBase <= vram_.size() - WindowBytes ? vram_.data() + readBase : nullptr;
    direct_.windowWrite = writeBase <= vram_.size() - WindowBytes ? vram_.data() + writeBase : nullptr;
    direct_.windowWriteBase = writeBase;
}

std::span<uint8_t> MemoryBus::Vram()
{
    AllWritten();
    return vram_.Span();
}

std::span<uint8_t> MemoryBus::Text()
{
    textWritten_ = true;
    return text_.Span();
}

void MemoryBus::AllWritten() { std::fill(written_.begin(), written_.end(), uint8_t(1)); }

bool MemoryBus::TakePageWritten(uint32_t page)
{
    const bool was = written_[page] != 0;
    written_[page] = 0;
    return was;
}

bool MemoryBus::TakeTextWritten()
{
    const bool was = textWritten_;
    textWritten_ = false;
    return was;
}

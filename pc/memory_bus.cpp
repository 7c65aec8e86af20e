// pc/memory_bus.cpp: address decoding of the real-mode address space.
#include "pc/memory_bus.h"

#include <cstring>

namespace {

constexpr uint32_t WindowStart = 0xA0000, WindowEnd = 0xB0000;
constexpr uint32_t TextStart = 0xB8000, TextEnd = 0xC0000;

}  // namespace

MemoryBus::MemoryBus() : ram_(AddressSpace, 0), vram_(VideoMemoryBytes, 0), text_(TextMemoryBytes, 0) {}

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
        if (at < vram_.size()) vram_[at] = value;  // a bank past the end of video memory drops it
        return;
    }
    if (linear >= TextStart && linear < TextEnd) {
        text_[linear - TextStart] = value;
        return;
    }
    if (linear >= WindowEnd) return;  // ROM, and no monochrome adapter
    ram_[linear] = value;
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
}

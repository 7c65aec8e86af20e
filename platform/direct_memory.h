// platform/direct_memory.h: how the API reads and writes memory without calling the PC.
// Most calls a program makes are loads and stores, and on a real PC they cost no more
// than that; so while no interrupt could be taken at a call's entry (quiet), memory that is
// plain RAM, ROM or a video window lying whole in video memory is reached straight. The
// PC keeps this up to date; the program's rooms never use it but through far_ptr.h.
#pragma once
#include <cstdint>
#include <cstring>

struct DirectMemory {
    // The whole 1 MiB address space as the PC keeps it: plain RAM below A0000h, the ROMs
    // from C0000h on, read and written (below A0000h only) straight.
    uint8_t* space = nullptr;
    // space while quiet, else null: one load tells both. While the PC is installed the
    // value lives in InstalledQuietSpace, where the API reads it without a pointer to chase.
    uint8_t* ownQuietSpace = nullptr;
    uint8_t** quietSpace = &ownQuietSpace;
    bool Quiet() const { return *quietSpace != nullptr; }
    void SetQuiet(bool quiet) { *quietSpace = quiet ? space : nullptr; }
    // A000:0000 to A000:FFFF through the VBE windows, when the window lies whole inside
    // video memory; else null and the PC decides. Writes mark their 4 KiB page of video
    // memory as written, for a frontend that presents only what changed.
    const uint8_t* windowRead = nullptr;
    uint8_t* windowWrite = nullptr;
    uint32_t windowWriteBase = 0;       // byte of video memory at A000:0000 for writes
    uint8_t* writtenPages = nullptr;    // one byte per 4 KiB page of video memory
};

constexpr uint32_t DirectRamEnd = 0xA0000, DirectWindowStart = 0xA0000, DirectWindowEnd = 0xB0000;
constexpr uint32_t DirectRomStart = 0xC0000, DirectSpaceEnd = 0x100000;
constexpr uint32_t WrittenPageShift = 12;

// The installed PC's; with none installed, one that is never quiet.
extern DirectMemory* InstalledDirect;
// The installed PC's quiet space.
extern uint8_t* InstalledQuietSpace;

namespace direct_memory {

// Where n bytes at linear (of a segment whose offset does not wrap within them) can be
// read straight, or null; space is the installed PC's quiet space, not null.
inline const uint8_t* Readable(uint8_t* space, uint32_t linear, uint32_t n)
{
    if (linear + n <= DirectRamEnd || (linear >= DirectRomStart && linear + n <= DirectSpaceEnd)) return space + linear;
    const DirectMemory& d = *InstalledDirect;
    if (d.windowRead && linear >= DirectWindowStart && linear + n <= DirectWindowEnd)
        return d.windowRead + (linear - DirectWindowStart);
    return nullptr;
}

inline uint8_t* Writable(uint8_t* space, uint32_t linear, uint32_t n)
{
    if (linear + n <= DirectRamEnd) return space + linear;
    const DirectMemory& d = *InstalledDirect;
    if (d.windowWrite && linear >= DirectWindowStart && linear + n <= DirectWindowEnd) {
        const uint32_t at = linear - DirectWindowStart;
        d.writtenPages[(d.windowWriteBase + at) >> WrittenPageShift] = 1;
        d.writtenPages[(d.windowWriteBase + at + n - 1) >> WrittenPageShift] = 1;
        return d.windowWrite + at;
    }
    return nullptr;
}

}  // namespace direct_memory

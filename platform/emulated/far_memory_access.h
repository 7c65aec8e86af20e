// platform/emulated/far_memory_access.h: PeekB ... PokeD on the emulated PC. Each takes a
// pending interrupt first, as any call into the PC does; most go straight to memory
// (platform/direct_memory.h), the rest through the PC. platform/far_ptr.h includes it
// through the emulated builds' include path.
#pragma once
#include <cstdint>
#include <cstring>

#include "platform/direct_memory.h"
#include "platform/far_ptr.h"

// The calls into the PC behind them.
uint32_t ReadMemoryThroughPc(FarPtr p, uint32_t bytes);
void WriteMemoryThroughPc(FarPtr p, uint32_t value, uint32_t bytes);

namespace direct_memory {

// A multi-byte access whose offset wraps within it takes each byte where the wrap puts
// it, which only the PC does.
template <typename T>
inline T Read(FarPtr p)
{
    uint8_t* space = InstalledQuietSpace;
    if (space && p.off <= 0x10000 - sizeof(T))
        if (const uint8_t* at = Readable(space, p.Linear(), sizeof(T))) {
            T v;
            std::memcpy(&v, at, sizeof v);  // the host is little-endian, as the PC is
            return v;
        }
    return static_cast<T>(ReadMemoryThroughPc(p, sizeof(T)));
}

template <typename T>
inline void Write(FarPtr p, T value)
{
    uint8_t* space = InstalledQuietSpace;
    if (space && p.off <= 0x10000 - sizeof(T))
        if (uint8_t* at = Writable(space, p.Linear(), sizeof(T))) {
            std::memcpy(at, &value, sizeof value);
            return;
        }
    WriteMemoryThroughPc(p, value, sizeof(T));
}

}  // namespace direct_memory

inline uint8_t PeekB(FarPtr p) { return direct_memory::Read<uint8_t>(p); }
inline uint16_t PeekW(FarPtr p) { return direct_memory::Read<uint16_t>(p); }
inline uint32_t PeekD(FarPtr p) { return direct_memory::Read<uint32_t>(p); }
inline void PokeB(FarPtr p, uint8_t value) { direct_memory::Write(p, value); }
inline void PokeW(FarPtr p, uint16_t value) { direct_memory::Write(p, value); }
inline void PokeD(FarPtr p, uint32_t value) { direct_memory::Write(p, value); }

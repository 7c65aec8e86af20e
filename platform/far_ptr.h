// platform/far_ptr.h: real-mode memory as the program reaches it, segment:offset.
// Offsets are 16-bit and wrap inside their 64 KiB segment; linear addresses are 20-bit.
#pragma once
#include <cstdint>

struct FarPtr {
    uint16_t seg = 0;
    uint16_t off = 0;

    constexpr uint32_t Linear() const { return ((uint32_t(seg) << 4) + off) & 0xFFFFF; }
    constexpr bool IsNil() const { return seg == 0 && off == 0; }
    // Offset arithmetic wraps within the segment, as 16-bit address registers do.
    constexpr FarPtr operator+(uint32_t n) const { return {seg, uint16_t(off + n)}; }
    friend constexpr bool operator==(FarPtr a, FarPtr b) { return a.seg == b.seg && a.off == b.off; }
};

// Multi-byte accesses are little-endian and take each byte at its own wrapped offset.
// How they reach memory is the PC's own: each build's include view supplies
// far_memory_access.h, which defines them inline (the emulated PC: straight to its memory
// while no interrupt is pending, else through the PC; a real PC: a segment register load
// and a move).
inline uint8_t PeekB(FarPtr p);
inline uint16_t PeekW(FarPtr p);
inline uint32_t PeekD(FarPtr p);
inline void PokeB(FarPtr p, uint8_t value);
inline void PokeW(FarPtr p, uint16_t value);
inline void PokeD(FarPtr p, uint32_t value);

#include "far_memory_access.h"

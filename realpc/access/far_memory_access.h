// realpc/access/far_memory_access.h: PeekB ... PokeD on a real PC in real mode: the segment
// goes into FS and the access is one move through it. platform/far_ptr.h includes this
// through the DOS build's include path.
//
// Every access is a compiler barrier ("memory"), as a call into the emulated PC is: the
// keyboard interrupt changes the program's variables behind the compiler's back, and far
// memory may be the same bytes as near memory under another segment.
#pragma once
#include <cstdint>

#include "platform/far_ptr.h"

namespace realpc {

// A multi-byte access whose offset would run past FFFFh takes each byte where the 16-bit
// wrap puts it: a 386 would stop with a general protection fault instead.
template <typename T>
inline T ReadFar(FarPtr p)
{
    if (p.off > 0x10000 - sizeof(T)) {
        T v = 0;
        for (unsigned i = 0; i < sizeof(T); ++i) v = T(v | T(ReadFar<uint8_t>(p + i)) << (8 * i));
        return v;
    }
    T v;
    if constexpr (sizeof(T) == 1)
        asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%k2), %0" : "=q"(v) : "r"(p.seg), "r"(uint32_t(p.off)) : "memory");
    else
        asm volatile("movw %w1, %%fs\n\tmov %%fs:(%k2), %0" : "=r"(v) : "r"(p.seg), "r"(uint32_t(p.off)) : "memory");
    return v;
}

template <typename T>
inline void WriteFar(FarPtr p, T value)
{
    if (p.off > 0x10000 - sizeof(T)) {
        for (unsigned i = 0; i < sizeof(T); ++i) WriteFar<uint8_t>(p + i, uint8_t(value >> (8 * i)));
        return;
    }
    if constexpr (sizeof(T) == 1)
        asm volatile("movw %w0, %%fs\n\tmovb %2, %%fs:(%k1)" : : "r"(p.seg), "r"(uint32_t(p.off)), "q"(value) : "memory");
    else
        asm volatile("movw %w0, %%fs\n\tmov %2, %%fs:(%k1)" : : "r"(p.seg), "r"(uint32_t(p.off)), "r"(value) : "memory");
}

}  // namespace realpc

inline uint8_t PeekB(FarPtr p) { return realpc::ReadFar<uint8_t>(p); }
inline uint16_t PeekW(FarPtr p) { return realpc::ReadFar<uint16_t>(p); }
inline uint32_t PeekD(FarPtr p) { return realpc::ReadFar<uint32_t>(p); }
inline void PokeB(FarPtr p, uint8_t value) { realpc::WriteFar(p, value); }
inline void PokeW(FarPtr p, uint16_t value) { realpc::WriteFar(p, value); }
inline void PokeD(FarPtr p, uint32_t value) { realpc::WriteFar(p, value); }

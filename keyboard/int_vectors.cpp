// keyboard/int_vectors.cpp: the interrupt vector table as the driver reads and sets it.
#include "keyboard/int_vectors.h"

#include "platform/interrupts.h"

constexpr uint16_t VectorTableSegment = 0x0000;
constexpr uint8_t DosService = 0x21;
constexpr uint8_t DosSetVector = 0x25;

void GetVector(uint8_t n, FarPtr& p)
{
    const auto entry = static_cast<uint16_t>(n * 4);
    p.off = PeekW({VectorTableSegment, entry});
    p.seg = PeekW({VectorTableSegment, static_cast<uint16_t>(entry + 2)});
}

void SetVector(uint8_t n, FarPtr p)
{
    Regs r;
    r.AX = MakeWord(DosSetVector, n);
    r.DS = p.seg;
    r.DX = p.off;
    Intr(DosService, r);
}

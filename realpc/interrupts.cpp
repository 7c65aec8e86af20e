// realpc/interrupts.cpp: INT n and far calls with a register set, and the addresses of the
// program's interrupt routines.
#include "platform/interrupts.h"

#include "platform/dos_calls.h"
#include "platform/end_of_run.h"
#include "realpc/interrupt_entry.h"
#include "realpc/realpc.h"

extern "C" void RealRegisterCall(Regs* r, uint32_t target, uint32_t asInterrupt);

namespace {

// What each vector held before the program pointed it at a stub; found = false when the
// vector names no stub of the program.
struct SavedVector {
    bool found;
    FarPtr before;
};
SavedVector Saved[256];

uint32_t Packed(FarPtr p) { return uint32_t(p.seg) << 16 | p.off; }

FarPtr VectorEntry(uint8_t n)
{
    const auto at = static_cast<uint16_t>(n * 4);
    return {PeekW({0, static_cast<uint16_t>(at + 2)}), PeekW({0, at})};
}

uint16_t StubOffset(int slot)
{
    void (*const stubs[RoutineSlotCount])() = {RoutineStub0, RoutineStub1, RoutineStub2, RoutineStub3};
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(stubs[slot]));
}

bool IsStub(FarPtr p)
{
    if (p.seg != CodeSegment()) return false;
    for (int slot = 0; slot < RoutineSlotCount; ++slot)
        if (p.off == StubOffset(slot)) return true;
    return false;
}

// DOS's set vector, seen on its way: the first time a vector is pointed at a stub, what it
// held is kept, so that an end of the program by any path can put it back.
void NoteSetVector(const Regs& r)
{
    const uint8_t n = Lo(r.AX);
    const FarPtr target{r.DS, r.DX};
    if (IsStub(target)) {
        if (!Saved[n].found) Saved[n] = {true, VectorEntry(n)};
    } else {
        Saved[n].found = false;
    }
}

}  // namespace

uint16_t CodeSegment()
{
    uint16_t cs;
    asm("movw %%cs, %0" : "=r"(cs));
    return cs;
}

// Puts back every vector that still names one of the program's interrupt stubs, as it was
// before the program set it: after the end of the program DOS reuses its memory.
static void GiveBackVectors()
{
    for (int n = 0; n < 256; ++n) {
        if (!Saved[n].found) continue;
        Saved[n].found = false;
        if (!IsStub(VectorEntry(uint8_t(n)))) continue;
        Regs r;
        r.AX = MakeWord(DosSetVector, uint8_t(n));
        r.DS = Saved[n].before.seg;
        r.DX = Saved[n].before.off;
        Intr(DosInterrupt, r);
    }
}

void Intr(uint8_t vector, Regs& r)
{
    const FarPtr entry = VectorEntry(vector);
    if (entry.IsNil()) PlatformFault("INT through a vector that names no routine (0000:0000)");
    if (vector == DosInterrupt && Hi(r.AX) == DosSetVector) NoteSetVector(r);
    if (vector == DosInterrupt && Hi(r.AX) == DosExit) GiveBackVectors();
    RealRegisterCall(&r, Packed(entry), 1);
}

void FarCall(FarPtr target, Regs& r)
{
    if (target.IsNil()) PlatformFault("far call to 0000:0000, which names no routine");
    RealRegisterCall(&r, Packed(target), 0);
}

FarPtr RoutineAddress(InterruptRoutine routine)
{
    int slot = 0;
    while (slot < RoutineSlotCount && RoutineSlots[slot] != routine && RoutineSlots[slot] != nullptr) ++slot;
    if (slot == RoutineSlotCount) PlatformFault("more interrupt routines than entry stubs");
    RoutineSlots[slot] = routine;
    return {CodeSegment(), StubOffset(slot)};
}

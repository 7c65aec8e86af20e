// realpc/cpu.cpp: ports and the interrupt flag, as the instructions.
#include "platform/end_of_run.h"
#include "platform/ports.h"
#include "realpc/interrupt_entry.h"

namespace {

constexpr uint32_t InterruptFlag = 0x0200;

// The routine entries counted when the program last set the flag.
uint16_t EntriesAtSti;

uint32_t Flags()
{
    uint32_t flags;
    asm volatile("pushfl\n\tpopl %0" : "=r"(flags));
    return flags;
}

}  // namespace

uint8_t inb(uint16_t port)
{
    uint8_t value;
    asm volatile("inb %w1, %b0" : "=a"(value) : "Nd"(port) : "memory");
    return value;
}

void outb(uint16_t port, uint8_t value) { asm volatile("outb %b0, %w1" : : "a"(value), "Nd"(port) : "memory"); }

void outw(uint16_t port, uint16_t value) { asm volatile("outw %w0, %w1" : : "a"(value), "Nd"(port) : "memory"); }

// REP OUTSB with 16-bit addressing: SI wraps inside the segment, as the API promises.
void outsb(uint16_t port, FarPtr source, uint16_t count)
{
    uint32_t si = source.off, cx = count;
    asm volatile("pushw %%ds\n\tmovw %w[seg], %%ds\n\trep outsb (%%si), %%dx\n\tpopw %%ds"
                 : "+S"(si), "+c"(cx)
                 : "d"(port), [seg] "r"(source.seg)
                 : "memory");
}

void cli() { asm volatile("cli" : : : "memory"); }

void sti()
{
    EntriesAtSti = RoutineEntries;
    asm volatile("sti" : : : "memory");
}

// The program's sti(); hlt() are two calls here, not two adjacent instructions, so a key
// interrupt can come between them; hlt would then sleep until the interrupt after it. A
// routine entered since the flag was set counts as the interrupt hlt waits for; else STI
// and HLT go out together, and STI's one-instruction shadow lets nothing in before HLT.
void hlt()
{
    if ((Flags() & InterruptFlag) == 0) PlatformFault("hlt with interrupts disabled would never wake");
    asm volatile("cli" : : : "memory");
    if (RoutineEntries == EntriesAtSti) asm volatile("sti\n\thlt" : : : "memory");
    else asm volatile("sti" : : : "memory");
    EntriesAtSti = RoutineEntries;
}

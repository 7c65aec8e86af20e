// platform/api.cpp: the program's view of the PC, routed to the PC installed behind it.
// Memory accesses that can go straight to memory never come here (far_ptr.h).
#include "platform/far_ptr.h"
#include "platform/hardware.h"
#include "platform/interrupts.h"
#include "platform/ports.h"

uint8_t inb(uint16_t port) { return InstalledHardware().In(port); }
void outb(uint16_t port, uint8_t value) { InstalledHardware().Out(port, value); }
void outw(uint16_t port, uint16_t value) { InstalledHardware().OutWord(port, value); }
void outsb(uint16_t port, FarPtr source, uint16_t count) { InstalledHardware().OutString(port, source, count); }
void cli() { InstalledHardware().Cli(); }
void sti() { InstalledHardware().Sti(); }
void hlt() { InstalledHardware().Hlt(); }

uint32_t ReadMemoryThroughPc(FarPtr p, uint32_t bytes) { return InstalledHardware().ReadMemory(p, int(bytes)); }
void WriteMemoryThroughPc(FarPtr p, uint32_t value, uint32_t bytes) { InstalledHardware().WriteMemory(p, value, int(bytes)); }

void Intr(uint8_t vector, Regs& r) { InstalledHardware().Interrupt(vector, r); }
void FarCall(FarPtr target, Regs& r) { InstalledHardware().CallFar(target, r); }
FarPtr RoutineAddress(InterruptRoutine routine) { return InstalledHardware().AddressOf(routine); }

// platform/api.cpp: the program's view of the PC, routed to the PC installed behind it.
#include "platform/far_ptr.h"
#include "platform/hardware.h"
#include "platform/interrupts.h"
#include "platform/ports.h"

uint8_t inb(uint16_t port) { return InstalledHardware().In(port); }
void outb(uint16_t port, uint8_t value) { InstalledHardware().Out(port, value); }
void outw(uint16_t port, uint16_t value) { InstalledHardware().OutWord(port, value); }
void cli() { InstalledHardware().Cli(); }
void sti() { InstalledHardware().Sti(); }
void hlt() { InstalledHardware().Hlt(); }

uint8_t PeekB(FarPtr p) { return static_cast<uint8_t>(InstalledHardware().ReadMemory(p, 1)); }
uint16_t PeekW(FarPtr p) { return static_cast<uint16_t>(InstalledHardware().ReadMemory(p, 2)); }
uint32_t PeekD(FarPtr p) { return InstalledHardware().ReadMemory(p, 4); }
void PokeB(FarPtr p, uint8_t value) { InstalledHardware().WriteMemory(p, value, 1); }
void PokeW(FarPtr p, uint16_t value) { InstalledHardware().WriteMemory(p, value, 2); }
void PokeD(FarPtr p, uint32_t value) { InstalledHardware().WriteMemory(p, value, 4); }

void Intr(uint8_t vector, Regs& r) { InstalledHardware().Interrupt(vector, r); }
void FarCall(FarPtr target, Regs& r) { InstalledHardware().CallFar(target, r); }
FarPtr RoutineAddress(InterruptRoutine routine) { return InstalledHardware().AddressOf(routine); }

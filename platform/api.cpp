// platform/api.cpp: the program's view of the PC, routed to the current machine.
#include "platform/far_ptr.h"
#include "platform/interrupts.h"
#include "platform/machine.h"
#include "platform/ports.h"

uint8_t inb(uint16_t port) { return Machine::Current().In(port); }
void outb(uint16_t port, uint8_t value) { Machine::Current().Out(port, value); }
void outw(uint16_t port, uint16_t value) { Machine::Current().OutWord(port, value); }
void cli() { Machine::Current().Cli(); }
void sti() { Machine::Current().Sti(); }
void hlt() { Machine::Current().Hlt(); }

uint8_t PeekB(FarPtr p) { return static_cast<uint8_t>(Machine::Current().ReadMemory(p, 1)); }
uint16_t PeekW(FarPtr p) { return static_cast<uint16_t>(Machine::Current().ReadMemory(p, 2)); }
uint32_t PeekD(FarPtr p) { return Machine::Current().ReadMemory(p, 4); }
void PokeB(FarPtr p, uint8_t value) { Machine::Current().WriteMemory(p, value, 1); }
void PokeW(FarPtr p, uint16_t value) { Machine::Current().WriteMemory(p, value, 2); }
void PokeD(FarPtr p, uint32_t value) { Machine::Current().WriteMemory(p, value, 4); }

void Intr(uint8_t vector, Regs& r) { Machine::Current().Interrupt(vector, r); }
void FarCall(FarPtr target, Regs& r) { Machine::Current().CallFar(target, r); }
FarPtr RoutineAddress(InterruptRoutine routine) { return Machine::Current().AddressOf(routine); }

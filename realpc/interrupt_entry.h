// realpc/interrupt_entry.h: the entry stubs through which the PC calls the program's
// interrupt routines (realpc/interrupt_entry.S), and what they share with the C++ side.
#pragma once
#include <cstdint>

#include "platform/interrupts.h"

constexpr int RoutineSlotCount = 4;

extern "C" {
// The routine each stub calls; a null slot is free.
extern InterruptRoutine RoutineSlots[RoutineSlotCount];
// Counts every entry of a stub, wrapping; hlt reads it.
extern volatile uint16_t RoutineEntries;
// Stub k calls RoutineSlots[k]; their offsets in the code segment.
void RoutineStub0();
void RoutineStub1();
void RoutineStub2();
void RoutineStub3();
}

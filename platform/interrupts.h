// platform/interrupts.h: software interrupts and far calls with a register set, and the
// code addresses that let a routine of the program sit in the interrupt vector table.
#pragma once
#include <cstdint>

#include "platform/far_ptr.h"

struct Regs {
    uint16_t AX = 0, BX = 0, CX = 0, DX = 0, SI = 0, DI = 0, BP = 0, DS = 0, ES = 0;
    uint16_t flags = 0;
};

constexpr uint16_t CarryFlag = 0x0001;

constexpr uint8_t Lo(uint16_t w) { return static_cast<uint8_t>(w & 0xFF); }
constexpr uint8_t Hi(uint16_t w) { return static_cast<uint8_t>(w >> 8); }
constexpr uint16_t MakeWord(uint8_t hi, uint8_t lo) { return static_cast<uint16_t>(hi << 8 | lo); }

// INT n: goes through the entry that the vector table holds right now.
void Intr(uint8_t vector, Regs& r);
// CALL FAR to target (the VBE window function, for one).
void FarCall(FarPtr target, Regs& r);

// A routine of the program that the hardware calls through the vector table. Its address
// is handed out by the platform, the same on every run of the same program.
using InterruptRoutine = void (*)();
FarPtr RoutineAddress(InterruptRoutine routine);

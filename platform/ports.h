// platform/ports.h: the CPU's port and interrupt-flag instructions, as the program uses them.
// An interrupt the controller holds is taken at the entry of any platform call while the
// flag is set, never on the way out of sti.
#pragma once
#include <cstdint>

#include "platform/far_ptr.h"

uint8_t inb(uint16_t port);
void outb(uint16_t port, uint8_t value);
// Low byte to port, high byte to port + 1: the index/data pairs (3D4h/3D5h) expect that.
void outw(uint16_t port, uint16_t value);
// REP OUTSB: count bytes from source, in order, each to port. Like the instruction, it can
// be interrupted between any two bytes. The offset wraps inside the segment.
void outsb(uint16_t port, FarPtr source, uint16_t count);

void cli();
void sti();
// Sleeps until an interrupt has been taken. With the flag clear it would sleep forever,
// so the machine reports that as a fault.
void hlt();

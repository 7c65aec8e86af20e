// keyboard/azerty.h: the character that a French AZERTY keyboard gives for a key press,
// in code page 850, with the dead keys for circumflex, diaeresis and tilde.
#pragma once
#include <cstdint>

// For a key that has just gone down: its character, or 0 for a key that gives none.
// Reads UpperCase, AltDown, NumLockOn and DeadKey; a character consumes a pending dead
// key, a key without one leaves it pending.
uint8_t TranslateScan(uint8_t scanIndex);

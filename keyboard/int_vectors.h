// keyboard/int_vectors.h: reading and setting an entry of the interrupt vector table.
#pragma once
#include <cstdint>

#include "platform/far_ptr.h"

// Reads the entry straight from the table at 0000:(4 * n): offset word, then segment word.
void GetVector(uint8_t n, FarPtr& p);
// Sets the entry through DOS, so that DOS knows about the change.
void SetVector(uint8_t n, FarPtr p);

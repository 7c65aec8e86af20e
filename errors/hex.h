// errors/hex.h: bytes and words as short upper-case hexadecimal texts for the reports:
// no leading zeros, an "h" behind, and a "0" in front of a leading letter (0A0h, 0FFFFh).
#pragma once
#include <cstdint>

#include "text/counted_string.h"

CountedString HexByte(uint8_t value);   // 2 to 4 characters
CountedString HexWord(uint16_t value);  // 2 to 6 characters

// gfx13/palette.h: loading a run of VGA colour registers from a table in memory.
#pragma once
#include <cstdint>

#include "platform/far_ptr.h"

// Loads count registers from first on, three bytes a register (red, green, blue, each
// 0 to 63, used as they stand). The table is read in real-mode memory; first + count past
// 256 is not checked, the DAC just goes on.
void SetPaletteRange(FarPtr table, uint8_t first, uint16_t count);

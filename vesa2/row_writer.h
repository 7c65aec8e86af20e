// vesa2/row_writer.h: one run of pixels into video memory through the VBE write window,
// at any of the depths 8, 15, 16, 24 and 32 bits, for the mode that InitVesa2 prepared.
// The caller's pixels are never written; conversions go through StagingBuffer.
#pragma once
#include <cstdint>

#include "platform/far_ptr.h"
#include "platform/program_data.h"

// One converted row: 3200 pixels of 2 bytes or 1600 of 4. Longer runs are converted and
// written a bufferful at a time.
extern DataBlock StagingBuffer;

// x, y in pixels and scan lines; a scan line is XResolution pixels and addresses are
// linear, so a run longer than the rest of its line carries on into the next one.
// pixels: palette indices at 8 bits, blue-green-red triples at 15, 16 and 32 bits, the
// screen's own three bytes at 24 bits. Other depths write nothing.
void EcritBlocVesa(uint16_t x, uint16_t y, uint16_t count, FarPtr pixels);

// The same run with bytes already in the screen's format (1, 2, 2, 3 or 4 per pixel).
// A run stops at the end of the caller's segment (a far pointer reaches no further)
// and at the end of the 16 MiB that byte-sized bank numbers can reach.
void WriteRow8(uint16_t x, uint16_t y, uint16_t count, FarPtr bytes);
void WriteRow15(uint16_t x, uint16_t y, uint16_t count, FarPtr bytes);
void WriteRow16(uint16_t x, uint16_t y, uint16_t count, FarPtr bytes);
void WriteRow24(uint16_t x, uint16_t y, uint16_t count, FarPtr bytes);
void WriteRow32(uint16_t x, uint16_t y, uint16_t count, FarPtr bytes);

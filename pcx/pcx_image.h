// pcx/pcx_image.h: showing a run-length coded PCX picture of 8 bits per pixel (with its
// 256-colour palette) or 24 bits per pixel (three planes) through the VBE row writer.
#pragma once
#include <cstdint>

#include "platform/program_data.h"
#include "text/counted_string.h"

// The 128 header bytes of the picture being shown.
extern DataBlock PcxHeader;
// One decoded line: palette indices, or blue-green-red triples for a 24-bit picture; at
// the end of an 8-bit picture, its palette as the DAC takes it. A run may go on up to 62
// values past a line's width; they land behind the line, unseen. A line wider than the
// buffer holds (29184 indices, 9728 triples) is shown cut to that width.
extern DataBlock PcxLineBuffer;
constexpr uint16_t PcxLineBufferBytes = 29184;

// Shows the picture with its top-left pixel at (x, y); a negative x or y centres it on
// that axis in the current VBE mode. Rows that would start below the screen are left out. The name gets ".pcx" when its last part has no dot.
// Every failure ends the program: a report for an open that fails, a header we cannot
// show or too little memory, the file layer's run-time error for a failing read or seek.
void ShowPcxImage(int16_t x, int16_t y, CountedString name);

void ClearPcxState();  // zeroes the room's module-level variables

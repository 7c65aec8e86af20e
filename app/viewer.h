// app/viewer.h: the live screen over the keyboard picture: key colours in the palette, the
// lock lines, the last character typed and the overrun message.
#pragma once
#include <cstdint>

#include "platform/program_data.h"

// 256 palette triples, indexed like the palette; entries 1 to 222 are recomputed and
// uploaded on every pass. In the data segment because the DAC upload reads it there.
extern DataBlock KeyColours;

void DrawLabels();             // once, over the picture, before the driver goes in
void RunViewer();              // returns when Escape is held at the end of a pass
void ShowLastChar(uint8_t c);  // code and glyph of c on the character line
void ShutDown();               // text mode back, then the BIOS keyboard routine

void ClearAppState();

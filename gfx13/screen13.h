// gfx13/screen13.h: the two video modes the program uses, the vertical retrace wait and
// the mode-13h frame buffer.
#pragma once

#include "platform/far_ptr.h"

// A000:0000 once InitScreen13 has run: 320 x 200 pixels, one palette index each, row by
// row. Offsets are 16-bit and wrap inside the 64 KiB window; 64000 on are not shown.
extern FarPtr Screen13;

void InitScreen13();     // start-up step, right after InitFont8x8
void ClearGfx13State();  // Screen13, Font8x8 and the text routines' counters back to 0

void SetTextMode();      // BIOS mode 3, screen cleared
void SetGraphicsMode();  // BIOS mode 13h, frame buffer cleared
// Returns as the next vertical retrace begins; one already running is let pass first.
void WaitRetrace();

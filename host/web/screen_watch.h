// host/web/screen_watch.h: whether the display still shows what was last presented, asked
// of the machine in place. The window copies the shown memory out at every frame start and
// compares the copies, which costs nothing worth saving natively; compiled to WebAssembly,
// the copy and the C library's byte-by-byte compare were a third of the page's idle work.
#pragma once
#include "host/screen_state.h"

class Machine;

// The same test as comparing CaptureScreen(machine) with shown: mode, pixel mask, DAC and
// the memory of the mode being shown.
bool ShowsTheSame(const ScreenState& shown, const Machine& machine);

// realpc/program_entry.h: the program a DOS executable runs. Each executable defines the
// two in a file of its own; the start-up calls them directly, in this order, once the
// loader's work is done.
#pragma once

// Each room's module-level variables back to zero (they are zero already after the start
// of a DOS program; the step is run all the same, as on the emulated PC).
void DosProgramClear();
// The program; coming back from it ends the program with exit code 0.
void DosProgramBody();

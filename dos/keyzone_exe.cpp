// dos/keyzone_exe.cpp: KEYZONE.EXE runs Keyzone, as the emulated PC's loader does.
#include "app/program.h"
#include "realpc/program_entry.h"

void DosProgramClear() { ClearKeyzoneState(); }
void DosProgramBody() { KeyzoneMain(); }

// platform/runtime_state.h: the run-time library's own state (file mode, I/O result, the
// heap), set up again for every program a machine starts.
#pragma once

class Machine;

void StartRuntime(Machine& machine);

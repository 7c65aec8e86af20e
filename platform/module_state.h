// platform/module_state.h: a program starts with its module-level variables zeroed, as a
// DOS loader leaves them. Each room registers the step that clears its own variables; the
// machine runs all of them before the program's start-up steps.
#pragma once

struct ModuleStateReset {
    explicit ModuleStateReset(void (*clear)());
};

// Runs every registered step. Machines call it when a program starts; tests that drive a
// room without a whole program call it too.
void ClearAllModuleState();

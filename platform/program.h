// platform/program.h: a program as the loader is handed it: the step that clears its
// module-level variables, and its body. The machine runs the first before the second on
// every start, so that each run finds its variables as a DOS loader leaves them.
#pragma once
#include <functional>

struct Program {
    std::function<void()> clear;  // may be empty: a program with no module state
    std::function<void()> body;
};

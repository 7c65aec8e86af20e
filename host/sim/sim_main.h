// host/sim/sim_main.h: keyzone-sim as a function, so that tests can build the same runner
// around a program of their own.
#pragma once
#include <functional>
#include <memory>

#include "pc/host.h"
#include "pc/machine.h"
#include "platform/program.h"

// How the runner builds its machine: a plain Machine, unless a test brings one of its own
// that watches the run from inside.
using MachineMaker = std::function<std::unique_ptr<Machine>(const MachineProfile&, Host&)>;

// Runs program on the emulated PC under the options in argv; returns the exit status.
int SimMain(int argc, char** argv, const Program& program, const MachineMaker& makeMachine = {});

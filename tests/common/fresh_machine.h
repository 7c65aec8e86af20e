// tests/common/fresh_machine.h: the machine a room's fixture builds for each test, started
// as the program starts, so that no test sees what the last one left behind.
#pragma once
#include <functional>
#include <optional>
#include <utility>

#include "pc/test_machine.h"

// Replaces machine with a fresh one of the given hardware and starts the program on it:
// clear (the rooms' clearing steps) where the loader runs it, then startUp (their start-up
// steps, in the program's order). The old machine goes before the new one is made.
inline void BootMachine(std::optional<TestMachine>& machine, MachineProfile profile,
                        const std::function<void()>& clear, const std::function<void()>& startUp)
{
    machine.emplace(std::move(profile));
    machine->StartProgram(clear);
    startUp();
}

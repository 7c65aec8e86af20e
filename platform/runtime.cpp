// platform/runtime.cpp: placeholder until the run-time library lands.
#include "platform/runtime.h"
#include "platform/runtime_state.h"

uint8_t FileMode = 2;
void StartRuntime(Machine&) { FileMode = 2; }

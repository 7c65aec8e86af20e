// platform/program_data_layout.h: where the data segment lies, for the machine's loader.
#pragma once
#include <cstdint>

class MemoryBus;

constexpr uint16_t ProgramDataSegment = 0x2000;
constexpr uint16_t HeapSegment = 0x3000;  // the data segment must end below it

void ZeroProgramData(MemoryBus& bus);

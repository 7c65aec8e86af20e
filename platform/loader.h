// platform/loader.h: what the loader of the PC does for the program on this side of the
// door: where the program's data segment lies, so that it can be zeroed, and the start of
// the run-time library with the memory that is left for the heap, as DOS hands a program
// everything above its own image.
#pragma once
#include <cstdint>

constexpr uint16_t ProgramCodeSegment = 0x1000;
constexpr uint16_t ProgramDataSegment = 0x2000;
constexpr uint16_t HeapSegment = 0x3000;  // the data segment ends below it
// The heap runs from HeapSegment:0000 to 9FFF:000F, below the video window.
constexpr uint32_t MaxHeapBytes = 0xA0000 - uint32_t(HeapSegment) * 16;

struct DataSegmentExtent {
    uint32_t linear;  // of its first byte
    uint32_t bytes;   // up to the end of the last record laid out
};
// Lays the records out if that has not been done yet.
DataSegmentExtent ProgramDataExtent();

// File mode and I/O result as at start, and a heap of heapBytes free bytes (at most
// MaxHeapBytes) from HeapSegment:0000.
void StartRunTimeLibrary(uint32_t heapBytes);

// platform/loader.h: what the loader of the PC does for the program on this side of the
// door: where the program's data records lie, so that they can be zeroed, and the start of
// the run-time library with the memory that is left for the heap, as DOS hands a program
// everything above its own image. Each PC's loader chooses the places; the library takes
// them from it.
#pragma once
#include <cstdint>

// The emulated PC's memory map: the code addresses it hands out, the records' paragraphs
// and the heap's, up to the video window.
constexpr uint16_t ProgramCodeSegment = 0x1000;
constexpr uint16_t ProgramDataSegment = 0x2000;
constexpr uint16_t HeapSegment = 0x3000;  // the data records end below it
constexpr uint32_t MaxHeapBytes = 0xA0000 - uint32_t(HeapSegment) * 16;

// Where the data records may go: paragraphs from first up to (not including) end. Taken
// when the records are laid out, at the first address asked for or at ProgramDataExtent;
// a layout done already stays as it is, since addresses handed out must not move.
void SetProgramDataArea(uint16_t firstSegment, uint16_t endSegment);

struct DataSegmentExtent {
    uint32_t linear;  // of its first byte
    uint32_t bytes;   // up to the end of the last record laid out
};
// Lays the records out if that has not been done yet.
DataSegmentExtent ProgramDataExtent();

class DataBlock;
// The records declared so far, in the order of their layout once it is done.
int DataRecordCount();
const DataBlock& DataRecord(int index);

// File mode and I/O result as at start, and a heap of heapBytes free bytes from
// heapSegment:0000 (cut where it would reach the video window at A000h).
void StartRunTimeLibrary(uint16_t heapSegment, uint32_t heapBytes);

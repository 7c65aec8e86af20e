// platform/heap.cpp: the run-time library's heap, from the segment the loader gives it up.
// Blocks cost nothing beyond their own bytes and start on a paragraph so that their far
// pointer has offset 0; the few bytes that this alignment leaves between two blocks stay
// free and are counted. The books are two fixed tables, as a DOS program's library keeps
// them: at most MaxGivenBlocks blocks out at once (one more is a heap overflow). The free
// pieces are the gaps between blocks, merged as blocks come back, so there is never more
// than one more of them than of blocks and their table cannot fill.
#include <algorithm>

#include "platform/runtime.h"
#include "platform/runtime_state.h"

namespace {

struct Piece {
    uint32_t start, size;  // linear address and bytes
};

constexpr uint32_t VideoWindow = 0xA0000;  // the heap stays below it
constexpr int MaxGivenBlocks = 16;
constexpr int MaxFreePieces = MaxGivenBlocks + 1;

Piece FreePieces[MaxFreePieces];  // in address order, never touching one another
int FreeCount = 0;
Piece GivenBlocks[MaxGivenBlocks];
int GivenCount = 0;

uint32_t AlignUp(uint32_t linear) { return (linear + 15) & ~uint32_t(15); }

void RemoveFree(int at)
{
    std::copy(FreePieces + at + 1, FreePieces + FreeCount, FreePieces + at);
    --FreeCount;
}

void InsertFree(int at, Piece p)
{
    std::copy_backward(FreePieces + at, FreePieces + FreeCount, FreePieces + FreeCount + 1);
    FreePieces[at] = p;
    ++FreeCount;
}

}  // namespace

void StartHeap(uint16_t segment, uint32_t freeBytes)
{
    const uint32_t start = uint32_t(segment) * 16;
    FreeCount = GivenCount = 0;
    if (start < VideoWindow) freeBytes = std::min(freeBytes, VideoWindow - start);
    else freeBytes = 0;
    if (freeBytes > 0) FreePieces[FreeCount++] = {start, freeBytes};
}

uint32_t MemAvail()
{
    uint32_t total = 0;
    for (int i = 0; i < FreeCount; ++i) total += FreePieces[i].size;
    return total;
}

// GetMem(0) gives nil and holds nothing, so FreeMem(nil, 0) is the one release of it.
FarPtr GetMem(uint16_t size)
{
    if (size == 0) return {};
    if (GivenCount == MaxGivenBlocks) RunTimeError(HeapOverflow);
    for (int i = 0; i < FreeCount; ++i) {
        const Piece p = FreePieces[i];
        const uint32_t start = AlignUp(p.start), end = p.start + p.size;
        if (start > end || end - start < size) continue;
        RemoveFree(i);
        if (end > start + size) InsertFree(i, {start + size, end - start - size});
        if (start > p.start) InsertFree(i, {p.start, start - p.start});
        GivenBlocks[GivenCount++] = {start, size};
        return {uint16_t(start >> 4), 0};
    }
    RunTimeError(HeapOverflow);
}

// Only a block as GetMem gave it, with the size it was asked for, can come back: anything
// else would hand out the same bytes twice later on.
void FreeMem(FarPtr block, uint16_t size)
{
    if (size == 0 && block.IsNil()) return;
    int given = 0;
    while (given < GivenCount && !(block.off == 0 && GivenBlocks[given].start == block.Linear() &&
                                   GivenBlocks[given].size == size))
        ++given;
    if (given == GivenCount) RunTimeError(InvalidPointer);
    Piece freed = GivenBlocks[given];
    std::copy(GivenBlocks + given + 1, GivenBlocks + GivenCount, GivenBlocks + given);
    --GivenCount;
    int next = 0;
    while (next < FreeCount && FreePieces[next].start <= freed.start) ++next;
    if (next < FreeCount && freed.start + freed.size == FreePieces[next].start) {
        freed.size += FreePieces[next].size;
        RemoveFree(next);
    }
    if (next > 0) {
        Piece& before = FreePieces[next - 1];
        if (before.start + before.size == freed.start) {
            before.size += freed.size;
            return;
        }
    }
    InsertFree(next, freed);
}

// platform/heap.cpp: the run-time library's heap, from 3000:0000 up. Blocks cost nothing
// beyond their own bytes and start on a paragraph so that their far pointer has offset 0;
// the few bytes that this alignment leaves between two blocks stay free and are counted.
#include <algorithm>
#include <vector>

#include "platform/loader.h"
#include "platform/runtime.h"
#include "platform/runtime_state.h"

namespace {

constexpr uint32_t HeapStart = uint32_t(HeapSegment) * 16;

struct Piece {
    uint32_t start, size;  // linear address and bytes
};

std::vector<Piece> FreePieces;  // in address order, never touching one another
std::vector<Piece> GivenBlocks;

uint32_t AlignUp(uint32_t linear) { return (linear + 15) & ~uint32_t(15); }

}  // namespace

void StartHeap(uint32_t freeBytes)
{
    FreePieces.clear();
    GivenBlocks.clear();
    if (freeBytes > 0) FreePieces.push_back({HeapStart, freeBytes});
}

uint32_t MemAvail()
{
    uint32_t total = 0;
    for (const Piece& p : FreePieces) total += p.size;
    return total;
}

// GetMem(0) gives nil and holds nothing, so FreeMem(nil, 0) is the one release of it.
FarPtr GetMem(uint16_t size)
{
    if (size == 0) return {};
    for (std::size_t i = 0; i < FreePieces.size(); ++i) {
        const Piece p = FreePieces[i];
        const uint32_t start = AlignUp(p.start), end = p.start + p.size;
        if (start > end || end - start < size) continue;
        std::vector<Piece> rest;
        if (start > p.start) rest.push_back({p.start, start - p.start});
        if (end > start + size) rest.push_back({start + size, end - start - size});
        FreePieces.erase(FreePieces.begin() + std::ptrdiff_t(i));
        FreePieces.insert(FreePieces.begin() + std::ptrdiff_t(i), rest.begin(), rest.end());
        GivenBlocks.push_back({start, size});
        return {uint16_t(start >> 4), 0};
    }
    RunTimeError(HeapOverflow);
}

// Only a block as GetMem gave it, with the size it was asked for, can come back: anything
// else would hand out the same bytes twice later on.
void FreeMem(FarPtr block, uint16_t size)
{
    if (size == 0 && block.IsNil()) return;
    const auto given = std::find_if(GivenBlocks.begin(), GivenBlocks.end(), [&](const Piece& p) {
        return block.off == 0 && p.start == block.Linear() && p.size == size;
    });
    if (given == GivenBlocks.end()) RunTimeError(InvalidPointer);
    Piece freed = *given;
    GivenBlocks.erase(given);
    auto next = std::find_if(FreePieces.begin(), FreePieces.end(), [&](const Piece& p) { return p.start > freed.start; });
    if (next != FreePieces.end() && freed.start + freed.size == next->start) {
        freed.size += next->size;
        next = FreePieces.erase(next);
    }
    if (next != FreePieces.begin()) {
        Piece& before = *(next - 1);
        if (before.start + before.size == freed.start) {
            before.size += freed.size;
            return;
        }
    }
    FreePieces.insert(next, freed);
}

// platform/program_data.cpp: the program's data segment. Records are laid out once, in
// the order of their names, so their addresses do not depend on the order in which the
// linker happened to construct them.
#include "platform/program_data.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/memory_bus.h"
#include "platform/program_data_layout.h"

namespace {

struct Placed {
    const DataBlock* block;
    const char* name;
    uint32_t size;
    uint16_t seg;
};

struct Layout {
    std::vector<const DataBlock*> declared;
    std::vector<Placed> placed;
    uint32_t nextParagraph = ProgramDataSegment;
    bool sorted = false;
};

Layout& TheLayout()
{
    static Layout layout;
    return layout;
}

[[noreturn]] void LayoutFails(const char* name)
{
    std::fprintf(stderr, "keyzone: data record %s does not fit below the heap at %04X:0000\n", name, HeapSegment);
    std::abort();
}

void Place(Layout& l, const DataBlock* block, const char* name, uint32_t size)
{
    if (size > 0x10000) LayoutFails(name);
    const uint32_t paragraphs = (size + 15) / 16;
    if (l.nextParagraph + paragraphs > HeapSegment) LayoutFails(name);
    l.placed.push_back({block, name, size, static_cast<uint16_t>(l.nextParagraph)});
    l.nextParagraph += paragraphs == 0 ? 1 : paragraphs;
}

}  // namespace

DataBlock::DataBlock(const char* name, uint32_t size) : name_(name), size_(size)
{
    Layout& l = TheLayout();
    if (l.sorted) {
        Place(l, this, name, size);
    } else {
        l.declared.push_back(this);
    }
}

// Records declared before the first address is asked for (all the program's, since they
// are namespace-scope objects) are sorted by name; any declared later go behind them.
FarPtr DataBlock::Ptr() const
{
    Layout& l = TheLayout();
    if (!l.sorted) {
        std::vector<const DataBlock*> order = l.declared;
        std::stable_sort(order.begin(), order.end(),
                         [](const DataBlock* a, const DataBlock* b) { return std::strcmp(a->name_, b->name_) < 0; });
        for (const DataBlock* b : order) Place(l, b, b->name_, b->size_);
        l.sorted = true;
    }
    for (const Placed& p : l.placed)
        if (p.block == this) return {p.seg, 0};
    LayoutFails(name_);
}

void ZeroProgramData(MemoryBus& bus)
{
    Layout& l = TheLayout();
    if (!l.sorted && !l.declared.empty()) l.declared.front()->Ptr();
    for (const Placed& p : l.placed)
        for (uint32_t i = 0; i < p.size; ++i) bus.Write(uint32_t(p.seg) * 16 + i, 0);
}

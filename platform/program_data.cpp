// platform/program_data.cpp: the program's data segment. Records are laid out once, in
// the order of their names, so their addresses do not depend on the order in which the
// linker happened to construct them.
#include "platform/program_data.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/loader.h"

struct DataLayout {
    std::vector<const DataBlock*> declared;
    uint32_t nextParagraph = ProgramDataSegment;
    bool done = false;

    static DataLayout& The()
    {
        static DataLayout layout;
        return layout;
    }

    [[noreturn]] static void Fails(const char* name)
    {
        std::fprintf(stderr, "keyzone: data record %s does not fit below the heap at %04X:0000\n", name, HeapSegment);
        std::abort();
    }

    void Place(const DataBlock& block)
    {
        if (block.size_ > 0x10000) Fails(block.name_);
        const uint32_t paragraphs = (block.size_ + 15) / 16;
        if (nextParagraph + paragraphs > HeapSegment) Fails(block.name_);
        block.seg_ = static_cast<uint16_t>(nextParagraph);
        nextParagraph += paragraphs == 0 ? 1 : paragraphs;
    }

    // Records declared before the first address is asked for (all the program's, since
    // they are namespace-scope objects) are sorted by name; any declared later go behind.
    void LayOutDeclared()
    {
        if (done) return;
        std::vector<const DataBlock*> order = declared;
        std::stable_sort(order.begin(), order.end(),
                         [](const DataBlock* a, const DataBlock* b) { return std::strcmp(a->name_, b->name_) < 0; });
        for (const DataBlock* b : order) Place(*b);
        done = true;
    }
};

DataBlock::DataBlock(const char* name, uint32_t size) : name_(name), size_(size)
{
    DataLayout& l = DataLayout::The();
    if (l.done) {
        l.Place(*this);
    } else {
        l.declared.push_back(this);
    }
}

void DataBlock::LayOut() { DataLayout::The().LayOutDeclared(); }

DataSegmentExtent ProgramDataExtent()
{
    DataLayout& l = DataLayout::The();
    l.LayOutDeclared();
    const uint32_t start = uint32_t(ProgramDataSegment) * 16;
    return {start, l.nextParagraph * 16 - start};
}

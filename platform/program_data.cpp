// platform/program_data.cpp: the program's data records. They are laid out once, in the
// order of their names, so their addresses do not depend on the order in which the linker
// happened to construct them. Everything here is constant-initialised: records register
// from their constructors, which run before anything else of the program, in any order.
#include "platform/program_data.h"

#include <algorithm>
#include <cstring>

#include "platform/end_of_run.h"
#include "platform/loader.h"

namespace {

// Records that can be declared in all; the program has seven, its tests a few more.
constexpr int MaxRecords = 32;

char FailureLine[96];  // outlives the frame that fails, as the end of the run may need it

}  // namespace

struct DataLayout {
    static inline const DataBlock* declared[MaxRecords] = {};
    static inline int declaredCount = 0;
    static inline uint16_t firstSegment = 0, endSegment = 0;  // from the loader
    static inline uint32_t nextParagraph = 0;
    static inline bool done = false;

    [[noreturn]] static void Fails(const char* why, const char* name)
    {
        char* line = FailureLine;
        const std::size_t whyLength = std::min(std::strlen(why), sizeof FailureLine - 1);
        const std::size_t nameLength = std::min(std::strlen(name), sizeof FailureLine - 1 - whyLength);
        std::memcpy(line, why, whyLength);
        std::memcpy(line + whyLength, name, nameLength);
        line[whyLength + nameLength] = 0;
        PlatformFault(line);
    }

    static void Place(const DataBlock& block)
    {
        const uint32_t paragraphs = (block.size_ + 15) / 16;
        if (block.size_ > 0x10000 || nextParagraph + paragraphs > endSegment)
            Fails("no room in the program's memory for data record ", block.name_);
        block.seg_ = static_cast<uint16_t>(nextParagraph);
        nextParagraph += paragraphs == 0 ? 1 : paragraphs;
    }

    // Records declared before the first address is asked for (all the program's, since
    // they are namespace-scope objects) are sorted by name; any declared later go behind.
    static void LayOutDeclared()
    {
        if (done) return;
        if (firstSegment == 0) PlatformFault("a data record's address was asked for before the loader placed them");
        nextParagraph = firstSegment;
        const DataBlock* order[MaxRecords];
        for (int i = 0; i < declaredCount; ++i) {  // insertion sort: stable, and a handful of names
            int at = i;
            while (at > 0 && std::strcmp(order[at - 1]->name_, declared[i]->name_) > 0) {
                order[at] = order[at - 1];
                --at;
            }
            order[at] = declared[i];
        }
        for (int i = 0; i < declaredCount; ++i) {
            declared[i] = order[i];
            Place(*order[i]);
        }
        done = true;
    }
};

DataBlock::DataBlock(const char* name, uint32_t size) : name_(name), size_(size)
{
    if (DataLayout::declaredCount == MaxRecords) DataLayout::Fails("too many data records for ", name);
    DataLayout::declared[DataLayout::declaredCount++] = this;
    if (DataLayout::done) DataLayout::Place(*this);
}

void DataBlock::LayOut() { DataLayout::LayOutDeclared(); }

void SetProgramDataArea(uint16_t firstSegment, uint16_t endSegment)
{
    if (DataLayout::done) return;
    DataLayout::firstSegment = firstSegment;
    DataLayout::endSegment = endSegment;
}

DataSegmentExtent ProgramDataExtent()
{
    DataLayout::LayOutDeclared();
    const uint32_t start = uint32_t(DataLayout::firstSegment) * 16;
    return {start, DataLayout::nextParagraph * 16 - start};
}

int DataRecordCount() { return DataLayout::declaredCount; }

const DataBlock& DataRecord(int index) { return *DataLayout::declared[index]; }

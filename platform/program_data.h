// platform/program_data.h: records of the program's data segment that a BIOS or DOS call
// reads or fills through a register pair (info blocks, line and staging buffers, palette
// tables). Each gets a paragraph of its own at load time, offset 0, so no record crosses
// a 64 KiB offset wrap; the layout is the same on every run of the same program.
#pragma once
#include <cstdint>

#include "platform/far_ptr.h"

class DataBlock {
public:
    // Declare at namespace scope, once per record: DataBlock ModeInfoMemory{"ModeInfoBlock", 256};
    DataBlock(const char* name, uint32_t size);
    FarPtr Ptr() const
    {
        if (seg_ == 0) LayOut();
        return {seg_, 0};
    }
    uint32_t Size() const { return size_; }
    const char* Name() const { return name_; }

private:
    static void LayOut();
    friend struct DataLayout;

    const char* name_;
    uint32_t size_;
    mutable uint16_t seg_ = 0;  // 0 until laid out; the data segment never starts at 0
};

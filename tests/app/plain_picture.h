// A stand-in for the keyboard picture: 320x200, every pixel one palette index, written
// run-length coded into a host folder of its own that the machine's DOS takes as its own
// and that goes with the object.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/common/host_dir.h"
#include "tests/common/pcx_builder.h"

class PlainPicture {
public:
    explicit PlainPicture(uint8_t index)
    {
        PcxFile f;
        f.xmax = 319;
        f.ymax = 199;
        f.bytesPerLine = 320;
        for (int row = 0; row < 200; ++row) AppendRuns(f.data, std::vector<uint8_t>(320, index));
        f.palette = std::vector<uint8_t>(768);
        for (int i = 0; i < 768; ++i) (*f.palette)[std::size_t(i)] = uint8_t(i);
        dir_.File("KEYZONE.PCX", f.Build());
    }
    std::string Folder() const { return dir_.Root(); }

private:
    HostDir dir_;
};

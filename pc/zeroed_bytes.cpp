// pc/zeroed_bytes.cpp: the blocks kept for the next machine.
#include "pc/zeroed_bytes.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// A machine holds three blocks; a test or a fuzz run rarely holds more than two machines.
constexpr int KeptSlots = 8;

struct Kept {
    uint8_t* data = nullptr;
    std::size_t size = 0;
};
Kept KeptBlocks[KeptSlots];

}  // namespace

ZeroedBytes::ZeroedBytes(std::size_t size) : data_(nullptr), size_(size)
{
    for (Kept& k : KeptBlocks)
        if (k.data && k.size == size) {
            data_ = k.data;
            k = Kept{};
            std::memset(data_, 0, size);
            return;
        }
    data_ = static_cast<uint8_t*>(std::calloc(size, 1));
    if (!data_) throw std::bad_alloc();
}

ZeroedBytes::~ZeroedBytes()
{
    for (Kept& k : KeptBlocks)
        if (!k.data) {
            k = Kept{data_, size_};
            return;
        }
    std::free(data_);
}

// pc/zeroed_bytes.h: a large block of memory that starts at zero. A machine's first block
// comes from the system, which zeroes pages as they are first touched, so a machine whose
// program uses a corner of its 4 MiB of video memory pays for that corner only; a block
// given back is kept for the next machine and cleared then, so that tests and fuzz runs
// that build a machine after another do not map and fault in megabytes every time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

class ZeroedBytes {
public:
    explicit ZeroedBytes(std::size_t size);
    ~ZeroedBytes();
    ZeroedBytes(const ZeroedBytes&) = delete;
    ZeroedBytes& operator=(const ZeroedBytes&) = delete;

    uint8_t* data() { return data_; }
    const uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    uint8_t& operator[](std::size_t i) { return data_[i]; }
    uint8_t operator[](std::size_t i) const { return data_[i]; }
    std::span<uint8_t> Span() { return {data_, size_}; }
    std::span<const uint8_t> Span() const { return {data_, size_}; }

private:
    uint8_t* data_;
    std::size_t size_;
};

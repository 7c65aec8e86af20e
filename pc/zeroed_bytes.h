// pc/zeroed_bytes.h: a large block of memory that starts at zero without being written:
// the system hands out zeroed pages as they are first touched, so a machine whose program
// uses a corner of its 4 MiB of video memory pays for that corner only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <span>

class ZeroedBytes {
public:
    explicit ZeroedBytes(std::size_t size) : data_(static_cast<uint8_t*>(std::calloc(size, 1))), size_(size)
    {
        if (!data_) throw std::bad_alloc();
    }
    ~ZeroedBytes() { std::free(data_); }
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

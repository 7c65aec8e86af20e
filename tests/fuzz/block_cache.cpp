// tests/fuzz/block_cache.cpp: the global allocation functions of the libFuzzer binaries.
// Every run builds a fresh PC, whose memory arrays take some 5 MiB; the sanitizer's
// allocator maps and unmaps blocks that large on every run, and the page faults made that
// the greater part of each run's time. Here a freed large block is kept and handed out
// again for the next request of its size. Everything else goes to malloc and free, which
// the sanitizer still checks; a kept block keeps its red zones, so overflows of the PC's
// arrays are still caught, only a use after free of a kept block would not be.
#include <malloc.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t LargeBytes = 256 * 1024;
constexpr int Slots = 16;

struct Kept {
    void* block;
    std::size_t size;
};
Kept KeptBlocks[Slots];
int KeptCount = 0;

// Takes slot i out, keeping the others oldest first.
void* TakeKept(int i)
{
    void* block = KeptBlocks[i].block;
    for (int j = i + 1; j < KeptCount; ++j) KeptBlocks[j - 1] = KeptBlocks[j];
    --KeptCount;
    return block;
}

void* Allocate(std::size_t size, std::size_t alignment)
{
    if (size >= LargeBytes && alignment <= alignof(std::max_align_t))
        for (int i = KeptCount - 1; i >= 0; --i)
            if (KeptBlocks[i].size == size) return TakeKept(i);
    if (size == 0) size = 1;
    void* block = alignment <= alignof(std::max_align_t) ? std::malloc(size)
                                                         : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    return block;
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment)
{
    void* block = Allocate(size, alignment);
    if (!block) throw std::bad_alloc();
    return block;
}

void Release(void* block)
{
    if (!block) return;
    const std::size_t size = malloc_usable_size(block);
    if (size < LargeBytes) {
        std::free(block);
        return;
    }
    // When every slot is taken the oldest block goes: else blocks of sizes asked for only
    // once (a picture's expected rows, a long input) would hold the slots for good, and the
    // PC's arrays, freed and asked for again at every run, would miss the cache ever after.
    if (KeptCount == Slots) std::free(TakeKept(0));
    KeptBlocks[KeptCount++] = {block, size};
}

constexpr std::size_t Plain = alignof(std::max_align_t);

}  // namespace

void* operator new(std::size_t n) { return AllocateOrThrow(n, Plain); }
void* operator new[](std::size_t n) { return AllocateOrThrow(n, Plain); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n, Plain); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n, Plain); }
void* operator new(std::size_t n, std::align_val_t a) { return AllocateOrThrow(n, std::size_t(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return AllocateOrThrow(n, std::size_t(a)); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return Allocate(n, std::size_t(a)); }
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return Allocate(n, std::size_t(a)); }

void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }

// host/web/screen_watch.cpp: comparing the display with a captured screen, eight bytes at
// a time.
#include "host/web/screen_watch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

#include "pc/machine.h"

namespace {

bool SameBytes(const uint8_t* a, const uint8_t* b, std::size_t n)
{
    std::size_t i = 0;
    // Whole words first, then the rest singly: 20 bytes take two words and four bytes. The copies
    // allow any alignment.
    for (; i + 8 <= n; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) return false;
    }
    for (; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace

bool ShowsTheSame(const ScreenState& shown, const Machine& machine)
{
    // The cheap tests come first. Once the modes agree, shown.Graphics() can choose the machine's
    // memory as well.
    if (machine.VideoMode() != shown.mode || machine.PixelMask() != shown.pixelMask) return false;
    const auto dac = machine.Dac();
    if (!SameBytes(dac.data(), shown.dac.data(), dac.size())) return false;
    const std::span<const uint8_t> source = shown.Graphics() ? machine.Vram() : machine.TextMemory();
    const std::size_t bytes = std::min<std::size_t>(source.size(), shown.Graphics() ? Mode13Bytes : TextCellBytes);
    // The sizes must agree before the bytes are compared, or SameBytes could read past the end of
    // the captured screen.
    return bytes == shown.shown.size() && SameBytes(source.data(), shown.shown.data(), bytes);
}

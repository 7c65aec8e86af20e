// host/common/screen_state.cpp: copying the shown part of the emulated display.
#include "host/common/screen_state.h"

#include <algorithm>

#include "pc/machine.h"

// Copies the displayed memory, the DAC and the pixel mask out of the machine into a value that
// owns its data. The mode is taken first, because it decides which memory is read and how much: at
// most 64000 bytes in mode 13h, 4000 for text, less when the source is shorter.
ScreenState CaptureScreen(const Machine& machine)
{
    ScreenState s;
    s.mode = machine.VideoMode();
    const std::span<const uint8_t> source = s.Graphics() ? machine.Vram() : machine.TextMemory();
    const std::size_t bytes = std::min<std::size_t>(source.size(), s.Graphics() ? Mode13Bytes : TextCellBytes);
    s.shown.assign(source.begin(), source.begin() + std::ptrdiff_t(bytes));
    const auto dac = machine.Dac();
    std::copy(dac.begin(), dac.end(), s.dac.begin());
    s.pixelMask = machine.PixelMask();
    return s;
}

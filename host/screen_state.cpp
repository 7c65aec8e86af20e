// host/screen_state.cpp: copying the shown part of the emulated display.
#include "host/screen_state.h"

#include <algorithm>

#include "platform/machine.h"

// Copies what the display shows out of the machine, so that the picture stays fixed while the run
// goes on. The mode is stored before Graphics() picks the memory to copy.
ScreenState CaptureScreen(const Machine& machine)
{
    ScreenState s;
    s.mode = machine.VideoMode();
    const std::vector<uint8_t>& source = s.Graphics() ? machine.Vram() : machine.TextMemory();
    // The smaller size keeps the copy inside the source.
    const std::size_t bytes = std::min<std::size_t>(source.size(), s.Graphics() ? Mode13Bytes : TextCellBytes);
    s.shown.assign(source.begin(), source.begin() + std::ptrdiff_t(bytes));
    const Vga& vga = machine.VgaState();
    std::copy(vga.Dac(), vga.Dac() + s.dac.size(), s.dac.begin());
    s.pixelMask = vga.PixelMask();
    return s;
}

// host/common/present_gate.cpp: the screen followed page by page.
#include "host/common/present_gate.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies bytes [from, to) of source over target's; true when they differ from before.
bool Refresh(std::vector<uint8_t>& target, std::span<const uint8_t> source, std::size_t from, std::size_t to)
{
    to = std::min({to, target.size(), source.size()});
    if (from >= to) return false;
    if (std::memcmp(target.data() + from, source.data() + from, to - from) == 0) return false;
    std::memcpy(target.data() + from, source.data() + from, to - from);
    return true;
}

}  // namespace

bool PresentGate::Due(Machine& machine)
{
    const ScreenWrites written = machine.TakeScreenWrites();
    bool changed = false;
    if (!captured_ || machine.VideoMode() != current_.mode) {
        current_ = CaptureScreen(machine);
        captured_ = true;
        changed = true;
    } else {
        if (current_.Graphics()) {
            for (uint32_t page = 0; page < ScreenWrites::ShownPages; ++page)
                if (written.vramPages & (1u << page))
                    changed |= Refresh(current_.shown, machine.Vram(), page * ScreenWrites::PageBytes,
                                       (page + 1) * ScreenWrites::PageBytes);
        } else if (written.text) {
            changed |= Refresh(current_.shown, machine.TextMemory(), 0, current_.shown.size());
        }
        if (written.dac) {
            const auto dac = machine.Dac();
            if (!std::equal(dac.begin(), dac.end(), current_.dac.begin()) || machine.PixelMask() != current_.pixelMask) {
                std::copy(dac.begin(), dac.end(), current_.dac.begin());
                current_.pixelMask = machine.PixelMask();
                changed = true;
            }
        }
    }
    // A change may undo itself before the next present: what counts is the difference
    // from the picture on the window.
    if (changed) changed = !presentedOnce_ || !(current_ == presented_);
    return changed || redraw_ || !presentedOnce_;
}

void PresentGate::Presented()
{
    presented_ = current_;
    presentedOnce_ = true;
    redraw_ = false;
}

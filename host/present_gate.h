// host/present_gate.h: when keyzone presents a frame: only when what the display shows
// changed value since the last present (the same values written again change nothing),
// or when the window itself needs drawing again.
#pragma once
#include <utility>

#include "host/screen_state.h"

class PresentGate {
public:
    bool Due(const ScreenState& s) const { return redraw_ || !presented_ || !(s == last_); }
    void Presented(ScreenState s)
    {
        last_ = std::move(s);
        presented_ = true;
        redraw_ = false;
    }
    // The window was exposed or resized: its content is gone or in the wrong place.
    void Invalidate() { redraw_ = true; }

private:
    ScreenState last_;
    bool presented_ = false;
    bool redraw_ = false;
};

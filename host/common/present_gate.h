// host/common/present_gate.h: when keyzone presents a frame: only when what the display shows
// changed value since the last present (the same values written again change nothing),
// or when the window itself needs drawing again. The machine says what was written since
// the last look, so only that is copied and compared: the viewer rewrites its palette
// and its lock lines on every pass, and the rest of the screen stays untouched.
#pragma once
#include "host/common/screen_state.h"
#include "pc/machine.h"

class PresentGate {
public:
    // Brings the screen as shown up to date from what was written; true when it differs
    // from what was last presented, or nothing was, or the window needs drawing again.
    bool Due(Machine& machine);
    // The screen as the last Due found it.
    const ScreenState& Current() const { return current_; }
    // Current is on the window now.
    void Presented();
    // The window was exposed or resized: its content is gone or in the wrong place.
    void Invalidate() { redraw_ = true; }

private:
    ScreenState current_, presented_;
    bool captured_ = false, presentedOnce_ = false, redraw_ = false;
};

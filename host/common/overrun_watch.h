// host/common/overrun_watch.h: whether the viewer's screen shows "TAMPON PLEIN", read off the
// picture itself as a user would see it at a frame start, for the tester's report.
#pragma once

class Machine;

// The twelve characters in the 8x8 font, in the label's ink on the overrun's paper, at
// their place in mode 13h.
bool ShowsOverrun(const Machine& machine);

// Counts the times the text appears: once for each frame start it is there after one it
// was not.
class OverrunWatch {
public:
    // True when the text has just appeared.
    bool Appeared(const Machine& machine)
    {
        const bool now = ShowsOverrun(machine);
        const bool appeared = now && !shown_;
        shown_ = now;
        return appeared;
    }

private:
    bool shown_ = false;
};

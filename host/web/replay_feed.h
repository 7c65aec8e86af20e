// host/web/replay_feed.h: a recording played back on the page as keyzone-sim plays it: the bytes
// of each line paced out from the program's wait that the line names, so that the program
// takes them in the same waits as when it was recorded, and the run stopped at the end of
// the frame the recording ended in, before the clock leaves it, as keyzone-sim stops it. A recording cut off before its end line
// (a run that was killed) hands the keyboard back to the page once its last line is out.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "host/common/key_script.h"

class Machine;

class ReplayFeed {
public:
    ReplayFeed() = default;  // nothing to play: the page's keys drive the run
    ReplayFeed(std::vector<KeyScriptLine> lines, std::optional<uint64_t> endFrame);

    // While it plays, the page's own keys are not the program's.
    bool Playing() const { return playing_; }
    // The run was stopped where the recording ended.
    bool ReachedEnd() const { return reachedEnd_; }

    // At the start of a frame, and as each later wait of it begins: every line due by then
    // goes out.
    void FrameStarted(uint64_t frame, Machine& machine);
    void WaitStarted(uint64_t frame, uint32_t wait, Machine& machine);

    // A wait until deadlineNs would leave the frame the recording ended in: the run is to
    // stop there instead, with the clock where it is.
    bool EndsBefore(uint64_t deadlineNs);

private:
    void Release(uint64_t frame, uint32_t wait, Machine& machine);

    std::vector<KeyScriptLine> lines_;
    std::size_t next_ = 0;
    std::optional<uint64_t> endFrame_;
    bool playing_ = false;
    bool reachedEnd_ = false;
};

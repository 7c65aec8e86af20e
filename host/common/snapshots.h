// host/common/snapshots.h: --snapshot FRAME:FILE, the same in both frontends: the screen as it
// stood at that frame's start (what a present then shows), kept until the run is over and
// written as a PNG with the other outputs.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/common/screen_state.h"
#include "support/result.h"

class Machine;

struct SnapshotRequest {
    uint64_t frame = 0;
    std::string file;
};

// FRAME:FILE with a decimal frame up to the key script's last; the error names the option.
Result<SnapshotRequest> ParseSnapshot(const std::string& value);
// --snapshot's value rule for the option parser: each one parsed and added to requests.
std::function<Status(const std::string&)> AppendSnapshotTo(std::vector<SnapshotRequest>& requests);

class SnapshotKeeper {
public:
    explicit SnapshotKeeper(const std::vector<SnapshotRequest>& requests);

    // Every frame start, skipped frames included.
    void FrameStarted(uint64_t frame, const Machine& machine)
    {
        if (frames_.count(frame)) kept_[frame] = CaptureScreen(machine);
    }
    // One status per request; a frame that began after the program ended shows last, the
    // screen as the program left it. A run stopped from outside in frame stoppedIn never
    // reached the frames after it: those are said so, and their files not written.
    std::vector<Status> Write(const std::vector<SnapshotRequest>& requests, const ScreenState& last,
                              std::optional<uint64_t> stoppedIn = std::nullopt) const;

private:
    std::set<uint64_t> frames_;
    std::map<uint64_t, ScreenState> kept_;
};

// host/sim_host.h: keyzone-sim's side of the machine: a virtual clock, the key script fed
// frame by frame, the screen kept at the frames asked for, and the stop at the last frame.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "host/key_script.h"
#include "host/screen_state.h"
#include "platform/host.h"

class Machine;

class SimHost : public VirtualHost {
public:
    SimHost(std::vector<KeyScriptLine> script, uint64_t stopFrame, std::set<uint64_t> snapshotFrames);
    // Hands the machine the script's bytes one at a time, each when the keyboard is idle.
    void Attach(Machine& machine);

    // The start of a frame is the end of the last one's retrace: what the screen holds
    // now is that frame's picture; only then does the frame's part of the script go out.
    void FrameStarted(uint64_t frame) override;

    const std::map<uint64_t, ScreenState>& Snapshots() const { return snapshots_; }

private:
    bool NextByte(uint8_t& b);

    Machine* machine_ = nullptr;
    std::vector<KeyScriptLine> script_;
    std::size_t nextLine_ = 0;
    std::deque<uint8_t> released_;
    uint64_t stopFrame_;
    std::set<uint64_t> snapshotFrames_;
    std::map<uint64_t, ScreenState> snapshots_;
};

// host/sim/sim_host.h: keyzone-sim's side of the machine: a virtual clock, the key script fed
// frame by frame, the screen kept at the frames asked for, and the stop at the last frame's
// start or end.
#pragma once
#include <cstdint>
#include <vector>

#include "host/common/key_script.h"
#include "host/common/snapshots.h"
#include "host/sim/sim_options.h"
#include "pc/host.h"

class SimHost : public VirtualHost {
public:
    SimHost(std::vector<KeyScriptLine> script, SimStop stop, SnapshotKeeper& snapshots);

    // A stop at a frame's end comes in the wait that would reach into the next frame.
    void WaitUntil(uint64_t deadlineNs, Machine& machine) override;

    // The start of a frame is the end of the last one's retrace: what the screen holds
    // now is that frame's picture; only then does the frame's part of the script go out,
    // paced so that the keyboard sends each byte once the last was taken.
    void FrameStarted(uint64_t frame, Machine& machine) override;
    // A line for a later wait of the frame goes out as that wait begins: a recording made in
    // the window hands each byte over in the wait in which the program took it there.
    void WaitStarted(uint64_t frame, uint32_t wait, bool inRetrace, Machine& machine) override;

private:
    // Every line due by that wait of that frame.
    void Release(uint64_t frame, uint32_t wait, Machine& machine);

    std::vector<KeyScriptLine> script_;
    std::size_t nextLine_ = 0;
    SimStop stop_;
    SnapshotKeeper& snapshots_;
};

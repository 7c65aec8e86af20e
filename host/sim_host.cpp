// host/sim_host.cpp: the virtual clock's frame starts.
#include "host/sim_host.h"

#include "pc/machine.h"

// Feeds the key script to the machine as frames begin. nextLine_ only moves forward, so no line
// goes out twice.
SimHost::SimHost(std::vector<KeyScriptLine> script, uint64_t stopFrame, std::set<uint64_t> snapshotFrames)
    : script_(std::move(script)), stopFrame_(stopFrame), snapshotFrames_(std::move(snapshotFrames))
{
}

void SimHost::FrameStarted(uint64_t frame, Machine& machine)
{
    // Comes before the stop check, so the stop frame itself can be kept.
    if (snapshotFrames_.count(frame)) snapshots_[frame] = CaptureScreen(machine);
    if (frame >= stopFrame_) {
        machine.RequestStop();
        return;
    }
    while (nextLine_ < script_.size() && script_[nextLine_].frame <= frame)
        machine.PaceKeyBytes(script_[nextLine_++].bytes);
}

// host/sim/sim_host.cpp: the virtual clock's frame starts.
#include "host/sim/sim_host.h"

#include "pc/machine.h"

SimHost::SimHost(std::vector<KeyScriptLine> script, uint64_t stopFrame, SnapshotKeeper& snapshots)
    : script_(std::move(script)), stopFrame_(stopFrame), snapshots_(snapshots)
{
}

void SimHost::FrameStarted(uint64_t frame, Machine& machine)
{
    snapshots_.FrameStarted(frame, machine);
    if (frame >= stopFrame_) {
        machine.RequestStop();
        return;
    }
    Release(frame, 0, machine);
}

void SimHost::WaitStarted(uint64_t frame, uint32_t wait, bool, Machine& machine)
{
    if (frame < stopFrame_) Release(frame, wait, machine);
}

void SimHost::Release(uint64_t frame, uint32_t wait, Machine& machine)
{
    while (nextLine_ < script_.size() &&
           (script_[nextLine_].frame < frame || (script_[nextLine_].frame == frame && script_[nextLine_].wait <= wait)))
        machine.PaceKeyBytes(script_[nextLine_++].bytes);
}

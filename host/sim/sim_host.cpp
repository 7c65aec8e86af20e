// host/sim/sim_host.cpp: the virtual clock's frame starts.
#include "host/sim/sim_host.h"

#include "pc/machine.h"

SimHost::SimHost(std::vector<KeyScriptLine> script, SimStop stop, SnapshotKeeper& snapshots)
    : script_(std::move(script)), stop_(stop), snapshots_(snapshots)
{
}

void SimHost::FrameStarted(uint64_t frame, Machine& machine)
{
    if (stop_.atFrameEnd && frame > stop_.frame) return;  // the stop is obeyed before it shows
    snapshots_.FrameStarted(frame, machine);
    if (!stop_.atFrameEnd && frame >= stop_.frame) {
        machine.RequestStop();
        return;
    }
    Release(frame, 0, machine);
}

void SimHost::WaitStarted(uint64_t frame, uint32_t wait, bool, Machine& machine)
{
    if (frame < stop_.frame || (stop_.atFrameEnd && frame == stop_.frame)) Release(frame, wait, machine);
}

void SimHost::WaitUntil(uint64_t deadlineNs, Machine& machine)
{
    // The time stays where it is: the machine obeys the stop before the next frame begins.
    if (stop_.atFrameEnd && deadlineNs >= FrameStartNs(stop_.frame + 1)) {
        machine.RequestStop();
        return;
    }
    VirtualHost::WaitUntil(deadlineNs, machine);
}

void SimHost::Release(uint64_t frame, uint32_t wait, Machine& machine)
{
    while (nextLine_ < script_.size() && DueBy(script_[nextLine_], frame, wait))
        machine.PaceKeyBytes(script_[nextLine_++].bytes);
}

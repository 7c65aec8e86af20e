// host/sim_host.cpp: the virtual clock's frame starts.
#include "host/sim_host.h"

#include "platform/machine.h"

SimHost::SimHost(std::vector<KeyScriptLine> script, uint64_t stopFrame, std::set<uint64_t> snapshotFrames)
    : script_(std::move(script)), stopFrame_(stopFrame), snapshotFrames_(std::move(snapshotFrames))
{
}

void SimHost::Attach(Machine& machine)
{
    machine_ = &machine;
    machine.SetPacedKeySource([this](uint8_t& b) { return NextByte(b); });
}

void SimHost::FrameStarted(uint64_t frame)
{
    if (snapshotFrames_.count(frame)) snapshots_[frame] = CaptureScreen(*machine_);
    if (frame >= stopFrame_) {
        machine_->RequestStop();
        return;
    }
    while (nextLine_ < script_.size() && script_[nextLine_].frame <= frame) {
        const std::vector<uint8_t>& bytes = script_[nextLine_++].bytes;
        released_.insert(released_.end(), bytes.begin(), bytes.end());
    }
    if (!released_.empty()) machine_->HoldPacedKeySource(false);
}

bool SimHost::NextByte(uint8_t& b)
{
    if (released_.empty()) {
        // Nothing more until a frame releases the next line: no use asking at every call.
        machine_->HoldPacedKeySource(true);
        return false;
    }
    b = released_.front();
    released_.pop_front();
    return true;
}

// host/web/replay_feed.cpp: a recording's lines handed to the machine wait by wait.
#include "host/web/replay_feed.h"

#include "pc/machine.h"

ReplayFeed::ReplayFeed(std::vector<KeyScriptLine> lines, std::optional<uint64_t> endFrame)
    : lines_(std::move(lines)), playing_(true)
{
    if (endFrame) stopFrame_ = *endFrame + 1;
    if (!stopFrame_ && lines_.empty()) playing_ = false;
}

void ReplayFeed::FrameStarted(uint64_t frame, Machine& machine)
{
    if (!playing_) return;
    if (stopFrame_ && frame >= *stopFrame_) {
        playing_ = false;
        reachedEnd_ = true;
        machine.RequestStop();
        return;
    }
    Release(frame, 0, machine);
}

void ReplayFeed::WaitStarted(uint64_t frame, uint32_t wait, Machine& machine)
{
    if (playing_) Release(frame, wait, machine);
}

void ReplayFeed::Release(uint64_t frame, uint32_t wait, Machine& machine)
{
    while (next_ < lines_.size() && DueBy(lines_[next_], frame, wait)) machine.PaceKeyBytes(lines_[next_++].bytes);
    // Cut off before its end: once its last line is out, the keyboard is the page's again.
    if (!stopFrame_ && next_ == lines_.size()) playing_ = false;
}

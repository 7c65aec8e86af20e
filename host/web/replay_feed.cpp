// host/web/replay_feed.cpp: a recording's lines handed to the machine wait by wait.
#include "host/web/replay_feed.h"

#include "pc/host.h"
#include "pc/machine.h"

ReplayFeed::ReplayFeed(std::vector<KeyScriptLine> lines, std::optional<uint64_t> endFrame)
    : lines_(std::move(lines)), endFrame_(endFrame), playing_(true)
{
    if (!endFrame_ && lines_.empty()) playing_ = false;
}

bool ReplayFeed::EndsBefore(uint64_t deadlineNs)
{
    if (!playing_ || !endFrame_ || deadlineNs < FrameStartNs(*endFrame_ + 1)) return false;
    playing_ = false;
    reachedEnd_ = true;
    return true;
}

void ReplayFeed::FrameStarted(uint64_t frame, Machine& machine)
{
    if (playing_) Release(frame, 0, machine);
}

void ReplayFeed::WaitStarted(uint64_t frame, uint32_t wait, Machine& machine)
{
    if (playing_) Release(frame, wait, machine);
}

void ReplayFeed::Release(uint64_t frame, uint32_t wait, Machine& machine)
{
    while (next_ < lines_.size() && DueBy(lines_[next_], frame, wait)) machine.PaceKeyBytes(lines_[next_++].bytes);
    // Cut off before its end: once its last line is out, the keyboard is the page's again.
    if (!endFrame_ && next_ == lines_.size()) playing_ = false;
}

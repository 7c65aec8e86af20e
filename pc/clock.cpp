// pc/clock.cpp: time on the emulated PC. It passes only in the program's sleeps (hlt, and a
// read of 3DAh that could not have changed), where frame starts are handed to the host,
// key interrupts are taken and a stop is obeyed.
#include "pc/pc.h"

#include <algorithm>

namespace {

constexpr uint8_t VerticalRetrace = 0x08, DisplayBlanked = 0x01;

bool RetraceAt(uint64_t ns) { return ns >= FrameStartNs(FrameAt(ns) + 1) - RetraceNs; }

uint64_t NextEdgeAfter(uint64_t ns)
{
    const uint64_t end = FrameStartNs(FrameAt(ns) + 1);
    return ns < end - RetraceNs ? end - RetraceNs : end;
}

}  // namespace

void Pc::Sleep(uint64_t untilNs, bool wakeOnInterrupt)
{
    for (;;) {
        const uint64_t now = host_.NowNs();
        while (FrameStartNs(nextFrame_) <= now) host_.FrameStarted(nextFrame_++, owner_);
        if (stopRequested_) End(EndKind::Stopped, 0, "stopped");
        if (keyboard_.Pump(pic_.InService(1))) pic_.Raise(1);
        if (interruptFlag_ && pic_.HasDeliverable()) {
            Deliver();
            if (wakeOnInterrupt) return;
            continue;
        }
        if (!wakeOnInterrupt && now >= untilNs) return;
        uint64_t deadline = FrameStartNs(nextFrame_);
        if (!wakeOnInterrupt) deadline = std::min(deadline, untilNs);
        host_.WaitUntil(deadline, owner_);
    }
}

uint8_t Pc::ReadInputStatus()
{
    uint64_t now = host_.NowNs();
    bool retrace = RetraceAt(now);
    // Polling a status that cannot have changed would only burn the host's CPU: sleep to the
    // next edge of the retrace instead, taking key interrupts on the way.
    if (statusRead_ && retrace == statusWas_ && NextEdgeAfter(statusReadNs_) > now) {
        Sleep(NextEdgeAfter(now), false);
        now = host_.NowNs();
        retrace = RetraceAt(now);
    }
    statusRead_ = true;
    statusWas_ = retrace;
    statusReadNs_ = now;
    return retrace ? VerticalRetrace | DisplayBlanked : 0x00;
}

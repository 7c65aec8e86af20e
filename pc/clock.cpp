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

// Waits are counted within each frame, so that a frontend can say in which of them a key
// byte came and a replay hand it over in the same one: wait 0 begins as the frame starts;
// every sleep the program begins after that is the next, and so is the part of a sleep
// after the retrace began, so that no wait lies on both sides of the retrace's start.
//
// The clock is read as the sleep begins and again after each of the host's waits, never
// between: the frame starts handed to the host and the interrupts taken cost no time, as
// in keyzone-sim. Otherwise a frame start could fall between two bytes that a real-time
// host had buffered together (its present after a stall outlasting the frame), where a
// replay, which meets frame starts only in its waits, could not put it.
void Pc::Sleep(uint64_t untilNs, bool wakeOnInterrupt)
{
    bool begun = false;
    uint64_t now = host_.NowNs();
    for (;;) {
        const bool retrace = RetraceAt(now);
        if (FrameStartNs(nextFrame_) <= now) {
            // Frames that began before this sleep did began while the program ran; frame 0
            // begins at the first wait.
            if (!begun && sleptBefore_)
                for (uint64_t f = nextFrame_; FrameStartNs(f) <= now; ++f) host_.BusyAcrossFrameStart(f, owner_);
            while (FrameStartNs(nextFrame_) <= now) host_.FrameStarted(nextFrame_++, owner_);
            wait_ = 0;
        } else if (!begun || (retrace && !lastRetrace_)) {
            host_.WaitStarted(nextFrame_ - 1, ++wait_, retrace, owner_);
        }
        begun = sleptBefore_ = true;
        lastRetrace_ = retrace;
        if (stopRequested_) End(EndKind::Stopped, 0, "stopped");
        if (keyboard_.Pump(pic_.InService(1))) pic_.Raise(1);
        if (interruptFlag_ && pic_.HasDeliverable()) {
            Deliver();
            if (wakeOnInterrupt) return;
            continue;
        }
        if (!wakeOnInterrupt && now >= untilNs) return;
        uint64_t deadline = FrameStartNs(nextFrame_);
        if (!wakeOnInterrupt) {
            deadline = std::min(deadline, untilNs);
        } else if (!retrace) {
            deadline -= RetraceNs;  // a hlt wakes at the retrace's start too, to begin its next wait
        }
        host_.WaitUntil(deadline, owner_);
        now = host_.NowNs();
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

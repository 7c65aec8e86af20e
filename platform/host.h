// platform/host.h: what a frontend hands the machine: its clock, its way of waiting, and
// the moments at which it presents a frame and feeds the keyboard.
#pragma once
#include <cstdint>

constexpr uint64_t NsPerSecond = 1'000'000'000;
constexpr uint64_t FramesPerSecond = 70;
// The vertical retrace is the last part of every frame.
constexpr uint64_t RetraceNs = 1'000'000;

// Frame k is [FrameStartNs(k), FrameStartNs(k + 1)).
constexpr uint64_t FrameStartNs(uint64_t k) { return k * NsPerSecond / FramesPerSecond; }
constexpr uint64_t FrameAt(uint64_t ns)
{
    uint64_t k = ns * FramesPerSecond / NsPerSecond;
    while (FrameStartNs(k + 1) <= ns) ++k;
    while (k > 0 && FrameStartNs(k) > ns) --k;
    return k;
}

class Host {
public:
    virtual ~Host() = default;
    virtual uint64_t NowNs() = 0;
    // Blocks until deadlineNs, or earlier when the host has input for the machine (key
    // events, a stop). A virtual clock simply moves to the deadline.
    virtual void WaitUntil(uint64_t deadlineNs) = 0;
    // Called inside the machine's sleeps once for every frame start, in order, frame 0
    // at the program's first sleep: present here, then feed that frame's keys.
    virtual void FrameStarted(uint64_t frame) { (void)frame; }
};

// Time that moves only while the program waits: exactly repeatable.
class VirtualHost : public Host {
public:
    uint64_t NowNs() override { return now_; }
    void WaitUntil(uint64_t deadlineNs) override
    {
        if (deadlineNs > now_) now_ = deadlineNs;
    }

private:
    uint64_t now_ = 0;
};

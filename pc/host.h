// pc/host.h: what a frontend hands the machine: its clock, its way of waiting, and the
// moments at which it presents a frame, feeds the keyboard and hears what the program took.
#pragma once
#include <cstdint>

class Machine;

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

// Each call hands over the machine it is made for, so a host needs no wiring of its own.
class Host {
public:
    virtual ~Host() = default;
    virtual uint64_t NowNs() = 0;
    // Blocks until deadlineNs, or earlier when the host has input for the machine (key
    // events, a stop). A virtual clock simply moves to the deadline.
    virtual void WaitUntil(uint64_t deadlineNs, Machine& machine) = 0;
    // Called inside the machine's sleeps once for every frame start, in order, frame 0
    // at the program's first sleep: present here, then feed that frame's keys.
    virtual void FrameStarted(uint64_t frame, Machine& machine)
    {
        (void)frame;
        (void)machine;
    }
    // A wait of the program begins: its number within the frame (wait 0 begins with the
    // frame itself, in FrameStarted) and whether the retrace is on. Every sleep the program
    // begins is a wait, and so is the rest of a sleep once the retrace has begun.
    virtual void WaitStarted(uint64_t frame, uint32_t wait, bool inRetrace, Machine& machine)
    {
        (void)frame;
        (void)wait;
        (void)inRetrace;
        (void)machine;
    }
    // The frame began while the program was running, not waiting: on real time, what the
    // program does next may hang on how long it ran. Said at the program's next wait, or
    // as it ends.
    virtual void BusyAcrossFrameStart(uint64_t frame, Machine& machine)
    {
        (void)frame;
        (void)machine;
    }
    // The program read port 60h and found a byte there that it had not read before.
    virtual void KeyByteTaken(uint8_t b, Machine& machine)
    {
        (void)b;
        (void)machine;
    }
};

// Time that moves only while the program waits: exactly repeatable.
class VirtualHost : public Host {
public:
    uint64_t NowNs() override { return now_; }
    void WaitUntil(uint64_t deadlineNs, Machine&) override
    {
        if (deadlineNs > now_) now_ = deadlineNs;
    }

private:
    uint64_t now_ = 0;
};

// host/common/wait_step.h: how keyzone's real-time wait meets its deadlines. The retrace
// lasts one millisecond, and a program that waits for it polls 3DAh in a sleep that ends at
// its start: a wake-up a millisecond late sleeps through the whole retrace, and the program
// loses a frame that no real PC would have lost.
#pragma once
#include <algorithm>
#include <cstdint>

#include "pc/host.h"

struct WaitStep {
    int eventWaitMs;   // > 0: wait this long for events
    uint64_t sleepNs;  // else: take the events already there, then sleep this long
};

// SDL waits for events in whole milliseconds: those go to SDL's wait, never rounded up, and
// the rest to a sleep of our own. maxWaitMs bounds one event wait, so that a long wait still
// looks at Ctrl+C now and then.
constexpr WaitStep NextWaitStep(uint64_t leftNs, uint64_t maxWaitMs)
{
    const uint64_t ms = leftNs / 1'000'000;
    if (ms == 0) return WaitStep{0, leftNs};
    return WaitStep{int(ms < maxWaitMs ? ms : maxWaitMs), 0};
}

// The machine's clock in the window and on the page: real time, except that a wake-up that
// the host's scheduler delivers late counts as on time, so that the program wakes at the
// instant it waited for; the clock trails real time by that lateness and catches up in the
// waits that follow, never past the end of one. A busy program is not helped: only waits are.
//
// While idle (no key event and no present for IdleAfterNs) the screen cannot change, and a
// host sleeps IdleSleepNs past a deadline, so that one wake-up serves several frames: the
// clock then trails by that much and the frames that fell due run at once, every one of
// them, as the catch-up serves their waits. A key event ends such a sleep at once, but it
// is taken only once the clock has caught up (CatchingUp), so that it lands in the frame
// of its own time, as exactly as in a wake per frame.
class WakeClock {
public:
    // At most one frame behind: a longer stall of the host shows as one, frames skipped.
    static constexpr uint64_t MaxLagNs = FrameStartNs(1);
    // Idle after a second without input or a present; then a wake-up every 14 frames (0.2 s).
    static constexpr uint64_t IdleAfterNs = NsPerSecond;
    static constexpr uint64_t IdleSleepNs = FrameStartNs(14);
    // An idle sleep may come back a frame later still and count as on time.
    static constexpr uint64_t MaxIdleLagNs = IdleSleepNs + MaxLagNs;

    uint64_t Now(uint64_t realNs) const { return realNs - lagNs_; }
    uint64_t LagNs() const { return lagNs_; }

    // Before waiting from the machine's nowNs to deadlineNs: how far the clock moves at once
    // to catch up; only the rest is waited for.
    uint64_t CatchUp(uint64_t nowNs, uint64_t deadlineNs)
    {
        const uint64_t step = nowNs < deadlineNs ? std::min(lagNs_, deadlineNs - nowNs) : 0;
        lagNs_ -= step;
        return step;
    }
    // A wait for deadlineNs, begun before it, woke at realNs.
    void Woke(uint64_t deadlineNs, uint64_t realNs)
    {
        const uint64_t now = Now(realNs);
        if (now <= deadlineNs) return;
        lagNs_ = std::min(lagNs_ + (now - deadlineNs), idleSleep_ ? MaxIdleLagNs : MaxLagNs);
        // Woken past the deadline of an idle sleep: the frames owed run before any input.
        if (idleSleep_) catchingUp_ = true;
    }

    // The host spent ns on work of its own in the machine's sleep (a present): it takes the
    // machine no time, as in keyzone-sim, even past the limit of one frame behind; the waits
    // that follow catch it up. Else a present that ran past a frame start would make the
    // program look busy across it.
    void HostWork(uint64_t ns) { lagNs_ += ns; }

    // One turn of a host's wait for deadlineNs at realNs, after a sleep of its own if
    // slept: what is left to sleep, 0 once the deadline has come.
    uint64_t LeftToSleep(uint64_t deadlineNs, uint64_t realNs, bool slept)
    {
        if (slept) Woke(deadlineNs, realNs);
        uint64_t now = Now(realNs);
        now += CatchUp(now, deadlineNs);
        if (now >= deadlineNs) return 0;
        catchingUp_ = false;
        return deadlineNs - now;
    }

    // Input (a key event) or a present at realNs: a wake per frame for a while.
    void Active(uint64_t realNs) { activeNs_ = realNs; }
    bool Idle(uint64_t realNs) const { return realNs >= activeNs_ + IdleAfterNs; }
    // How long to sleep for leftNs still to wait at realNs: busyOversleepNs past the
    // deadline while anything happened lately, IdleSleepNs past it once idle.
    uint64_t SleepNs(uint64_t leftNs, uint64_t realNs, uint64_t busyOversleepNs)
    {
        idleSleep_ = Idle(realNs);
        return leftNs + (idleSleep_ ? IdleSleepNs : busyOversleepNs);
    }
    // The frames owed since an idle sleep are still being run: input waits until they are.
    bool CatchingUp() const { return catchingUp_; }
    // A frame that ends at frameEndNs, met while catching up, is over in real time: its
    // successor comes at once, and a present of it nobody would see.
    bool Unseen(uint64_t frameEndNs, uint64_t realNs) const { return catchingUp_ && frameEndNs <= realNs; }

private:
    uint64_t lagNs_ = 0;
    uint64_t activeNs_ = 0;
    bool idleSleep_ = false;
    bool catchingUp_ = false;
};

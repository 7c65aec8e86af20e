// host/wait_step.h: how keyzone's real-time wait reaches its deadline. SDL waits for events
// in whole milliseconds, and the retrace lasts one: a wait rounded up to the next
// millisecond can wake past the whole retrace and make the program miss a frame. So the
// whole milliseconds go to SDL's wait and the rest to a sleep of its own.
#pragma once
#include <cstdint>

struct WaitStep {
    int eventWaitMs;   // > 0: wait this long for events
    uint64_t sleepNs;  // else: take the events already there, then sleep this long
};

// maxWaitMs bounds one event wait, so that a long wait still looks at Ctrl+C now and then.
constexpr WaitStep NextWaitStep(uint64_t leftNs, uint64_t maxWaitMs)
{
    const uint64_t ms = leftNs / 1'000'000;
    if (ms == 0) return WaitStep{0, leftNs};
    return WaitStep{int(ms < maxWaitMs ? ms : maxWaitMs), 0};
}

// host/common/run_watch.h: what a frontend on real time notes while the program runs, besides
// showing it: the recording, the snapshots asked for and the tester's report. The host
// hands every event of the machine and every key event over; each output it was not
// asked for is simply absent.
#pragma once
#include <cstdint>
#include <cstddef>

#include "host/common/key_positions.h"
#include "host/common/overrun_watch.h"
#include "host/common/recorder.h"
#include "host/common/snapshots.h"
#include "host/common/tester_report.h"

class Machine;

class RunWatch {
public:
    // Any may be null.
    RunWatch(Recorder* recorder, SnapshotKeeper* snapshots, TesterReport* report)
        : recorder_(recorder), snapshots_(snapshots), report_(report)
    {
    }

    void FrameStarted(uint64_t frame, const Machine& machine);
    void WaitStarted(uint64_t frame, uint32_t wait, bool inRetrace);
    void BusyAcrossFrameStart(uint64_t frame);
    void KeyByteTaken(uint8_t b);
    // A key event at ns from the run's start, and how many bytes it sent.
    void KeyEvent(uint64_t ns, const KeyPosition& key, KeyAction action, std::size_t bytes);

private:
    Recorder* recorder_;
    SnapshotKeeper* snapshots_;
    TesterReport* report_;
    OverrunWatch overrun_;
};

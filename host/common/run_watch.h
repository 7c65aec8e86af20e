// host/common/run_watch.h: what a frontend on real time notes while the program runs, besides
// showing it: the recording, the snapshots asked for, the tester's report and the live key
// log. The host hands every event of the machine and every key event over; each output it
// was not asked for is simply absent.
#pragma once
#include <cstdint>
#include <cstddef>
#include <span>
#include <string>

#include "host/common/key_positions.h"
#include "host/common/line_file.h"
#include "host/common/overrun_watch.h"
#include "host/common/recorder.h"
#include "host/common/snapshots.h"
#include "host/common/tester_report.h"

class Machine;

class RunWatch {
public:
    // Any may be null; the key log's chatter and stuck flags are the report's, so a key log
    // comes with a report.
    RunWatch(Recorder* recorder, SnapshotKeeper* snapshots, TesterReport* report, LineFile* keyEvents = nullptr)
        : recorder_(recorder), snapshots_(snapshots), report_(report), keyEvents_(report ? keyEvents : nullptr)
    {
    }

    void FrameStarted(uint64_t frame, const Machine& machine);
    void WaitStarted(uint64_t frame, uint32_t wait, bool inRetrace);
    void BusyAcrossFrameStart(uint64_t frame);
    void KeyByteTaken(uint8_t b);
    // A key event at ns from the run's start and the bytes it sent; key is null for a key
    // that a PC keyboard does not have, hostCode the frontend's own name for it.
    void KeyEvent(uint64_t ns, const KeyPosition* key, const std::string& hostCode, KeyAction action,
                  std::span<const uint8_t> bytes);

private:
    Recorder* recorder_;
    SnapshotKeeper* snapshots_;
    TesterReport* report_;
    LineFile* keyEvents_;
    OverrunWatch overrun_;
};

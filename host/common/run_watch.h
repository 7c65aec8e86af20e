// host/common/run_watch.h: what a frontend on real time notes while the program runs, besides
// showing it: the recording, the snapshots asked for, the tester's report and the live key
// log. The host hands every event of the machine and every key event over; each output it
// was not asked for is simply absent.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "host/common/key_event_log.h"
#include "host/common/key_positions.h"
#include "host/common/overrun_watch.h"
#include "host/common/recorder.h"
#include "host/common/snapshots.h"
#include "host/common/tester_report.h"

class Machine;

class RunWatch {
public:
    // Any may be null. The log's flags and held counts are the report's: a log without a
    // report gets its lines with neither.
    RunWatch(Recorder* recorder, SnapshotKeeper* snapshots, TesterReport* report, KeyLogSink* log = nullptr)
        : recorder_(recorder), snapshots_(snapshots), report_(report), log_(log)
    {
    }

    // A key held past StuckAfterMs by the frame's start is logged then, once a hold.
    void FrameStarted(uint64_t frame, const Machine& machine);
    void WaitStarted(uint64_t frame, uint32_t wait, bool inRetrace);
    void BusyAcrossFrameStart(uint64_t frame);
    void KeyByteTaken(uint8_t b);
    // A key event at ns from the run's start, and how many bytes it sent.
    void KeyEvent(uint64_t ns, const KeyPosition& key, KeyAction action, std::size_t bytes);
    // The same with what the log says of it: the host's name of the key and the bytes it
    // sent; key is nullptr for a key the PC keyboard does not have, which sent nothing.
    void KeyEvent(uint64_t ns, const KeyPosition* key, std::string_view hostName, KeyAction action,
                  std::span<const uint8_t> bytes);

private:
    Recorder* recorder_;
    SnapshotKeeper* snapshots_;
    TesterReport* report_;
    KeyLogSink* log_;
    OverrunWatch overrun_;
    std::map<uint8_t, std::string> hostNames_;  // of each key's last press, for its stuck line
};

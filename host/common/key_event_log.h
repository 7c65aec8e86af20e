// host/common/key_event_log.h: the live log of key events, one line per event, the same in every
// frontend: the page's event log and keyzone --log. A line says when (ms from the start of
// the run's first frame), which key (its name as the tester's report gives it, and the
// host's own name for it: KeyboardEvent.code, SDL's scancode name), what happened (press,
// release or the host's auto-repeat), the set-1 bytes it sent, how many keys are held after
// it, and the report's flags: chatter, of either kind, exactly when the report counts it,
// and a key held longer than StuckAfterMs, said once as its hold passes that and on every
// event of that hold after.
//
//     812.4 ms  «A»  KeyQ  press  10  held 1
//     841.0 ms  «A»  KeyQ  release  90  held 0  CHATTER: let go 28.6 ms after its press
//    6120.0 ms  «Espace»  Space  stuck  -  held 1  STUCK: held 5.0 s
//    6500.2 ms  -  F13  press  nothing sent: no such key on a PC keyboard  held 1
//
// RunWatch (host/common/run_watch.h) makes the entries from the key events a host hands it
// and gives them to the KeyLogSink it was built with; a frontend writes KeyLogLine of each
// where its user reads them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/common/key_positions.h"
#include "host/common/tester_report.h"
#include "support/keyboard_keys.h"

struct KeyLogEntry {
    uint64_t ns = 0;                   // from the start of the run's first frame
    const KeyboardKey* key = nullptr;  // nullptr: a key the PC keyboard does not have; it sent nothing
    std::string hostName;              // the host's name of the key, as it gave it (may be empty)
    KeyAction action = KeyAction::Press;
    bool stuckNotice = false;          // no event: the key has just been held past StuckAfterMs
    std::vector<uint8_t> bytes;        // handed to the emulated keyboard
    std::size_t heldNow = 0;           // keys held after the event
    KeyJudgement judgement;            // the report's verdict on the event
};

// The entry as one line of text, without its line end.
std::string KeyLogLine(const KeyLogEntry& entry);
// The entry as one JSON object on one line: {"t_ms": 812.4, "name": "A" (null without a
// key), "code": "KeyQ", "action": "press"|"release"|"repeat"|"stuck", "bytes": "10",
// "held": 1, "chatter": null or {"kind": "pressed-again"|"let-go", "gap_ms": 28.6},
// "stuck": false}.
std::string KeyLogJson(const KeyLogEntry& entry);

// Where a RunWatch hands each entry, in the order of the events.
class KeyLogSink {
public:
    virtual ~KeyLogSink() = default;
    virtual void Logged(const KeyLogEntry& entry) = 0;
};

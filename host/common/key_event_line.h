// host/common/key_event_line.h: one key event as a line of a live log, the same in every
// frontend, so that a tester reads the terminal's log and the page's alike:
//
//     1234.5 ms  press    "A"  scancode 20  10  held 1  chatter
//     5301.0 ms  release  "A"  scancode 20  90  held 0  stuck
//       80.2 ms  press    no PC key  scancode 104  none  held 0
//
// the time since the run's first frame, what the key did, its name as the tester's report
// gives it (quoted: names such as "; ." hold spaces), the frontend's own code for it, the
// set-1 bytes sent, the keys held after it, and the report's flags for it.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "host/common/key_positions.h"
#include "host/common/tester_report.h"

struct KeyEventFacts {
    uint64_t ns = 0;                 // since the run's first frame
    const char* name = nullptr;      // the report's name for the key; nullptr for a key a PC keyboard lacks
    std::string hostCode;            // the frontend's own: "scancode 20", "KeyQ"
    KeyAction action = KeyAction::Press;
    std::span<const uint8_t> bytes;  // the set-1 bytes the event sent
    KeyVerdict verdict;              // held now, chatter and stuck, as the report counted the event
};

// The line, without its line end.
std::string KeyEventLine(const KeyEventFacts& e);

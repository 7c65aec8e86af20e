// host/common/tester_report.h: what a tester of a keyboard wants to know at the end of a
// run: which keys were pressed and how long held, which never, how many were held at once,
// which chattered (pressed again or let go too soon to be a finger), the typematic delay
// and rate the host's keyboard gave, and what the run came to. It is computed from the key
// events the frontend handed over, by position, so every frontend gives the same report.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/common/key_positions.h"
#include "platform/program_end.h"

constexpr uint64_t DefaultChatterMs = 30;
constexpr uint64_t MaxChatterMs = 10'000;
// A key held longer than this is more likely stuck than held by a finger.
constexpr uint64_t StuckMs = 5'000;

// How the run ended, as the frontend says it.
struct ReportedEnd {
    std::string kind;     // "exit", "run-time-error", "fault", "window-closed", "signal", "display-lost"
    std::string message;  // one line for a human
    int status = 0;       // the frontend's exit status
};

// The program's own ends in those words; none for a stop, which only the frontend can name.
std::optional<ReportedEnd> ProgramReportedEnd(const ProgramEnd& end, int status);

// What one key event came to as the report counts it, for a log that says it as it happens.
struct KeyVerdict {
    bool counted = false;     // an event of a key of the keyboard that the report took
    bool chatter = false;     // a press soon after its release, or a release soon after its press
    bool stuck = false;       // the key had been held longer than StuckMs
    std::size_t heldNow = 0;  // keys held after the event
};

class TesterReport {
public:
    explicit TesterReport(uint64_t chatterMs = DefaultChatterMs) : chatterNs_(chatterMs * 1'000'000), chatterMs_(chatterMs) {}

    // A key event at ns from the start of the run; an index that is no key is ignored, and
    // so are a release or a repeat of a key not held (pressed before the window had the
    // focus). A press of a key already held ends that hold: its release was lost.
    KeyVerdict Key(uint64_t ns, uint8_t scanIndex, KeyAction action);
    void BytesSent(std::size_t count) { bytesSent_ += count; }
    void OverrunDelivered() { ++overrunBytes_; }
    void OverrunShown() { ++overrunShown_; }

    // The report at lengthNs from the start; keys still held count as held until then.
    std::string Json(uint64_t lengthNs, const ReportedEnd& end) const;
    std::string Summary(uint64_t lengthNs, const ReportedEnd& end) const;

private:
    struct KeyFacts {
        unsigned presses = 0;
        uint64_t longestHoldNs = 0;
        unsigned chatter = 0;
        uint64_t shortestChatterNs = 0;
        bool held = false;
        uint64_t heldSince = 0;
        bool released = false;  // lastRelease is set
        uint64_t lastRelease = 0;
        bool repeated = false;  // in this hold
        uint64_t lastRepeat = 0;
    };

    // True when the gap is short enough to be chatter.
    bool Chattered(KeyFacts& key, uint64_t gapNs);
    static uint64_t LongestHold(const KeyFacts& key, uint64_t lengthNs);

    uint64_t chatterNs_, chatterMs_;
    std::map<uint8_t, KeyFacts> keys_;
    std::set<uint8_t> held_;
    std::set<uint8_t> mostHeld_;
    std::vector<uint64_t> repeatDelays_, repeatIntervals_;
    std::size_t bytesSent_ = 0, overrunBytes_ = 0, overrunShown_ = 0;
};

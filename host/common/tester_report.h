// host/common/tester_report.h: what a tester of a keyboard wants to know at the end of a run: which
// keys were pressed and how long held, which never, how many were held at once, which
// chattered (pressed again or let go too soon to be a finger), the typematic delay and rate
// the host's keyboard gave, and what the run came to. It is computed from the key events the
// frontend handed over, by position, so every frontend gives the same report; and it judges
// each event as it comes, so that a live log flags chatter exactly when the report counts it.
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
// A key held longer than this is flagged as stuck while it is held.
constexpr uint64_t StuckAfterMs = 5'000;

// How the run ended, as the frontend says it.
struct ReportedEnd {
    std::string kind;     // "exit", "run-time-error", "fault", "window-closed", "signal", "display-lost"
    std::string message;  // one line for a human
    int status = 0;       // the frontend's exit status
};

// The program's own ends in those words; none for a stop, which only the frontend can name.
std::optional<ReportedEnd> ProgramReportedEnd(const ProgramEnd& end, int status);

// The two ways a key chatters.
enum class Chatter : uint8_t {
    None,
    PressedSoonAfterRelease,  // pressed again within the threshold of its release
    ReleasedSoonAfterPress,   // let go within the threshold of its press
};

// What the report made of one key event.
struct KeyJudgement {
    bool counted = false;            // false for an event the report leaves out (see Key)
    Chatter chatter = Chatter::None;
    uint64_t gapNs = 0;              // with chatter: the gap it was judged on
    uint64_t heldNs = 0;             // a repeat or a release: how long the key had been held
    bool stuck = false;              // a repeat or a release of a key held past StuckAfterMs
};

class TesterReport {
public:
    explicit TesterReport(uint64_t chatterMs = DefaultChatterMs) { SetChatterMs(chatterMs); }

    // A key event at ns from the start of the run; an index that is no key is ignored, and
    // so are a release or a repeat of a key not held (pressed before the window had the
    // focus). A press of a key already held ends that hold: its release was lost.
    KeyJudgement Key(uint64_t ns, uint8_t scanIndex, KeyAction action);
    void BytesSent(std::size_t count) { bytesSent_ += count; }
    void OverrunDelivered() { ++overrunBytes_; }
    void OverrunShown() { ++overrunShown_; }

    // Another threshold (at most MaxChatterMs): the chatter of the whole run is counted
    // again with it, and later events are judged by it.
    void SetChatterMs(uint64_t ms);
    uint64_t ChatterMs() const { return chatterMs_; }

    std::size_t HeldNow() const { return heldOrder_.size(); }
    std::size_t MostHeld() const { return mostHeld_.size(); }
    // The keys held now, in the order they went down.
    const std::vector<uint8_t>& Held() const { return heldOrder_; }
    // The keys that chattered so far, by the threshold now, in keyboard order.
    std::vector<uint8_t> Chattered() const;
    // The keys held at ns for longer than StuckAfterMs, in the order they went down.
    std::vector<uint8_t> Stuck(uint64_t ns) const;
    // Those of them not given before in the same hold: each stuck hold once.
    std::vector<uint8_t> NewlyStuck(uint64_t ns);
    // How long the key has been held at ns; 0 when it is up.
    uint64_t HeldFor(uint8_t scanIndex, uint64_t ns) const;

    // The report at lengthNs from the start; keys still held count as held until then.
    // extraFields: more members for the JSON object, each line `  "name": value`, joined by
    // ",\n" (a frontend's own, after the report's).
    std::string Json(uint64_t lengthNs, const ReportedEnd& end, const std::string& extraFields = {}) const;
    std::string Summary(uint64_t lengthNs, const ReportedEnd& end) const;

private:
    struct KeyFacts {
        unsigned presses = 0;
        uint64_t longestHoldNs = 0;
        // Every hold and every gap before a press again of up to MaxChatterMs: what any
        // threshold would count.
        std::vector<uint64_t> shortSpans;
        bool held = false;
        uint64_t heldSince = 0;
        bool saidStuck = false;  // in this hold
        bool released = false;   // lastRelease is set
        uint64_t lastRelease = 0;
        bool repeated = false;   // in this hold
        uint64_t lastRepeat = 0;
    };
    struct ChatterCount {
        unsigned count = 0;
        uint64_t shortestNs = 0;
    };

    // True when span, a hold or a gap, is chatter by the threshold now.
    bool Chattered(KeyFacts& key, uint64_t spanNs);
    ChatterCount CountChatter(const KeyFacts& key) const;
    static uint64_t LongestHold(const KeyFacts& key, uint64_t lengthNs);
    void Unhold(uint8_t scanIndex);  // off the list of keys held

    uint64_t chatterNs_ = 0, chatterMs_ = 0;
    std::map<uint8_t, KeyFacts> keys_;
    std::vector<uint8_t> heldOrder_;  // the keys held now, in the order they went down
    std::set<uint8_t> mostHeld_;
    std::vector<uint64_t> repeatDelays_, repeatIntervals_;
    std::size_t bytesSent_ = 0, overrunBytes_ = 0, overrunShown_ = 0;
};

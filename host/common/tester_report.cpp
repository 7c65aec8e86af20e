// host/common/tester_report.cpp: the tester's report, counted event by event and written as JSON
// or as a few lines for a terminal.
#include "host/common/tester_report.h"

#include <algorithm>
#include <cstdio>

#include "host/common/final_state_json.h"
#include "support/keyboard_keys.h"

namespace {

// Gathers facts on each key from a stream of timed key events and puts them out as JSON or as
// lines of text. Key updates the holds, the spans and the repeats and returns its judgement of
// that one event; the stuck checks read the list of held keys between events. Short spans are kept
// with their lengths and counted against the chatter limit only when asked for, so the totals
// follow the limit in force at that moment.
constexpr uint64_t NsPerMs = 1'000'000;

// Times come from the host's clock and are kept in order; a step back counts as no time.
uint64_t Since(uint64_t from, uint64_t to) { return to > from ? to - from : 0; }

std::string Fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Ms(uint64_t ns) { return Fixed(double(ns) / 1e6, 1); }

// item added at the end of a list that separator joins.
void AddTo(std::string& list, const char* separator, const std::string& item)
{
    if (!list.empty()) list += separator;
    list += item;
}

// A key's name in the summary: names such as "; ." and ", ?" hold the punctuation that
// would otherwise join them, and no name holds a guillemet.
std::string Named(const char* name) { return std::string("«") + name + "»"; }

// "1 time", "2 times".
std::string Counted(std::size_t n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

// Needs at least one value, so callers test for an empty list first. The vector is a copy, which
// leaves the caller's order alone. An even count takes the mean of the middle two: 30 and 40 give
// 35.
double Median(std::vector<uint64_t> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? double(values[n / 2]) : (double(values[n / 2 - 1]) + double(values[n / 2])) / 2;
}

// Repeats a second, from the intervals between them.
double RatePerSecond(const std::vector<uint64_t>& intervalsNs) { return 1e9 / std::max(1.0, Median(intervalsNs)); }

}  // namespace

// The message carries the program's whole code while status is what the caller passes. With
// ExitStatusOf, a code of 256 reads as 256 here beside a status of 0. A stopped run gives nothing,
// so its caller has to word that end.
std::optional<ReportedEnd> ProgramReportedEnd(const ProgramEnd& end, int status)
{
    switch (end.kind) {
    case EndKind::Exit: return ReportedEnd{"exit", "the program exited with code " + std::to_string(end.code), status};
    case EndKind::RunTimeError: return ReportedEnd{"run-time-error", end.message, status};
    // The machine's message names the fault already: "platform fault: hlt with interrupts off".
    case EndKind::Fault: return ReportedEnd{"fault", end.message, status};
    case EndKind::Stopped: break;
    }
    return std::nullopt;
}

void TesterReport::SetChatterMs(uint64_t ms)
{
    // Limited before the multiplication, and to the same bound up to which Chattered keeps spans:
    // a higher limit would ask about spans that were not kept.
    chatterMs_ = std::min(ms, MaxChatterMs);
    chatterNs_ = chatterMs_ * NsPerMs;
}

bool TesterReport::Chattered(KeyFacts& key, uint64_t spanNs)
{
    // Kept even when it lies above the current limit, so that raising the limit later can still
    // count it. The answer returned goes by the limit of now.
    if (spanNs <= MaxChatterMs * NsPerMs) key.shortSpans.push_back(spanNs);
    return spanNs <= chatterNs_;
}

TesterReport::ChatterCount TesterReport::CountChatter(const KeyFacts& key) const
{
    ChatterCount c;
    for (uint64_t span : key.shortSpans) {
        if (span > chatterNs_) continue;
        // The first span is recognised by the count, since 0 is a possible length: a clock that
        // steps back gives it.
        if (c.count == 0 || span < c.shortestNs) c.shortestNs = span;
        ++c.count;
    }
    return c;
}

KeyJudgement TesterReport::Key(uint64_t ns, uint8_t scanIndex, KeyAction action)
{
    KeyJudgement judged;
    // An index without a key on the keyboard is returned uncounted, before keys_ could gain an
    // entry for it.
    if (!KeyboardKeyOf(scanIndex)) return judged;
    KeyFacts& key = keys_[scanIndex];
    switch (action) {
    case KeyAction::Press:
        // A press of a key already held means its release was missed. The old hold is ended here
        // for the longest hold, and the key leaves the held list so that it is not entered twice.
        // With no release time to measure from, it is not judged as chatter.
        if (key.held) {
            key.longestHoldNs = std::max(key.longestHoldNs, Since(key.heldSince, ns));
            Unhold(scanIndex);
        } else if (key.released && Chattered(key, Since(key.lastRelease, ns))) {
            judged.chatter = Chatter::PressedSoonAfterRelease;
            judged.gapNs = Since(key.lastRelease, ns);
        }
        ++key.presses;
        key.held = true;
        key.heldSince = ns;
        // A new hold may be reported as stuck again and measures its own delay to the first
        // repeat.
        key.saidStuck = false;
        key.repeated = false;
        heldOrder_.push_back(scanIndex);
        // Only a larger number replaces the set, so the first combination of the greatest size
        // stays: A with B, then later C with D, leaves A and B.
        if (heldOrder_.size() > mostHeld_.size()) mostHeld_ = std::set<uint8_t>(heldOrder_.begin(), heldOrder_.end());
        break;
    case KeyAction::Repeat:
        // A repeat without a known press has no start to measure from and is left uncounted.
        if (!key.held) return judged;
        // A press at 0 ms with repeats at 500, 533 and 566 gives one delay of 500 and two
        // intervals of 33. The delay is kept apart because it would distort the rate.
        if (key.repeated) {
            repeatIntervals_.push_back(Since(key.lastRepeat, ns));
        } else {
            repeatDelays_.push_back(Since(key.heldSince, ns));
        }
        key.repeated = true;
        key.lastRepeat = ns;
        judged.heldNs = Since(key.heldSince, ns);
        break;
    case KeyAction::Release: {
        if (!key.held) return judged;
        const uint64_t hold = Since(key.heldSince, ns);
        key.longestHoldNs = std::max(key.longestHoldNs, hold);
        // The hold itself is the span here: a press at 100 ms released at 102 counts as 2 ms. At a
        // press the span is the gap since the last release, so one bounce can add to both kinds.
        if (Chattered(key, hold)) {
            judged.chatter = Chatter::ReleasedSoonAfterPress;
            judged.gapNs = hold;
        }
        judged.heldNs = hold;
        key.held = false;
        // Lets the next press measure its gap; before a first release there is none to measure.
        key.released = true;
        key.lastRelease = ns;
        Unhold(scanIndex);
        break;
    }
    }
    judged.counted = true;
    // A hold of exactly StuckAfterMs is not stuck yet. Uncounted events have returned earlier and
    // do not get this far.
    judged.stuck = action != KeyAction::Press && judged.heldNs > StuckAfterMs * NsPerMs;
    return judged;
}

// Keys come in the keyboard's order, not in the order in which they chattered.
std::vector<uint8_t> TesterReport::Chattered() const
{
    std::vector<uint8_t> keys;
    for (const KeyboardKey& k : KeyboardKeys()) {
        const auto found = keys_.find(k.scanIndex);
        if (found != keys_.end() && CountChatter(found->second).count > 0) keys.push_back(k.scanIndex);
    }
    return keys;
}

std::vector<uint8_t> TesterReport::Stuck(uint64_t ns) const
{
    // Keys come in the order of their presses. Unlike NewlyStuck this marks nothing, so asking
    // again gives the same keys.
    std::vector<uint8_t> keys;
    for (uint8_t index : heldOrder_)
        if (HeldFor(index, ns) > StuckAfterMs * NsPerMs) keys.push_back(index);
    return keys;
}

std::vector<uint8_t> TesterReport::NewlyStuck(uint64_t ns)
{
    // Asked at every frame start: the keys held are looked at once, with no list between.
    std::vector<uint8_t> keys;
    for (uint8_t index : heldOrder_) {
        // A key enters the held list only after its entry in keys_ was made, and entries are not
        // removed, so at finds it.
        KeyFacts& key = keys_.at(index);
        if (key.saidStuck || Since(key.heldSince, ns) <= StuckAfterMs * NsPerMs) continue;
        // Keeps the later frame starts of the same hold from naming the key again; the next press
        // clears it.
        key.saidStuck = true;
        keys.push_back(index);
    }
    return keys;
}

void TesterReport::Unhold(uint8_t scanIndex)
{
    heldOrder_.erase(std::remove(heldOrder_.begin(), heldOrder_.end(), scanIndex), heldOrder_.end());
}

uint64_t TesterReport::HeldFor(uint8_t scanIndex, uint64_t ns) const
{
    const auto found = keys_.find(scanIndex);
    // A key that is unknown or not held gives 0, which is below the stuck limit.
    return found != keys_.end() && found->second.held ? Since(found->second.heldSince, ns) : 0;
}

uint64_t TesterReport::LongestHold(const KeyFacts& key, uint64_t lengthNs)
{
    // A key still down at the end has no release to close its hold, so the run's length serves as
    // the end. Pressed at 8 s in a run of 10 s, it counts 2 s.
    return key.held ? std::max(key.longestHoldNs, Since(key.heldSince, lengthNs)) : key.longestHoldNs;
}

std::string TesterReport::Json(uint64_t lengthNs, const ReportedEnd& end, const std::string& extraFields) const
{
    // Stands for a key without any event, so that it is listed too, with zero presses and a hold
    // of 0.
    const KeyFacts none;
    std::string keys, never, chatter;
    for (const KeyboardKey& k : KeyboardKeys()) {
        const auto found = keys_.find(k.scanIndex);
        const KeyFacts& f = found != keys_.end() ? found->second : none;
        const std::string name = JsonString(k.name);
        const std::string entry = "    {\"name\": " + name + ", \"scan_index\": " + std::to_string(k.scanIndex);
        AddTo(keys, ",\n", entry + ", \"presses\": " + std::to_string(f.presses) +
                               ", \"longest_hold_ms\": " + Ms(LongestHold(f, lengthNs)) + "}");
        if (f.presses == 0) AddTo(never, ", ", name);
        const ChatterCount c = CountChatter(f);
        if (c.count > 0)
            AddTo(chatter, ",\n", entry + ", \"count\": " + std::to_string(c.count) +
                                      ", \"shortest_gap_ms\": " + Ms(c.shortestNs) + "}");
    }
    std::string mostHeld;
    // Walks the keyboard's table so that the names come in its order rather than by scan index.
    for (const KeyboardKey& k : KeyboardKeys())
        if (mostHeld_.count(k.scanIndex)) AddTo(mostHeld, ", ", JsonString(k.name));

    std::string typematic = "null";
    // Tested because Median needs a value. A single repeat gives a delay but no interval: then
    // typematic is an object whose rate is null, while no repeat at all makes the whole field
    // null.
    if (!repeatDelays_.empty()) {
        // The rate is a thousand million nanoseconds over the median interval: 40 ms between
        // repeats gives 25.0.
        const std::string rate = repeatIntervals_.empty() ? "null" : Fixed(RatePerSecond(repeatIntervals_), 1);
        // A hold's first repeat is in the delays and the others are in the intervals, so the sum
        // counts each repeat once.
        typematic = "{\"delay_ms\": " + Fixed(Median(repeatDelays_) / 1e6, 1) + ", \"rate_per_s\": " + rate +
                    ", \"repeats\": " + std::to_string(repeatDelays_.size() + repeatIntervals_.size()) + "}";
    }
    std::string j = "{\n";
    j += "  \"run\": {\"length_s\": " + Fixed(double(lengthNs) / 1e9, 3) + ", \"bytes_sent\": " + std::to_string(bytesSent_) +
         ", \"overrun_bytes\": " + std::to_string(overrunBytes_) + ", \"tampon_plein_shown\": " + std::to_string(overrunShown_) +
         ",\n          \"end\": " + JsonString(end.kind) + ", \"end_message\": " + JsonString(end.message) +
         ", \"exit_status\": " + std::to_string(end.status) + "},\n";
    j += "  \"chatter_ms\": " + std::to_string(chatterMs_) + ",\n";
    j += "  \"keys\": [\n" + keys + "\n  ],\n";
    j += "  \"never_pressed\": [" + never + "],\n";
    j += "  \"most_held\": {\"count\": " + std::to_string(mostHeld_.size()) + ", \"keys\": [" + mostHeld + "]},\n";
    j += "  \"chatter\": [" + (chatter.empty() ? std::string() : "\n" + chatter + "\n  ") + "],\n";
    j += "  \"typematic\": " + typematic;
    // The extra text goes in as it stands: it must be complete JSON members, with no comma before
    // or after them.
    if (!extraFields.empty()) j += ",\n" + extraFields;
    return j + "\n}\n";
}

std::string TesterReport::Summary(uint64_t lengthNs, const ReportedEnd& end) const
{
    std::string never, chatter, mostHeld;
    std::size_t pressed = 0, neverCount = 0;
    for (const KeyboardKey& k : KeyboardKeys()) {
        const auto found = keys_.find(k.scanIndex);
        // An entry alone does not prove a press: a repeat or a release that came without one
        // creates it too.
        if (found == keys_.end() || found->second.presses == 0) {
            AddTo(never, ", ", Named(k.name));
            ++neverCount;
            continue;
        }
        ++pressed;
        const ChatterCount c = CountChatter(found->second);
        if (c.count > 0)
            chatter += "\n  " + Named(k.name) + ": " + Counted(c.count, "time", "times") + ", the shortest gap " +
                       Ms(c.shortestNs) + " ms";
        if (mostHeld_.count(k.scanIndex)) AddTo(mostHeld, ", ", Named(k.name));
    }
    const std::size_t all = KeyboardKeys().size();
    std::string s = "Keyzone's report on the keyboard\n";
    s += "Run: " + Fixed(double(lengthNs) / 1e9, 1) + " s, " + end.message + "; " + Counted(bytesSent_, "byte", "bytes") +
         " sent, " + Counted(overrunBytes_, "overrun byte", "overrun bytes") + " delivered, \"TAMPON PLEIN\" shown " +
         Counted(overrunShown_, "time", "times") + "\n";
    // A run without a key has nothing more to say than that.
    if (pressed == 0) return s + "Keys pressed: none of " + std::to_string(all) + "\n";
    // Past this point at least one key was pressed, so the set of most held keys is not empty
    // either.
    s += "Keys pressed: " + std::to_string(pressed) + " of " + std::to_string(all) + "\n";
    s += "Never pressed" + (neverCount == 0 ? std::string(": none") : " (" + std::to_string(neverCount) + "): " + never) + "\n";
    s += "Most held at once: " + Counted(mostHeld_.size(), "key", "keys") + " (" + mostHeld + ")\n";
    // Each chatter entry opens with its own line break, so the list starts below this heading
    // while "none" stays beside it.
    s += "Chatter (within " + std::to_string(chatterMs_) + " ms):" + (chatter.empty() ? std::string(" none") : chatter) + "\n";
    if (repeatDelays_.empty()) {
        s += "Typematic: no repeats\n";
    } else {
        const std::size_t repeats = repeatDelays_.size() + repeatIntervals_.size();
        s += "Typematic: delay " + Fixed(Median(repeatDelays_) / 1e6, 0) + " ms";
        // The rate is left out when no hold repeated twice, as there is then no interval to take a
        // median of.
        if (!repeatIntervals_.empty()) s += ", rate " + Fixed(RatePerSecond(repeatIntervals_), 1) + " a second";
        s += repeats == 1 ? " (1 repeat)\n" : " (medians of " + std::to_string(repeats) + " repeats)\n";
    }
    return s;
}

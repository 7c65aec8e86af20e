// host/common/tester_report.cpp: the tester's report, counted event by event and written as
// JSON or as a few lines for a terminal.
#include "host/common/tester_report.h"

#include <algorithm>
#include <cstdio>

#include "host/common/final_state_json.h"
#include "support/keyboard_keys.h"

namespace {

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

double Median(std::vector<uint64_t> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? double(values[n / 2]) : (double(values[n / 2 - 1]) + double(values[n / 2])) / 2;
}

// Repeats a second, from the intervals between them.
double RatePerSecond(const std::vector<uint64_t>& intervalsNs) { return 1e9 / std::max(1.0, Median(intervalsNs)); }

}  // namespace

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

bool TesterReport::Chattered(KeyFacts& key, uint64_t gapNs)
{
    if (gapNs > chatterNs_) return false;
    if (key.chatter == 0 || gapNs < key.shortestChatterNs) key.shortestChatterNs = gapNs;
    ++key.chatter;
    return true;
}

KeyVerdict TesterReport::Key(uint64_t ns, uint8_t scanIndex, KeyAction action)
{
    KeyVerdict verdict;
    verdict.heldNow = held_.size();
    if (!KeyboardKeyOf(scanIndex)) return verdict;
    KeyFacts& key = keys_[scanIndex];
    const bool stuck = key.held && Since(key.heldSince, ns) > StuckMs * 1'000'000;
    switch (action) {
    case KeyAction::Press:
        if (key.held) {
            key.longestHoldNs = std::max(key.longestHoldNs, Since(key.heldSince, ns));
        } else if (key.released) {
            verdict.chatter = Chattered(key, Since(key.lastRelease, ns));
        }
        ++key.presses;
        key.held = true;
        key.heldSince = ns;
        key.repeated = false;
        held_.insert(scanIndex);
        if (held_.size() > mostHeld_.size()) mostHeld_ = held_;
        break;
    case KeyAction::Repeat:
        if (!key.held) return verdict;
        if (key.repeated) {
            repeatIntervals_.push_back(Since(key.lastRepeat, ns));
        } else {
            repeatDelays_.push_back(Since(key.heldSince, ns));
        }
        key.repeated = true;
        key.lastRepeat = ns;
        verdict.stuck = stuck;
        break;
    case KeyAction::Release: {
        if (!key.held) return verdict;
        const uint64_t hold = Since(key.heldSince, ns);
        key.longestHoldNs = std::max(key.longestHoldNs, hold);
        verdict.chatter = Chattered(key, hold);
        verdict.stuck = stuck;
        key.held = false;
        key.released = true;
        key.lastRelease = ns;
        held_.erase(scanIndex);
        break;
    }
    }
    verdict.counted = true;
    verdict.heldNow = held_.size();
    return verdict;
}

uint64_t TesterReport::LongestHold(const KeyFacts& key, uint64_t lengthNs)
{
    return key.held ? std::max(key.longestHoldNs, Since(key.heldSince, lengthNs)) : key.longestHoldNs;
}

std::string TesterReport::Json(uint64_t lengthNs, const ReportedEnd& end) const
{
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
        if (f.chatter > 0)
            AddTo(chatter, ",\n", entry + ", \"count\": " + std::to_string(f.chatter) +
                                      ", \"shortest_gap_ms\": " + Ms(f.shortestChatterNs) + "}");
    }
    std::string mostHeld;
    for (const KeyboardKey& k : KeyboardKeys())
        if (mostHeld_.count(k.scanIndex)) AddTo(mostHeld, ", ", JsonString(k.name));

    std::string typematic = "null";
    if (!repeatDelays_.empty()) {
        const std::string rate = repeatIntervals_.empty() ? "null" : Fixed(RatePerSecond(repeatIntervals_), 1);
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
    j += "  \"typematic\": " + typematic + "\n";
    return j + "}\n";
}

std::string TesterReport::Summary(uint64_t lengthNs, const ReportedEnd& end) const
{
    std::string never, chatter, mostHeld;
    unsigned pressed = 0;
    for (const KeyboardKey& k : KeyboardKeys()) {
        const auto found = keys_.find(k.scanIndex);
        if (found == keys_.end() || found->second.presses == 0) {
            AddTo(never, ", ", k.name);
            continue;
        }
        ++pressed;
        const KeyFacts& f = found->second;
        if (f.chatter > 0)
            chatter += std::string("\n  ") + k.name + ": " + std::to_string(f.chatter) + " time" + (f.chatter > 1 ? "s" : "") +
                       ", the shortest gap " + Ms(f.shortestChatterNs) + " ms";
        if (mostHeld_.count(k.scanIndex)) AddTo(mostHeld, ", ", k.name);
    }
    std::string s = "Keyzone's report on the keyboard\n";
    s += "Run: " + Fixed(double(lengthNs) / 1e9, 1) + " s, " + end.message + "; " + std::to_string(bytesSent_) +
         " bytes sent, " + std::to_string(overrunBytes_) + " overrun bytes delivered, \"TAMPON PLEIN\" shown " +
         std::to_string(overrunShown_) + " time" + (overrunShown_ == 1 ? "" : "s") + "\n";
    s += "Keys pressed: " + std::to_string(pressed) + " of " + std::to_string(KeyboardKeys().size()) + "\n";
    s += "Never pressed: " + (never.empty() ? std::string("none") : never) + "\n";
    s += "Most held at once: " + std::to_string(mostHeld_.size()) + (mostHeld.empty() ? "" : " (" + mostHeld + ")") + "\n";
    s += "Chatter (within " + std::to_string(chatterMs_) + " ms):" + (chatter.empty() ? std::string(" none") : chatter) + "\n";
    if (repeatDelays_.empty()) {
        s += "Typematic: no repeats\n";
    } else {
        s += "Typematic: delay " + Fixed(Median(repeatDelays_) / 1e6, 0) + " ms";
        if (!repeatIntervals_.empty()) s += ", rate " + Fixed(RatePerSecond(repeatIntervals_), 1) + " a second";
        s += " (medians of " + std::to_string(repeatDelays_.size() + repeatIntervals_.size()) + " repeats)\n";
    }
    return s;
}

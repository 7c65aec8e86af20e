// host/trace_log.cpp: the trace file of keyzone.
#include "host/trace_log.h"

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "app/viewer_colours.h"

namespace {

// Writes a text trace that pairs key events with the first present showing their effect. Key
// numbers each event and, when the key has a colour of its own, leaves it in pending_ under its
// scan index; Presented lists and removes the pending events whose expected colour is now in the
// DAC.
constexpr uint8_t Extended = 0xE0;
constexpr uint8_t BreakBit = 0x80;
bool Shows(const ScreenState& s, int index, bool press)
{
    const DacTriple want = press ? KeyHeldColour : KeyUpColour;
    // The DAC is a flat array of three bytes per entry: index 30 is read from bytes 90, 91 and 92.
    const std::size_t at = std::size_t(index) * 3;
    return s.dac[at] == want.red && s.dac[at + 1] == want.green && s.dac[at + 2] == want.blue;
}

}  // namespace

uint64_t MonotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return uint64_t(t.tv_sec) * 1'000'000'000u + uint64_t(t.tv_nsec);
}

int ColouredScanIndex(const std::vector<uint8_t>& bytes)
{
    int index = -1;
    if (bytes.size() == 1 && bytes[0] != Extended) {
        // Make and break share one index: 1Eh and 9Eh both give 30.
        index = bytes[0] & ~BreakBit;
    } else if (bytes.size() == 2 && bytes[0] == Extended) {
        // Keys behind E0 sit in the upper half, whichever of make or break came: E0 48 and E0 C8
        // both give 200.
        index = bytes[1] | BreakBit;
    }
    // Pause's entry shows the pause toggle, not the key.
    if (index < FirstKeyIndex || index > LastKeyIndex || index == PauseColourIndex) return -1;
    return index;
}

void TraceLog::Line(const std::string& text) { file_.WriteLine(text); }

void TraceLog::Key(uint64_t ns, const std::vector<uint8_t>& bytes, KeyAction action)
{
    if (!IsOpen()) return;
    // Repeats and keys without a colour take a number too, so the numbers in the file run without
    // gaps.
    const uint64_t seq = ++seq_;
    const int index = action == KeyAction::Repeat ? -1 : ColouredScanIndex(bytes);
    std::string line = "key " + std::to_string(ns) + " " + std::to_string(seq) + " ";
    if (index < 0) {
        line += action == KeyAction::Repeat ? "- repeat" : "- other";
    } else {
        const bool press = action == KeyAction::Press;
        line += std::to_string(index) + (press ? " down" : " up");
        // One entry per key: a release that comes before the press was shown replaces it, and that
        // press is then listed in no present line.
        pending_[index] = Pending{seq, press};
    }
    Line(line);
}

void TraceLog::Presented(uint64_t ns, const ScreenState& s)
{
    if (!IsOpen()) return;
    std::vector<uint64_t> shown;
    // Only mode 13h shows the key colours; the text screen's DAC means nothing to them.
    for (auto it = pending_.begin(); s.Graphics() && it != pending_.end();) {
        if (Shows(s, it->first, it->second.press)) {
            shown.push_back(it->second.seq);
            // erase returns the next entry, so the loop must not step again here.
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // pending_ is walked by key, not by time; sorting puts the events back in the order they came.
    std::sort(shown.begin(), shown.end());
    // Appended, not "present " + ...: GCC 12 at -O3 takes " " + s for an overlapping copy.
    std::string line = "present ";
    line += std::to_string(ns);
    for (uint64_t seq : shown) {
        line += ' ';
        line += std::to_string(seq);
    }
    Line(line);
}

void TraceLog::End(long peakRssKiB)
{
    Line("peak-rss-kib " + std::to_string(peakRssKiB));
}

long PeakRssKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;  // KiB on Linux
}

// host/common/trace_log.cpp: the trace file of keyzone.
#include "host/common/trace_log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <ctime>

#include "app/viewer_colours.h"
#include "app/viewer_lines.h"

namespace {

constexpr uint8_t Extended = 0xE0;
constexpr uint8_t BreakBit = 0x80;
bool Shows(const ScreenState& s, int index, bool press)
{
    const DacTriple want = press ? KeyHeldColour : KeyUpColour;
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
        index = bytes[0] & ~BreakBit;
    } else if (bytes.size() == 2 && bytes[0] == Extended) {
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
    const uint64_t seq = ++seq_;
    const int index = action == KeyAction::Repeat ? -1 : ColouredScanIndex(bytes);
    std::string line = "key " + std::to_string(ns) + " " + std::to_string(seq) + " ";
    if (index < 0) {
        line += action == KeyAction::Repeat ? "- repeat" : "- other";
    } else {
        const bool press = action == KeyAction::Press;
        line += std::to_string(index) + (press ? " down" : " up");
        pending_[index] = Pending{seq, press};
    }
    Line(line);
}

std::vector<uint8_t> TraceLog::Region(const ScreenState& s, int x, int y, int width)
{
    std::vector<uint8_t> pixels;
    if (!s.Graphics() || s.shown.size() < std::size_t(Mode13Bytes)) return pixels;
    for (int row = y; row < y + TextHeight; ++row)
        for (int column = x; column < x + width; ++column)
            pixels.push_back(s.shown[std::size_t(row * Mode13Width + column)]);
    return pixels;
}

void TraceLog::Presented(uint64_t ns, const ScreenState& s)
{
    if (!IsOpen()) return;
    std::vector<uint64_t> shown;
    // Only mode 13h shows the key colours; the text screen's DAC means nothing to them.
    for (auto it = pending_.begin(); s.Graphics() && it != pending_.end();) {
        if (Shows(s, it->first, it->second.press)) {
            shown.push_back(it->second.seq);
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(shown.begin(), shown.end());
    // Appended, not "present " + ...: GCC 12 at -O3 takes " " + s for an overlapping copy.
    std::string line = "present ";
    line += std::to_string(ns);
    for (uint64_t seq : shown) {
        line += ' ';
        line += std::to_string(seq);
    }
    // The character line and the upper case line change a frame before or after the key
    // colours; a benchmark tells them apart.
    std::vector<uint8_t> charLine = Region(s, CodeX, CharLineY, GlyphX + CharWidth - CodeX);
    std::vector<uint8_t> upperLine = Region(s, LockValueX, LockLineY[0], 3 * CharWidth);
    if (!charLine.empty() && !charLine_.empty() && charLine != charLine_) line += " char-line";
    if (!upperLine.empty() && !upperLine_.empty() && upperLine != upperLine_) line += " upper-line";
    charLine_ = std::move(charLine);
    upperLine_ = std::move(upperLine);
    Line(line);
}

void TraceLog::End(long peakRssKiB)
{
    Line("peak-rss-kib " + std::to_string(peakRssKiB));
}

// VmHWM, not getrusage: ru_maxrss carries the high-water mark of the process that
// launched this one across exec.
long PeakRssKiB()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
    std::fclose(status);
    return kib;
}

// host/common/trace_log.h: keyzone's --trace: when key events reached the window, when
// frames were presented, and which key changes each present was the first to show, on
// CLOCK_MONOTONIC, so that a benchmark can measure latency, presents and start-up from
// outside.
//
// Lines, each flushed at once so that a run cut short still leaves what it saw:
//   renderer NAME                  SDL's renderer and whether its framebuffer is accelerated
//   key NS SEQ INDEX down|up       SEQ counts key events from 1; INDEX the viewer's scan index
//   key NS SEQ - repeat|other      a typematic repeat, or a key with no single scan index
//   present NS [SEQ...] [char-line] [upper-line]
//                                  the pending key changes whose colour this frame shows;
//                                  whether the character line or the upper case line
//                                  changed since the last present
//   peak-rss-kib N                 at the end of the run
// A press is shown once the key's DAC entry is the held colour (0,63,0), a release once it
// is the colour of a key up (63,0,0). A key that changes again before its last change was
// shown drops that change: it is never listed.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/common/key_positions.h"
#include "host/common/line_file.h"
#include "support/result.h"
#include "host/common/screen_state.h"

uint64_t MonotonicNs();

// The viewer's index for the bytes of one key event (make code, E0 keys plus 128), or -1
// when they name no key that the viewer colours by its own index.
int ColouredScanIndex(const std::vector<uint8_t>& bytes);

class TraceLog {
public:
    // Fails with why the file cannot be written.
    Status Open(const std::string& path) { return file_.Open(path); }
    bool IsOpen() const { return file_.IsOpen(); }
    // Fails with the first line that could not be written.
    Status Close() { return file_.Close(); }

    void Line(const std::string& text);
    void Key(uint64_t ns, const std::vector<uint8_t>& bytes, KeyAction action);
    void Presented(uint64_t ns, const ScreenState& s);
    void End(long peakRssKiB);

private:
    struct Pending {
        uint64_t seq;
        bool press;
    };
    // The pixels of a strip of text of the viewer's, for telling when it changed.
    static std::vector<uint8_t> Region(const ScreenState& s, int x, int y, int width);

    LineFile file_;
    uint64_t seq_ = 0;
    std::vector<uint8_t> charLine_, upperLine_;  // as last presented
    std::map<int, Pending> pending_;  // by scan index: the last change not shown yet
};

// The process's peak resident set so far, in KiB.
long PeakRssKiB();

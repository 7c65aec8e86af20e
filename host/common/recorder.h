// host/common/recorder.h: a run of the window written down as a key script that keyzone-sim
// plays back: every byte the program took from port 60h, as the keyboard delivered it (an
// overrun's FFh included, bytes lost to a full buffer left out), in the frame and the wait
// in which the program took it, so that the replay hands it over in the same wait.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/common/line_file.h"
#include "support/result.h"

class Recorder {
public:
    // Fails with why the file cannot be written. The header follows once the machine it
    // describes is known.
    Status Open(const std::string& path) { return file_.Open(path); }
    void Header(const std::vector<std::string>& lines);
    bool IsOpen() const { return file_.IsOpen(); }

    // The program's waits as the machine counts them, in order.
    void FrameStarted(uint64_t frame);
    void WaitStarted(uint64_t frame, uint32_t wait, bool inRetrace);
    void BusyAcrossFrameStart(uint64_t frame);
    // A byte the program took, in the wait it is in or left last.
    void Taken(uint8_t b);
    // The last line written, then the frame the run ended in; fails with the first write
    // that failed. Nothing when it was never opened.
    Status Close();

private:
    void WriteLine();

    LineFile file_;
    uint64_t frame_ = 0;
    uint32_t wait_ = 0;
    bool inRetrace_ = false;
    bool started_ = false;  // a frame has begun
    uint64_t lastBusy_ = 0;  // the last frame that began while the program ran
    std::vector<uint8_t> pending_;  // taken in this wait, not written yet
};

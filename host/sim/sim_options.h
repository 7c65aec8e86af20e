// host/sim/sim_options.h: the command line of keyzone-sim.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/common/key_script.h"
#include "host/common/snapshots.h"
#include "support/result.h"

constexpr uint64_t DefaultStopFrame = 3000;

struct SimOptions {
    std::optional<std::string> drive;          // --drive, an existing folder; else the current one
    std::optional<std::string> keysFile;
    std::optional<uint64_t> stopFrame;         // --frames; else StopFrameFor the key script
    std::vector<SnapshotRequest> snapshots;
    std::optional<std::string> finalStateFile;
    std::optional<std::string> vramFile;
    std::vector<std::string> machineProfiles;  // --machine, applied in order
    bool help = false;
    bool version = false;
};

// args without the program name; a failure is one line naming the bad option.
Result<SimOptions> ParseSimOptions(const std::vector<std::string>& args);

// Where a run stops: at the start of a frame, after presenting it (--frames N), or at the
// end of one. Either way that frame is the last it presents.
struct SimStop {
    uint64_t frame = DefaultStopFrame;
    bool atFrameEnd = false;
};

// Where a run stops without --frames: at the start of frame 3000; for a recording made by
// keyzone, at the end of the frame its run ended in, as the window's run did; for a
// recording cut off before its end (keyzone killed), a second past its last line, if that
// is later than frame 3000.
SimStop StopFor(const KeyScript& script);
// The snapshot past the stop's frame, said as --snapshot's error; none when all are within.
Status CheckSnapshotFrames(const std::vector<SnapshotRequest>& snapshots, const SimStop& stop);

// What --help prints: the usage, a line per option, the exit statuses, the docs.
std::string SimHelp();

// host/sim_options.h: the command line of keyzone-sim.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pc/result.h"

constexpr uint64_t DefaultStopFrame = 3000;

struct SnapshotRequest {
    uint64_t frame = 0;
    std::string file;
};

struct SimOptions {
    std::optional<std::string> drive;          // --drive, an existing folder; else the current one
    std::optional<std::string> keysFile;
    uint64_t stopFrame = DefaultStopFrame;     // --frames
    std::vector<SnapshotRequest> snapshots;
    std::optional<std::string> finalStateFile;
    std::optional<std::string> vramFile;
    std::vector<std::string> machineProfiles;  // --machine, applied in order
    bool help = false;
    bool version = false;
};

// args without the program name; a failure is one line naming the bad option.
Result<SimOptions> ParseSimOptions(const std::vector<std::string>& args);

// What --help prints: the usage, a line per option, the exit statuses, the docs.
std::string SimHelp();

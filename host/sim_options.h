// host/sim_options.h: the command line of keyzone-sim.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

constexpr uint64_t DefaultStopFrame = 3000;

struct SnapshotRequest {
    uint64_t frame = 0;
    std::string file;
};

struct SimOptions {
    std::optional<std::string> keysFile;
    uint64_t stopFrame = DefaultStopFrame;   // --frames
    std::vector<SnapshotRequest> snapshots;
    std::optional<std::string> finalStateFile;
    std::optional<std::string> vramFile;
    std::vector<std::string> machineSpecs;   // applied in order
    bool help = false;
};

// args without the program name. Returns an empty string, or one line naming the bad
// option. Options take their value as the next argument or after "=".
std::string ParseSimOptions(const std::vector<std::string>& args, SimOptions& out);

extern const char SimUsage[];

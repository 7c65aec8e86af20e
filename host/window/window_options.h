// host/window/window_options.h: the command line of keyzone.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/common/snapshots.h"
#include "host/common/tester_report.h"
#include "support/result.h"

struct WindowOptions {
    std::optional<std::string> drive;          // --drive, an existing folder
    std::optional<std::string> keyLogFile;     // --key-log
    std::optional<std::string> traceFile;      // --trace
    std::vector<std::string> machineProfiles;  // --machine, applied in order
    std::optional<std::string> recordFile;     // --record: the key bytes as a key script
    std::optional<std::string> finalStateFile; // --final-state
    std::vector<SnapshotRequest> snapshots;    // --snapshot FRAME:FILE
    std::optional<std::string> reportFile;     // --report: the tester's report; "-" for stdout
    std::optional<std::string> logFile;        // --log: a line per key event as it comes; "-" for stdout
    std::optional<uint64_t> chatterMs;         // --chatter-ms, for the report and the log
    bool hold = false;                         // --hold: the final text screen stays up
    bool grab = false;                         // --grab: the keyboard is taken while focused
    bool help = false;
    bool version = false;
};

// args without the program name; a failure is one line naming the bad option, or two that
// cannot go together.
Result<WindowOptions> ParseWindowOptions(const std::vector<std::string>& args);

// What --help prints: the usage, a line per option, drive C:, the exit statuses, the docs.
std::string WindowHelp();

// host/window_options.h: the command line of keyzone.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "pc/result.h"

struct WindowOptions {
    std::optional<std::string> keyLogFile;     // --key-log
    std::optional<std::string> traceFile;      // --trace
    std::vector<std::string> machineProfiles;  // --machine, applied in order
    bool help = false;
};

// args without the program name; a failure is one line naming the bad option.
Result<WindowOptions> ParseWindowOptions(const std::vector<std::string>& args);

extern const char WindowUsage[];

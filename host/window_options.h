// host/window_options.h: the command line of keyzone.
#pragma once
#include <optional>
#include <string>
#include <vector>

struct WindowOptions {
    std::optional<std::string> keyLogFile;  // --key-log
    std::optional<std::string> traceFile;   // --trace
    std::vector<std::string> machineSpecs;  // --machine, applied in order
    bool help = false;
};

// args without the program name. Returns an empty string, or one line naming the bad option.
std::string ParseWindowOptions(const std::vector<std::string>& args, WindowOptions& out);

extern const char WindowUsage[];

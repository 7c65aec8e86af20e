// host/common/frontend_options.h: what the command lines of keyzone and keyzone-sim share:
// the rules of the options both take, each with its own help where the two differ, and the
// help's closing lines on exit statuses and documentation.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/common/options.h"
#include "host/common/snapshots.h"

OptionRule DriveOption(std::optional<std::string>& drive, std::string_view help);
// tool is the manual page that lists the profile's keys.
OptionRule MachineOption(std::vector<std::string>& profiles, std::string_view tool);
OptionRule SnapshotOption(std::vector<SnapshotRequest>& snapshots, std::string_view help);
OptionRule FinalStateOption(std::optional<std::string>& file);
OptionRule HelpOption(bool& help);
OptionRule VersionOption(bool& version);

// One line of the exit statuses: the status (or its label, as "128+N") and what it means,
// whose further lines go on under its first.
struct StatusLine {
    int status;
    std::string label;
    std::string meaning;
};
// "Exit status:", the program's own codes, then the frontend's statuses and the fault's in
// the order of their numbers.
std::string ExitStatusHelp(std::vector<StatusLine> own);
// Where tool's documentation is.
std::string DocumentationHelp(std::string_view tool);

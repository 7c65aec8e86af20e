// host/common/frontend_options.cpp: the options and help lines of both frontends.
#include "host/common/frontend_options.h"

#include <algorithm>

#include "host/common/run_end.h"

// Makes the option rules that the frontends share and the closing paragraphs of their help. A rule
// carries its names, an action with or without a value, a placeholder for the value and a help
// text. The results go to variables the caller passes by reference.
OptionRule DriveOption(std::optional<std::string>& drive, std::string_view help)
{
    return {{"--drive"}, StoreFolderIn(drive, "--drive"), {}, "DIR", std::string(help)};
}

OptionRule MachineOption(std::vector<std::string>& profiles, std::string_view tool)
{
    return {{"--machine"}, AppendTo(profiles), {}, "KEY=VALUE,...",
            "the emulated hardware, repeatable (man " + std::string(tool) + " lists the keys)"};
}

OptionRule SnapshotOption(std::vector<SnapshotRequest>& snapshots, std::string_view help)
{
    return {{"--snapshot"}, AppendSnapshotTo(snapshots), {}, "FRAME:FILE", std::string(help)};
}

OptionRule FinalStateOption(std::optional<std::string>& file)
{
    return {{"--final-state"}, StoreIn(file), {}, "FILE", "write the state the run left as JSON"};
}

// The lambda keeps a reference to the caller's flag, so that flag must outlive the rule.
OptionRule HelpOption(bool& help)
{
    return {{"--help", "-h"}, {}, [&help] { help = true; }, {}, "print this help and exit"};
}

OptionRule VersionOption(bool& version)
{
    return {{"--version"}, {}, [&version] { version = true; }, {}, "print the version and exit"};
}

std::string ExitStatusHelp(std::vector<StatusLine> own)
{
    constexpr std::size_t Column = 6;  // the meanings start two spaces and this far in
    own.push_back({FaultStatus, {}, "a platform fault: the program did something no PC lets pass"});
    // Sorted after the fault line is added, so that it lands among the caller's lines by number. A
    // stable sort keeps lines of equal status in the order given, the fault's last.
    std::stable_sort(own.begin(), own.end(), [](const StatusLine& a, const StatusLine& b) { return a.status < b.status; });
    std::string help =
        "Exit status:\n"
        "  the program's exit code   0 after Escape, 1 after a fatal report, a DOS error number\n"
        "                            after a failed open of the picture\n"
        "  the run-time error's number, after one\n";
    for (const StatusLine& line : own) {
        const std::string label = line.label.empty() ? std::to_string(line.status) : line.label;
        // A label of one character gets 5 spaces, "128+N" gets 1. The min keeps one space after
        // longer labels, where the unsigned subtraction would otherwise wrap.
        help += "  " + label + std::string(Column - std::min(Column - 1, label.size()), ' ');
        for (char c : line.meaning) {
            help += c;
            // Indents by 8, the two leading spaces plus Column, so that further lines stand under
            // the first.
            if (c == '\n') help += std::string(Column + 2, ' ');
        }
        help += '\n';
    }
    return help;
}

std::string DocumentationHelp(std::string_view tool)
{
    return "Documentation: man " + std::string(tool) +
           ", and README.md in share/doc/keyzone of the installation\n"
           "(/usr/share/doc/keyzone from the Debian package).\n";
}

// host/window/window_options.cpp: keyzone's options, and its help drawn from the same rules.
#include "host/window/window_options.h"

#include <csignal>

#include "host/common/frontend_options.h"
#include "host/common/options.h"
#include "host/common/run_end.h"
#include "support/input_text.h"

namespace {

// Builds one table of option rules that serves both parsing and help, so an option added here is
// accepted and documented together. ParseWindowOptions runs the table over the arguments to fill a
// WindowOptions, then refuses combinations that no single rule can see. WindowHelp prints the same
// table between its fixed paragraphs. The rules write into the WindowOptions they were built with,
// so that object must outlive them.
std::vector<OptionRule> WindowRules(WindowOptions& out)
{
    return {
        DriveOption(out.drive, "the folder that DOS sees as drive C: (see below)"),
        {{"--hold"}, {}, [&] { out.hold = true; }, {},
         "keep a final report on screen until a key is pressed or the window closed"},
        {{"--grab"}, {}, [&] { out.grab = true; }, {},
         "while focused, take every key, Alt+Tab and the Windows key included"},
        {{"--key-log"}, StoreIn(out.keyLogFile), {}, "FILE", "write each byte sent to the emulated keyboard, one line a key event"},
        {{"--trace"}, StoreIn(out.traceFile), {}, "FILE", "write the times of key events and presents, for the benchmarks"},
        MachineOption(out.machineProfiles, "keyzone"),
        {{"--record"}, StoreIn(out.recordFile), {}, "FILE",
         "write the key bytes the program took, as a key script keyzone-sim replays"},
        SnapshotOption(out.snapshots, "write the screen at that frame's start as a PNG (repeatable)"),
        FinalStateOption(out.finalStateFile),
        {{"--report"}, StoreIn(out.reportFile), {}, "FILE",
         "write the tester's report as JSON when the run ends; - prints a summary"},
        {{"--log"}, StoreIn(out.logFile), {}, "FILE",
         "write a line per key event as it comes (time, key, bytes, held, chatter);\n"
         "- writes them on standard output"},
        {{"--chatter-ms"},
         StoreDecimalIn(out.chatterMs, MaxChatterMs, "--chatter-ms", "a decimal number of milliseconds"), {}, "N",
         "chatter for --report and --log: a key pressed again or let go within N ms\n(30)"},
        HelpOption(out.help),
        VersionOption(out.version),
    };
}

}  // namespace

// Stops at the first failure, so a bad option is reported before a bad combination. The pair
// checks wait until all arguments are parsed, which lets --chatter-ms come before or after the
// --report or --log it needs.
Result<WindowOptions> ParseWindowOptions(const std::vector<std::string>& args)
{
    // Fields left unset stay empty optionals, and the checks below rely on that: chatterMs is
    // tested for presence, not for its value, and an empty reportFile or logFile never compares
    // equal to "-".
    WindowOptions out;
    Status parsed = ParseOptions(args, WindowRules(out));
    if (!parsed) return Fail(parsed.error());
    if (out.chatterMs && !out.reportFile && !out.logFile) return Fail("--chatter-ms needs --report or --log, which count chatter");
    // Both would go to standard output, one through the other.
    if (out.reportFile == "-" && out.logFile == "-") return Fail("--report - and --log - cannot both take standard output");
    return out;
}

// Nothing is parsed here; the text is put together in the order it is printed.
std::string WindowHelp()
{
    // The rules need an object to bind to even when only their names and descriptions are printed.
    WindowOptions unused;
    std::string help =
        "usage: keyzone [OPTION]...\n"
        "Shows a French AZERTY keyboard in a window and lights each key while it is held: a DOS\n"
        "program on an emulated PC. Hold Escape to quit.\n"
        "\n";
    help += OptionLines(WindowRules(unused));
    help +=
        "\n"
        "Drive C: is the current folder when it holds Keyzone.pcx (in any case, as DOS finds it),\n"
        "otherwise <keyzone's folder>/../share/keyzone when that folder exists, otherwise the\n"
        "current folder, where the program then reports the picture missing.\n"
        "\n"
        "Frames are counted as keyzone-sim counts them, 70 a second from the program's first\n"
        "wait. A recording replays with keyzone-sim --keys FILE, exactly so unless the program\n"
        "was busy across a frame start (the recording says where). The report is written\n"
        "however the run ends.\n"
        "\n";
    // Gives the number a shell would show, then the name: SIGINT is signal 2, so its entry starts
    // with SignalStatusBase + 2. Computing it keeps the help in step with the constant.
    const auto signal = [](int number, const char* name) { return std::to_string(SignalStatusBase + number) + " " + name; };
    // The middle field replaces the number in the signal row, since that row stands for a range of
    // statuses; the other rows leave it empty.
    help += ExitStatusHelp({
        {ClosedStatus, {}, "the window was closed"},
        {UsageStatus, {}, "a bad option or machine profile; nothing ran"},
        {HostFailureStatus, {}, "a failure of keyzone's own: no display, an output not written, the display lost"},
        {SignalStatusBase, "128+N", "ended by signal N: " + signal(SIGHUP, "SIGHUP") + ", " + signal(SIGINT, "SIGINT (Ctrl+C)") +
                                        ", " + signal(SIGTERM, "SIGTERM")},
    });
    help += "\n";
    help += DocumentationHelp("keyzone");
    return help;
}

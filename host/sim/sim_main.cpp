// host/sim/sim_main.cpp: keyzone-sim: everything is checked before the run starts, so that a
// status of 125 always means nothing ran; the outputs are written once it has ended.
#include "host/sim/sim_main.h"

#include <csignal>
#include <cstdio>

#include "host/common/drive.h"
#include "host/common/final_state_json.h"
#include "host/common/key_script.h"
#include "host/common/options.h"
#include "host/common/output_files.h"
#include "host/common/recording.h"
#include "host/common/run_end.h"
#include "host/common/screen_state.h"
#include "host/sim/sim_host.h"
#include "host/sim/sim_options.h"
#include "host/common/snapshots.h"
#include "host/common/text_screen.h"
#include "pc/machine.h"

namespace {

// Takes a run from command line to exit status. Simulate settles the options, key script, drive,
// machine profile and stop, in that order because a recording in the script can supply the later
// ones; then it builds the machine on a SimHost, runs the program and writes the outputs. Bad
// input ends in Usage before the run, while an output that fails afterwards gives
// HostFailureStatus.
constexpr const char* Tool = "keyzone-sim";

int Usage(const std::string& error)
{
    std::fprintf(stderr, "%s: %s\n", Tool, error.c_str());
    return UsageStatus;
}

// Every file the command line names, the key script first.
std::vector<NamedFile> NamedFiles(const SimOptions& options)
{
    std::vector<NamedFile> files;
    if (options.keysFile) files.push_back({"--keys", *options.keysFile});
    for (const SnapshotRequest& request : options.snapshots) files.push_back({"--snapshot", request.file});
    if (options.finalStateFile) files.push_back({"--final-state", *options.finalStateFile});
    if (options.vramFile) files.push_back({"--vram", *options.vramFile});
    return files;
}

// Writes every output the options ask for, each whole or said to have failed; false when
// any could not be written.
bool WriteOutputs(const SimOptions& options, const SnapshotKeeper& snapshots, const Machine& machine, const ProgramEnd& end)
{
    std::vector<Status> written = snapshots.Write(options.snapshots, CaptureScreen(machine));
    if (options.finalStateFile) {
        const std::string json = FinalStateJson(machine, end);
        // The failure is collected, not returned, so one bad path does not keep the later files
        // from being written.
        written.push_back(WriteWholeFile(*options.finalStateFile, json.data(), json.size()));
    }
    if (options.vramFile) {
        const std::span<const uint8_t> vram = machine.Vram();
        written.push_back(WriteWholeFile(*options.vramFile, vram.data(), vram.size()));
    }
    return SayFailures(Tool, written);
}

int Simulate(int argc, char** argv, const Program& program, const MachineMaker& makeMachine)
{
    Result<SimOptions> parsed = ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed) return Usage(parsed.error());
    const SimOptions& options = *parsed;
    // Answered before any named file is looked at; with both options given, help wins.
    if (options.help || options.version) return PrintInformation(Tool, options.help ? SimHelp() : VersionLine(Tool));
    // Has to come before the script is read and the outputs are written: two options naming one
    // file could otherwise overwrite the script or each other's output.
    Status distinct = CheckDistinctFiles(NamedFiles(options));
    if (!distinct) return Usage(distinct.error());

    KeyScript script;
    if (options.keysFile) {
        Result<KeyScript> read = ReadKeyScript(*options.keysFile);
        if (!read) return Usage(read.error());
        script = std::move(*read);
    }
    MachineProfile profile;
    std::vector<std::string> warnings;
    // --drive outranks the recording's drive. With neither, the profile keeps the directory it
    // starts with.
    if (options.drive) {
        profile.directory = *options.drive;
    } else if (script.recording.version) {
        ReplayDrive replay = ReplayDriveFor(script.recording, profile.directory, InstalledDrive(RunningExecutable()));
        profile.directory = replay.drive;
        if (!replay.warning.empty()) warnings.push_back(replay.warning);
    }
    // A recording brings the machine it was made on, the host's lock states included;
    // --machine, when given, decides instead.
    std::vector<std::string> profiles = options.machineProfiles;
    if (profiles.empty() && script.recording.machine) profiles.push_back(*script.recording.machine);
    for (const std::string& entry : profiles) {
        Status applied = ApplyProfileText(profile, entry);
        // Without --machine the only entry in the list is the recording's, so the message says
        // where the bad text came from.
        if (!applied) return Usage((options.machineProfiles.empty() ? "the recording's " : "") + applied.error());
    }
    // Needs the final directory, because the recorded picture is compared with the one on that
    // drive.
    for (std::string& warning : ReplayWarnings(script.recording, profile.directory)) warnings.push_back(std::move(warning));
    for (const std::string& warning : warnings) std::fprintf(stderr, "%s: %s\n", Tool, warning.c_str());

    // StopFor looks at the script's last line, so it must run before script.lines is moved into
    // the host. An explicit --frames leaves the recording's end unused.
    const SimStop stop = options.stopFrame ? SimStop{*options.stopFrame, false} : StopFor(script);
    // ParseSimOptions could not check this for a script without --frames, as the stop was not
    // known then.
    Status within = CheckSnapshotFrames(options.snapshots, stop);
    if (!within) return Usage(within.error());

    // The host keeps a reference to this and the machine is given the host, so the declaration
    // order matters: the machine is destroyed first, the keeper last.
    SnapshotKeeper snapshots(options.snapshots);
    SimHost host(std::move(script.lines), stop, snapshots);
    const std::unique_ptr<Machine> built =
        makeMachine ? makeMachine(profile, host) : std::make_unique<Machine>(profile, host);
    Machine& machine = *built;
    const ProgramEnd end = machine.Run(program);
    ReportEnd(end, Tool);

    bool outputsWritten = true;
    const ScreenState last = CaptureScreen(machine);
    // A graphics screen has no characters to print, so only a text screen goes to standard output.
    if (ProgramEnded(end) && !last.Graphics())
        outputsWritten = SayFailures(Tool, {WriteStandardOutput(TextScreenForTerminal(last.shown, false))});
    // Runs even if standard output failed, and only ever clears the flag, so the earlier failure
    // is not lost.
    if (!WriteOutputs(options, snapshots, machine, end)) outputsWritten = false;
    // A lost output outranks the program's own status: a program that exits with 3 still gives
    // HostFailureStatus when --vram cannot be written.
    if (!outputsWritten) return HostFailureStatus;
    return ExitStatusOf(end, StoppedStatus);
}

}  // namespace

int SimMain(int argc, char** argv, const Program& program, const MachineMaker& makeMachine)
{
    // A reader that went away is reported like any failed output, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    return WithLastHandler(Tool, [&] { return Simulate(argc, argv, program, makeMachine); });
}

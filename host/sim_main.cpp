// host/sim_main.cpp: keyzone-sim: everything is checked before the run starts, so that a
// status of 125 always means nothing ran; the outputs are written once it has ended.
#include "host/sim_main.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

#include "host/final_state_json.h"
#include "host/key_script.h"
#include "host/run_end.h"
#include "host/screen_state.h"
#include "host/sim_host.h"
#include "host/sim_options.h"
#include "host/snapshot_png.h"
#include "host/text_screen.h"
#include "pc/machine.h"

namespace {

// Runs the program from command line to exit status. SimMain parses the options, reads the whole
// script into memory, applies the machine profiles and runs the machine on a SimHost, which keeps
// the screens asked for on the way. After the run it prints a final text screen, and WriteOutputs
// saves the files from the kept screens and the machine's last state.
constexpr const char* Tool = "keyzone-sim";

int Usage(const std::string& error)
{
    std::fprintf(stderr, "%s: %s\n", Tool, error.c_str());
    return UsageStatus;
}

bool ReadFile(const std::string& path, std::string& text)
{
    // Binary mode leaves line ends as they are; the parser treats a carriage return as space.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

Status WriteFile(const std::string& path, const char* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(data, std::streamsize(size));
    // Closed before the last check, because buffered data may reach the disk only now and a full
    // disk would show only here.
    if (out) out.close();
    if (!out) return Fail(path + ": cannot write the file");
    return {};
}

// Writes every output the options ask for; false when any could not be written.
bool WriteOutputs(const SimOptions& options, const SimHost& host, const Machine& machine, const ProgramEnd& end)
{
    std::vector<Status> written;
    // Stands in for each requested frame that the host did not keep.
    const ScreenState last = CaptureScreen(machine);
    for (const SnapshotRequest& request : options.snapshots) {
        const auto kept = host.Snapshots().find(request.frame);
        // A frame that began after the program ended shows the screen as it was left.
        const ScreenState& s = kept != host.Snapshots().end() ? kept->second : last;
        written.push_back(WriteSnapshotPng(request.file, s));
    }
    if (options.finalStateFile) {
        const std::string json = FinalStateJson(machine, end);
        written.push_back(WriteFile(*options.finalStateFile, json.data(), json.size()));
    }
    if (options.vramFile) {
        const std::vector<uint8_t>& vram = machine.Vram();
        written.push_back(WriteFile(*options.vramFile, reinterpret_cast<const char*>(vram.data()), vram.size()));
    }
    bool ok = true;
    for (const Status& w : written) {
        // Goes on after a failure, so each failed output gets its own message.
        if (w) continue;
        std::fprintf(stderr, "%s: %s\n", Tool, w.error().c_str());
        ok = false;
    }
    return ok;
}

}  // namespace

int SimMain(int argc, char** argv, const Program& program, const MachineMaker& makeMachine)
{
    Result<SimOptions> parsed = ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed) return Usage(parsed.error());
    const SimOptions& options = *parsed;
    if (options.help) {
        std::fputs(SimUsage, stdout);
        return 0;
    }

    // Stays empty without --keys, and the run then gets no keys from a script.
    std::vector<KeyScriptLine> script;
    if (options.keysFile) {
        std::string text;
        if (!ReadFile(*options.keysFile, text)) return Usage(*options.keysFile + ": cannot read the key script");
        Result<std::vector<KeyScriptLine>> lines = ParseKeyScript(text);
        // The parser knows only line numbers, so the file's name is put in front here.
        if (!lines) return Usage(*options.keysFile + ": " + lines.error());
        script = std::move(*lines);
    }
    MachineProfile profile;
    // Entries go into one profile in the order given; a bad one ends the run before the machine is
    // built.
    for (const std::string& entry : options.machineProfiles) {
        Status applied = ApplyProfileText(profile, entry);
        if (!applied) return Usage(applied.error());
    }

    // A set, so two snapshots of one frame cost one capture; WriteOutputs then finds the same
    // screen for both.
    std::set<uint64_t> snapshotFrames;
    for (const SnapshotRequest& request : options.snapshots) snapshotFrames.insert(request.frame);
    SimHost host(std::move(script), options.stopFrame, std::move(snapshotFrames));
    // The machine is handed the host by reference, so it is declared after it and destroyed before
    // it.
    const std::unique_ptr<Machine> built =
        makeMachine ? makeMachine(profile, host) : std::make_unique<Machine>(profile, host);
    Machine& machine = *built;
    const ProgramEnd end = machine.Run(program);
    ReportEnd(end, Tool);

    const ScreenState last = CaptureScreen(machine);
    if (ProgramEnded(end) && !last.Graphics()) {
        const std::string screen = TextScreenForTerminal(last.shown, false);
        std::fwrite(screen.data(), 1, screen.size(), stdout);
        // Pushes the screen text out before the files are written and any failure is reported.
        std::fflush(stdout);
    }
    // A failed output hides the program's own status, so a caller cannot take the run for
    // complete.
    if (!WriteOutputs(options, host, machine, end)) return HostFailureStatus;
    // An exit code keeps its low byte, so 256 comes out as 0; a run ended by the stop frame gives
    // StoppedStatus.
    return ExitStatusOf(end, StoppedStatus);
}

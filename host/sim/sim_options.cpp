// host/sim/sim_options.cpp: keyzone-sim's options, every one checked before the run.
#include "host/sim/sim_options.h"

#include <algorithm>

#include "host/common/key_script.h"
#include "host/common/options.h"
#include "host/common/snapshots.h"
#include "pc/host.h"
#include "support/input_text.h"

namespace {

std::vector<OptionRule> SimRules(SimOptions& out)
{
    return {
        {{"--drive"}, StoreFolderIn(out.drive, "--drive"), {}, "DIR",
         "the folder that DOS sees as drive C: (default: the current folder)"},
        {{"--keys"}, StoreIn(out.keysFile), {}, "FILE", "the key script: lines of FRAME [@WAIT] and hex bytes, or a\n"
         "recording of keyzone --record"},
        {{"--frames"}, StoreDecimalIn(out.stopFrame, MaxFrame, "--frames", "a decimal frame number"), {}, "N", "stop at the start of frame N, 70 a second (default 3000, or where a\n"
         "recording's run ended)"},
        {{"--snapshot"}, AppendSnapshotTo(out.snapshots), {}, "FRAME:FILE", "write the screen of that frame as a PNG (repeatable)"},
        {{"--final-state"}, StoreIn(out.finalStateFile), {}, "FILE", "write the state the run left as JSON"},
        {{"--vram"}, StoreIn(out.vramFile), {}, "FILE", "write all of video memory at the end, raw"},
        {{"--machine"}, AppendTo(out.machineProfiles), {}, "KEY=VALUE,...",
         "the emulated hardware, repeatable (man keyzone-sim lists the keys)"},
        {{"--help", "-h"}, {}, [&] { out.help = true; }, {}, "print this help and exit"},
        {{"--version"}, {}, [&] { out.version = true; }, {}, "print the version and exit"},
    };
}

}  // namespace

Result<SimOptions> ParseSimOptions(const std::vector<std::string>& args)
{
    SimOptions out;
    Status parsed = ParseOptions(args, SimRules(out));
    if (!parsed) return Fail(parsed.error());
    // A key script's own stop is known once it has been read.
    if (out.stopFrame || !out.keysFile) {
        Status within = CheckSnapshotFrames(out.snapshots, {out.stopFrame.value_or(DefaultStopFrame), false});
        if (!within) return Fail(within.error());
    }
    return out;
}

SimStop StopFor(const KeyScript& script)
{
    const RecordingHeader& recording = script.recording;
    // A window's run that was stopped from outside stopped within that frame, not at the
    // next one's start: the replay ends where it did, in the same frame.
    if (recording.endFrame) return {*recording.endFrame, true};
    if (!recording.version || script.lines.empty()) return {};
    return {std::max(DefaultStopFrame, std::min(MaxFrame, script.lines.back().frame + FramesPerSecond)), false};
}

Status CheckSnapshotFrames(const std::vector<SnapshotRequest>& snapshots, const SimStop& stop)
{
    for (const SnapshotRequest& s : snapshots)
        if (s.frame > stop.frame)
            return Fail("--snapshot " + Quoted(std::to_string(s.frame) + ":" + s.file) + ": the run stops " +
                        (stop.atFrameEnd ? "in" : "at") + " frame " + std::to_string(stop.frame));
    return {};
}

std::string SimHelp()
{
    SimOptions unused;
    std::string help =
        "usage: keyzone-sim [OPTION]...\n"
        "Runs the Keyzone keyboard viewer, a DOS program, on an emulated PC with a virtual clock\n"
        "and no window: the same command line always gives the same run.\n"
        "\n";
    help += OptionLines(SimRules(unused));
    help +=
        "\n"
        "An option takes its value as the next argument or after \"=\" (--frames=100).\n"
        "\n"
        "Exit status:\n"
        "  the program's exit code   0 after Escape, 1 after a fatal report, a DOS error number\n"
        "                            after a failed open of the picture\n"
        "  the run-time error's number, after one\n"
        "  124   stopped at the start of frame N by --frames N\n"
        "  125   a bad option, key script or machine profile, or two options naming one file;\n"
        "        nothing ran\n"
        "  126   a platform fault: the program did something no PC lets pass\n"
        "  127   a failure of keyzone-sim's own: an output that could not be written\n"
        "\n"
        "Documentation: man keyzone-sim, and README.md in share/doc/keyzone of the installation\n"
        "(/usr/share/doc/keyzone from the Debian package).\n";
    return help;
}

// host/sim/sim_options.cpp: keyzone-sim's options, every one checked before the run.
#include "host/sim/sim_options.h"

#include <algorithm>

#include "host/common/key_script.h"
#include "host/common/frontend_options.h"
#include "host/common/options.h"
#include "host/common/run_end.h"
#include "host/common/snapshots.h"
#include "pc/host.h"
#include "support/input_text.h"

namespace {

// Describes the command line as one table of rules, which ParseSimOptions reads arguments with and
// SimHelp prints, so the two cannot list different options. StopFor and CheckSnapshotFrames settle
// where the run ends and whether the snapshots lie within it. With --keys but no --frames that
// check is left to the caller, once the script is read.
std::vector<OptionRule> SimRules(SimOptions& out)
{
    // The rules write into out by reference, so out must outlive them.
    return {
        DriveOption(out.drive, "the folder that DOS sees as drive C: (default: the current folder)"),
        {{"--keys"}, StoreIn(out.keysFile), {}, "FILE", "the key script: lines of FRAME [@WAIT] and hex bytes, or a\n"
         "recording of keyzone --record"},
        {{"--frames"}, StoreDecimalIn(out.stopFrame, MaxFrame, "--frames", "a decimal frame number"), {}, "N", "stop at the start of frame N, 70 a second (default 3000, or where a\n"
         "recording's run ended)"},
        SnapshotOption(out.snapshots, "write the screen of that frame as a PNG (repeatable)"),
        FinalStateOption(out.finalStateFile),
        {{"--vram"}, StoreIn(out.vramFile), {}, "FILE", "write all of video memory at the end, raw"},
        MachineOption(out.machineProfiles, "keyzone-sim"),
        HelpOption(out.help),
        VersionOption(out.version),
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
        // With neither --frames nor --keys, a snapshot of frame 3001 fails here, because the run
        // stops at 3000.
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
    // A script without a version is not a recording by keyzone and gets the default stop, as does
    // a recording without lines.
    if (!recording.version || script.lines.empty()) return {};
    // At 70 frames a second, a last line at frame 5000 stops the run at 5070; one at 1000 gives
    // 1070, which is raised to 3000. The inner min keeps the stop within MaxFrame.
    return {std::max(DefaultStopFrame, std::min(MaxFrame, script.lines.back().frame + FramesPerSecond)), false};
}

Status CheckSnapshotFrames(const std::vector<SnapshotRequest>& snapshots, const SimStop& stop)
{
    // The stop's own frame passes, since SimHost hands a frame to the snapshots before it obeys a
    // stop at its start.
    for (const SnapshotRequest& s : snapshots)
        if (s.frame > stop.frame)
            return Fail("--snapshot " + Quoted(std::to_string(s.frame) + ":" + s.file) + ": the run stops " +
                        (stop.atFrameEnd ? "in" : "at") + " frame " + std::to_string(stop.frame));
    return {};
}

std::string SimHelp()
{
    // Only gives the rules something to refer to; its values are not read.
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
        "\n";
    help += ExitStatusHelp({
        {StoppedStatus, {}, "stopped at the start of frame N by --frames N"},
        {UsageStatus, {}, "a bad option, key script or machine profile, or two options naming one file;\nnothing ran"},
        {HostFailureStatus, {}, "a failure of keyzone-sim's own: an output that could not be written"},
    });
    help += "\n";
    help += DocumentationHelp("keyzone-sim");
    return help;
}

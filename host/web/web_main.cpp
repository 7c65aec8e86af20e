// host/web/web_main.cpp: the program on the web page. The page calls keyzone_run for each
// run; the call suspends itself in the program's sleeps, so the page gets it back as a
// promise that settles when the run has ended, and has been told how before that.
#include <emscripten.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "host/common/final_state_json.h"
#include "host/common/key_script.h"
#include "host/common/recorder.h"
#include "host/common/recording.h"
#include "host/common/run_end.h"
#include "host/common/screen_state.h"
#include "host/common/tester_report.h"
#include "host/common/text_screen.h"
#include "host/common/trace_log.h"
#include "host/web/key_panel.h"
#include "host/web/replay_feed.h"
#include "host/web/web_host.h"
#include "host/web/web_page.h"
#include "pc/machine.h"

namespace {

// DOS sees this folder of the page's file system as drive C:; the build puts the keyboard
// picture there, and a picture the user gives the page replaces it.
constexpr const char* DriveC = "/c";
// Every run is recorded here, in the module's file system, for the page to offer.
constexpr const char* RecordingPath = "/keyzone-run.keys";

// A stop is the page's own: for another run, or at the end of the recording it played.
ReportedEnd ReportedEndOf(const ProgramEnd& end, int status, const WebHost& host)
{
    if (std::optional<ReportedEnd> own = ProgramReportedEnd(end, status)) return *own;
    if (host.ReplayReachedEnd()) return {"replay-end", "the replay reached the end of its recording", status};
    return {"stopped", "stopped by the page for another run", status};
}

// The URL's machine profiles, applied in order, each refused as --machine refuses it.
Result<MachineProfile> ProfileOf(const std::vector<std::string>& profiles)
{
    MachineProfile profile;
    profile.directory = DriveC;
    for (const std::string& entry : profiles) {
        if (entry.empty()) return Fail("machine= needs a value");
        Status applied = ApplyProfileText(profile, entry);
        if (!applied) return Fail(applied.error());
    }
    return profile;
}

}  // namespace

// The keyboard's keys for the page's map.
extern "C" EMSCRIPTEN_KEEPALIVE const char* keyzone_keys()
{
    static const std::string keys = KeyboardKeysJson();
    return keys.c_str();
}

// Runs the program once; returns its exit status as keyzone would give it. chatterMs is the
// tester's report's threshold; replayPath, when not empty, a recording in the module's file
// system whose bytes the run takes instead of the page's keys, on the machine it names
// unless the address names one. The machine profiles come from the page one by one.
extern "C" EMSCRIPTEN_KEEPALIVE int keyzone_run(int chatterMs, const char* replayPath)
{
    const std::vector<std::string> profiles = PageProfiles();
    Result<MachineProfile> profile = ProfileOf(profiles);
    if (!profile) {
        PageBadProfile(profile.error());
        return UsageStatus;
    }
    ReplayFeed replay;
    if (replayPath && *replayPath) {
        Result<KeyScript> script = ReadKeyScript(replayPath);
        if (!script) {
            PageBadRecording(script.error());
            return UsageStatus;
        }
        if (profiles.empty() && script->recording.machine) {
            Status applied = ApplyProfileText(*profile, *script->recording.machine);
            if (!applied) {
                PageBadRecording("the recording's " + applied.error());
                return UsageStatus;
            }
        }
        PageReplaying(ReplayWarnings(script->recording, DriveC));
        replay = ReplayFeed(std::move(script->lines), script->recording.endFrame);
    }
    TraceLog trace;
    const std::string tracePath = PageTracePath();
    if (!tracePath.empty()) (void)trace.Open(tracePath);
    Recorder recorder;
    if (recorder.Open(RecordingPath)) recorder.Header(RecordingHeaderLines(*profile, DriveC));

    PageStarting(profile->biosFlags);
    BrowserPage page;
    WebHost host(page, trace, uint64_t(chatterMs < 0 ? 0 : chatterMs), &recorder, std::move(replay));
    Machine machine(*profile, host);
    const ProgramEnd end = machine.Run(KeyzoneProgram());
    host.Finish(machine);
    const std::string finalState = FinalStateJson(machine, end);
    (void)recorder.Close();
    const ScreenState last = CaptureScreen(machine);
    const std::string text = ProgramEnded(end) && !last.Graphics() ? TextScreenForTerminal(last.shown, false) : "";
    const int status = ExitStatusOf(end, 0);
    const ReportedEnd reported = ReportedEndOf(end, status, host);
    PageEnded(reported.kind.c_str(), status, end.message, text);
    PageRunOutputs(finalState, RecordingPath);
    const uint64_t lengthNs = host.RunNs();
    PageTesterReport(host.Report().Json(lengthNs, reported, "  \"events\": " + host.LogJson()),
                     host.Report().Summary(lengthNs, reported));
    return status;
}

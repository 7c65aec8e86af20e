// host/web/web_main.cpp: the program on the web page. The page calls keyzone_run for each
// run; the call suspends itself in the program's sleeps, so the page gets it back as a
// promise that settles when the run has ended, and has been told how before that.
#include <emscripten.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "host/common/final_state_json.h"
#include "host/common/run_end.h"
#include "host/common/screen_state.h"
#include "host/common/tester_report.h"
#include "host/common/text_screen.h"
#include "host/common/trace_log.h"
#include "host/web/web_host.h"
#include "host/web/web_page.h"
#include "pc/machine.h"

namespace {

// DOS sees this folder of the page's file system as drive C:; the build puts the keyboard
// picture there, and a picture the user gives the page replaces it.
constexpr const char* DriveC = "/c";

// The page stops a run only to start another, with a new picture.
ReportedEnd ReportedEndOf(const ProgramEnd& end, int status)
{
    return ProgramReportedEnd(end, status).value_or(ReportedEnd{"stopped", "stopped by the page for another picture", status});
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

// Runs the program once; returns its exit status as keyzone would give it.
extern "C" EMSCRIPTEN_KEEPALIVE int keyzone_run()
{
    Result<MachineProfile> profile = ProfileOf(PageProfiles());
    if (!profile) {
        PageBadProfile(profile.error());
        return UsageStatus;
    }
    TraceLog trace;
    const std::string tracePath = PageTracePath();
    if (!tracePath.empty()) (void)trace.Open(tracePath);

    PageStarting(profile->biosFlags);
    BrowserPage page;
    WebHost host(page, trace);
    Machine machine(*profile, host);
    const ProgramEnd end = machine.Run(KeyzoneProgram());
    host.PresentLast(machine);
    const ScreenState last = CaptureScreen(machine);
    const std::string text = ProgramEnded(end) && !last.Graphics() ? TextScreenForTerminal(last.shown, false) : "";
    PageEnded(EndName(end.kind), end.code, end.message, text);
    const int status = ExitStatusOf(end, 0);
    const ReportedEnd reported = ReportedEndOf(end, status);
    PageTesterReport(host.Report().Json(host.RunNs(), reported), host.Report().Summary(host.RunNs(), reported));
    return status;
}

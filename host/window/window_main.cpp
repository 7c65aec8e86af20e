// host/window/window_main.cpp: keyzone: the program in an SDL2 window on real time.
// Everything the command line names is checked before the window is opened, and nothing is
// created before it is up, so that a refused start leaves every file as it was; the window
// is opened before the machine is built, since the host's lock states go into the BIOS flag
// byte.
#include "host/window/window_main.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "host/window/display_loss.h"
#include "host/common/drive.h"
#include "host/common/final_state_json.h"
#include "host/common/key_event_log.h"
#include "host/common/line_file.h"
#include "host/window/hold.h"
#include "host/window/key_log.h"
#include "host/common/options.h"
#include "host/common/output_files.h"
#include "host/window/presenter.h"
#include "host/common/recorder.h"
#include "host/common/recording.h"
#include "host/window/renderer_choice.h"
#include "host/common/run_end.h"
#include "host/common/run_watch.h"
#include "host/window/scancode_table.h"
#include "host/common/screen_state.h"
#include "host/window/sdl_handles.h"
#include "host/window/sdl_host.h"
#include "host/common/snapshots.h"
#include "host/common/tester_report.h"
#include "host/common/text_screen.h"
#include "host/common/trace_log.h"
#include "host/window/window_options.h"
#include "pc/machine.h"

namespace {

constexpr const char* Tool = "keyzone";
// --report - prints the summary instead of writing a file.
constexpr const char* StandardOutputName = "-";
// The file the viewer opens on drive C:, which tells a folder that can be its drive.
constexpr const char* PictureName = "Keyzone.pcx";
constexpr const char* Title = "Keyzone: hold Escape to quit";
constexpr const char* GrabTitle = "Keyzone: the keyboard is taken (hold Escape to quit, click outside to free it)";
constexpr int StartWidth = 960, StartHeight = 720;
constexpr uint8_t LockBits = 0x70;
// Some video drivers tell SDL the lock states only once the window has the keyboard focus,
// which a window manager gives at once; without one it may never come, so the wait is short.
constexpr uint32_t FocusWaitMs = 250;
// A GPU driver answers in a fraction of this; one that takes longer is not worth waiting for.
constexpr int RendererProbeMs = 1000;

// A start refused: why, on a line of its own, and the status that says which kind.
int Refused(int status, const std::string& why)
{
    std::fprintf(stderr, "%s: %s\n", Tool, why.c_str());
    return status;
}

// What the command line asks for, checked, and the outputs it names.
struct Setup {
    WindowOptions options;
    std::string drive;
    KeyLog keyLog;
    TraceLog trace;
    Recorder recorder;
    LineFile keyEvents;  // --log
    std::unique_ptr<TesterReport> report;  // with --report, or --log for its chatter
    // The run's host while it runs: the report's clock if the display goes.
    const SdlHost* liveHost = nullptr;
};

// The outputs that files hold, in the order of the options' help.
std::vector<NamedFile> OutputFiles(const WindowOptions& o)
{
    std::vector<NamedFile> files;
    if (o.keyLogFile) files.push_back({"--key-log", *o.keyLogFile});
    if (o.traceFile) files.push_back({"--trace", *o.traceFile});
    if (o.recordFile) files.push_back({"--record", *o.recordFile});
    for (const SnapshotRequest& request : o.snapshots) files.push_back({"--snapshot", request.file});
    if (o.finalStateFile) files.push_back({"--final-state", *o.finalStateFile});
    if (o.reportFile && *o.reportFile != StandardOutputName) files.push_back({"--report", *o.reportFile});
    if (o.logFile && *o.logFile != StandardOutputName) files.push_back({"--log", *o.logFile});
    return files;
}

// Every output is looked at without being touched: a bad one is refused before anything
// runs, not found out once the session is over.
Status CheckOutputs(const WindowOptions& o)
{
    const std::vector<NamedFile> files = OutputFiles(o);
    if (Status distinct = CheckDistinctFiles(files); !distinct) return distinct;
    for (const NamedFile& file : files)
        if (Status writable = CheckOutputFile(file); !writable) return writable;
    if (o.reportFile == StandardOutputName)
        if (Status out = CheckStandardOutput("--report"); !out) return out;
    if (o.logFile == StandardOutputName)
        if (Status out = CheckStandardOutput("--log"); !out) return out;
    return {};
}

Result<std::unique_ptr<Setup>> CheckCommandLine(int argc, char** argv)
{
    auto setup = std::make_unique<Setup>();
    Result<WindowOptions> options = ParseWindowOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options) return Fail(options.error());
    setup->options = std::move(*options);
    if (setup->options.help || setup->options.version) return setup;
    setup->drive = setup->options.drive ? *setup->options.drive : DefaultDrive(".", RunningExecutable(), PictureName);
    MachineProfile checked;
    for (const std::string& entry : setup->options.machineProfiles) {
        Status applied = ApplyProfileText(checked, entry);
        if (!applied) return Fail(applied.error());
    }
    const WindowOptions& o = setup->options;
    if (Status outputs = CheckOutputs(o); !outputs) return Fail(outputs.error());
    if (o.reportFile || o.logFile) setup->report = std::make_unique<TesterReport>(o.chatterMs.value_or(DefaultChatterMs));
    return setup;
}

// The output opened when the command line names its file.
template <typename Output>
Status OpenIfNamed(Output& output, const std::optional<std::string>& file)
{
    return file ? output.Open(*file) : Status{};
}

// The outputs written as the run goes, created once the display is up. One after the other:
// a file that cannot be opened (it could, a moment ago) leaves those after it untouched.
Status OpenRunningOutputs(Setup& setup)
{
    const WindowOptions& o = setup.options;
    if (Status opened = OpenIfNamed(setup.recorder, o.recordFile); !opened) return opened;
    if (Status opened = OpenIfNamed(setup.keyLog, o.keyLogFile); !opened) return opened;
    if (Status opened = OpenIfNamed(setup.trace, o.traceFile); !opened) return opened;
    if (o.logFile == StandardOutputName) {
        setup.keyEvents.OpenStandardOutput();
    } else if (Status opened = OpenIfNamed(setup.keyEvents, o.logFile); !opened) {
        return opened;
    }
    return {};
}

// The window with its renderer, and SDL around them; members go in reverse order.
struct Display {
    SdlVideo video;
    SdlWindow window;
    SdlRenderer renderer;
};

// When no display answers, SDL falls back on its invisible drivers and would run the program
// where nobody sees it; they count only when SDL_VIDEODRIVER asks for them by name.
bool RealDisplay()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (std::getenv("SDL_VIDEODRIVER") || !driver) return true;
    return std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

// Hints are read when the renderer is made, so they are set only now. A driver of our own
// choosing is set over an empty SDL_RENDER_DRIVER, which SDL would take for its default.
SdlRenderer CreateRenderer(SDL_Window* window, const RendererPlan& plan)
{
    if (!plan.driver.empty()) SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, plan.driver.c_str(), SDL_HINT_OVERRIDE);
    if (!plan.framebufferAcceleration) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SdlRenderer(SDL_CreateRenderer(window, -1, 0));
}

std::string RendererLine(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    const char* acceleration = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    return std::string("renderer ") + (info.name ? info.name : "?") + " framebuffer-acceleration " +
           (acceleration ? acceleration : "default");
}

// Whether WAYLAND_DISPLAY names a socket that is there: its own path, or a name in
// XDG_RUNTIME_DIR. Where there is none, libwayland would print a complaint of its own while
// SDL looked for it.
bool WaylandDisplayThere()
{
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if (!name || !*name) return false;
    std::string path = name;
    if (path.front() != '/') {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (!runtime || *runtime != '/') return false;
        path = std::string(runtime) + "/" + path;
    }
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// Fails with the line that tells the user why there is no window.
Result<std::unique_ptr<Display>> OpenDisplay(bool grab)
{
    const bool chosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    const bool wayland = WaylandDisplayThere();
    if (!chosen && !std::getenv("DISPLAY") && !wayland)
        return Fail(std::getenv("WAYLAND_DISPLAY")
                        ? "no display to open a window on (DISPLAY is not set and WAYLAND_DISPLAY names no Wayland display)"
                        : "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)");
    if (!chosen && !wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    const char* envDriver = std::getenv("SDL_RENDER_DRIVER");
    RendererProbe probe;
    if (!(envDriver && *envDriver) && HasGraphicsDevice()) probe.Start();
    auto display = std::make_unique<Display>();
    if (!display->video.Ok()) return Fail(std::string("no display to open a window on (") + SDL_GetError() + ")");
    if (!RealDisplay()) return Fail("no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY leads to one)");
    display->window.reset(SDL_CreateWindow(grab ? GrabTitle : Title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                           StartWidth, StartHeight, SDL_WINDOW_RESIZABLE));
    // SDL takes the keyboard only while the window has the focus and gives it back when the
    // focus goes, so a click on another window still frees it where the desktop allows.
    if (display->window && grab) SDL_SetWindowKeyboardGrab(display->window.get(), SDL_TRUE);
    const RendererPlan plan = PlanRenderer(envDriver, probe.Finish(RendererProbeMs));
    if (display->window) display->renderer = CreateRenderer(display->window.get(), plan);
    if (!display->renderer) return Fail(std::string("cannot open the window (") + SDL_GetError() + ")");
    // Keys are read by position; text input would only bring an input method along. The
    // first present is the program's first frame, a few milliseconds away.
    SDL_StopTextInput();
    return display;
}

// Woken by the display's own events where it can be, so that the focus is seen the moment
// it comes; the events stay in SDL's queue for the run.
uint16_t ModifiersAtStart(SDL_Window* window, const X11Wait& x11)
{
    const uint32_t start = SDL_GetTicks();
    for (;;) {
        SDL_PumpEvents();
        const uint32_t waited = SDL_GetTicks() - start;
        if (SDL_GetKeyboardFocus() == window || waited >= FocusWaitMs || CaughtStopSignal()) break;
        if (x11.Usable()) {
            x11.WaitReadable(uint64_t(FocusWaitMs - waited) * 1'000'000);
        } else {
            SDL_Delay(1);
        }
    }
    return uint16_t(SDL_GetModState());
}

// The host's lock states at power-on, then the profiles of the command line over them.
MachineProfile PowerOnProfile(const Setup& setup, SDL_Window* window, const X11Wait& x11)
{
    const WindowOptions& options = setup.options;
    MachineProfile profile;
    profile.directory = setup.drive;
    profile.biosFlags = uint8_t((profile.biosFlags & ~LockBits) | BiosLockFlags(ModifiersAtStart(window, x11)));
    // Checked before the window opened, so they apply as they did then.
    for (const std::string& entry : options.machineProfiles) (void)ApplyProfileText(profile, entry);
    return profile;
}

struct RunResult {
    ProgramEnd end;
    ScreenState screen;
    int stopSignal = 0;
    uint64_t lengthNs = 0;         // from the program's first wait to its end
    std::string finalState;        // with --final-state: the JSON, taken before the machine goes
    std::vector<Status> snapshots;  // with --snapshot: one per request
};

// --log: each entry of the live key log as its line, as the page's log shows it.
class KeyLogLines : public KeyLogSink {
public:
    explicit KeyLogLines(LineFile& file) : file_(file) {}
    void Logged(const KeyLogEntry& entry) override { file_.WriteLine(KeyLogLine(entry)); }

private:
    LineFile& file_;
};

RunResult RunInWindow(Display& display, const X11Wait& x11, Setup& setup, const MachineProfile& profile,
                      const Program& program)
{
    const WindowOptions& options = setup.options;
    SnapshotKeeper snapshots(options.snapshots);
    KeyLogLines logLines(setup.keyEvents);
    RunWatch watch(setup.recorder.IsOpen() ? &setup.recorder : nullptr, options.snapshots.empty() ? nullptr : &snapshots,
                   setup.report.get(), setup.keyEvents.IsOpen() ? &logLines : nullptr);
    Presenter presenter(display.renderer.get());
    SdlHost host(presenter, setup.keyLog, setup.trace, x11, watch);
    setup.liveHost = &host;
    Machine machine(profile, host);
    // A stop that came while the window was being made is obeyed before the program starts:
    // its start-up, the picture's decoding, may be long and is no part of a run asked to end.
    const int stoppedBefore = CaughtStopSignal();
    RunResult result{stoppedBefore ? ProgramEnd{EndKind::Stopped, 0, "stopped"} : machine.Run(program), {}, 0, 0, {}, {}};
    host.StopClock();
    result.lengthNs = host.RunNs();
    setup.liveHost = nullptr;
    result.screen = CaptureScreen(machine);
    result.stopSignal = stoppedBefore ? stoppedBefore : host.StopSignal();
    if (options.finalStateFile) result.finalState = FinalStateJson(machine, result.end);
    // A run stopped from outside never reached the frames after the one it stopped in.
    const std::optional<uint64_t> stoppedIn =
        ProgramEnded(result.end) ? std::nullopt : std::optional<uint64_t>(machine.Frame());
    result.snapshots = snapshots.Write(options.snapshots, result.screen, stoppedIn);
    return result;
}

// The outputs closed, each failure said in one line; false when any.
bool CloseOutputs(Setup& setup)
{
    return SayFailures(Tool, {setup.keyLog.Close(), setup.trace.Close(), setup.recorder.Close(), setup.keyEvents.Close()});
}

// The signals that stop a run.
const char* SignalName(int signal)
{
    switch (signal) {
    case SIGINT: return "SIGINT (Ctrl+C)";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
}

ReportedEnd EndOfRun(const RunResult& result, int status)
{
    if (std::optional<ReportedEnd> own = ProgramReportedEnd(result.end, status)) return *own;
    if (result.stopSignal) return {"signal", std::string("ended by ") + SignalName(result.stopSignal), status};
    return {"window-closed", "the window was closed", status};
}

// The report where --report asked: the summary on stdout, or the JSON in its file. False
// when it could not be written; the line says so.
bool WriteReport(const Setup& setup, uint64_t lengthNs, const ReportedEnd& end)
{
    if (!setup.report || !setup.options.reportFile) return true;
    const std::string& file = *setup.options.reportFile;
    if (file == StandardOutputName) return SayFailures(Tool, {WriteStandardOutput(setup.report->Summary(lengthNs, end))});
    const std::string json = setup.report->Json(lengthNs, end);
    return SayFailures(Tool, {WriteWholeFile(file, json.data(), json.size())});
}

// The outputs of the run itself: its final state and snapshots; false when any failed.
bool WriteRunOutputs(const Setup& setup, const RunResult& result)
{
    std::vector<Status> written = result.snapshots;
    if (setup.options.finalStateFile)
        written.push_back(WriteWholeFile(*setup.options.finalStateFile, result.finalState.data(), result.finalState.size()));
    return SayFailures(Tool, written);
}

// The status of a run whose outputs were all written.
int RunStatus(const RunResult& result)
{
    return ExitStatusOf(result.end, result.stopSignal ? SignalStatusBase + result.stopSignal : ClosedStatus);
}

// False when standard output failed; the line says so.
bool PrintTextScreen(const RunResult& result)
{
    if (!ProgramEnded(result.end) || result.screen.Graphics()) return true;
    return SayFailures(Tool, {WriteStandardOutput(TextScreenForTerminal(result.screen.shown, isatty(STDOUT_FILENO) == 1))});
}

// How the run ended, said and written: the end's line, the text screen, every output, and
// the report last, so that it gives the status keyzone exits with. Returns that status.
int FinishRun(Setup& setup, const RunResult& result)
{
    ReportEnd(result.end, Tool);
    const bool shown = PrintTextScreen(result);
    setup.trace.End(PeakRssKiB());
    const bool written = WriteRunOutputs(setup, result);
    const bool closed = CloseOutputs(setup);
    int status = shown && written && closed ? RunStatus(result) : HostFailureStatus;
    if (!WriteReport(setup, result.lengthNs, EndOfRun(result, status))) status = HostFailureStatus;
    return status;
}

int RunWindow(int argc, char** argv, const Program& program)
{
    Result<std::unique_ptr<Setup>> checked = CheckCommandLine(argc, argv);
    if (!checked) return Refused(UsageStatus, checked.error());
    Setup& setup = **checked;
    if (setup.options.help || setup.options.version)
        return PrintInformation(Tool, setup.options.help ? WindowHelp() : VersionLine(Tool));
    // Ctrl+C is ours: it must stop the machine, not just post a quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    CatchDisplayLoss(Tool, HostFailureStatus);
    RunResult result{};
    std::optional<int> status;  // once the run's end is said and every output written
    {
        Result<std::unique_ptr<Display>> display = OpenDisplay(setup.options.grab);
        if (!display) return Refused(HostFailureStatus, display.error());
        if (Status opened = OpenRunningOutputs(setup); !opened) {
            SayFailures(Tool, {opened});
            CloseOutputs(setup);
            return HostFailureStatus;
        }
        setup.trace.Line(RendererLine((*display)->renderer.get()));
        OnDisplayLoss([&setup] {
            CloseOutputs(setup);
            WriteReport(setup, setup.liveHost ? setup.liveHost->RunNs() : 0,
                        {"display-lost", "the connection to the display was lost", HostFailureStatus});
            return HostFailureStatus;
        });
        const X11Wait x11((*display)->window.get());
        const MachineProfile profile = PowerOnProfile(setup, (*display)->window.get(), x11);
        // The header reads the whole picture for its checksum: only for a recording, and a
        // stop asked meanwhile is not kept waiting for it.
        if (setup.recorder.IsOpen())
            setup.recorder.Header(RecordingHeaderLines(profile, setup.drive, [] { return CaughtStopSignal() != 0; }));
        result = RunInWindow(**display, x11, setup, profile, program);
        if (setup.options.hold) {
            if (const std::optional<ScreenState> held = HeldScreen(result.end, result.screen)) {
                // Said and written before the hold, for a user who started keyzone from a
                // terminal; a display lost while it holds ends only the hold.
                const int ended = FinishRun(setup, result);
                status = ended;
                OnDisplayLoss([ended] { return ended; });
                HoldFinalScreen((*display)->window.get(), (*display)->renderer.get(), x11, *held);
            }
        }
        OnDisplayLoss([] { return HostFailureStatus; });
    }
    if (!status) status = FinishRun(setup, result);
    return *status;
}

}  // namespace

int WindowMain(int argc, char** argv, const Program& program)
{
    // A stop may come at any moment from here on: it ends the run as cleanly as any later one,
    // with the report and the recording's header.
    CatchStopSignals();
    // A reader that went away is reported like any failed output, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    return WithLastHandler(Tool, [&] { return RunWindow(argc, argv, program); });
}

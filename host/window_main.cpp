// host/window_main.cpp: keyzone: the program in an SDL2 window on real time.
#include "host/window_main.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/key_log.h"
#include "host/presenter.h"
#include "host/renderer_choice.h"
#include "host/run_end.h"
#include "host/scancode_table.h"
#include "host/screen_state.h"
#include "host/sdl_host.h"
#include "host/text_screen.h"
#include "host/trace_log.h"
#include "host/window_options.h"
#include "platform/machine.h"

namespace {

constexpr const char* Tool = "keyzone";
constexpr int StartWidth = 960, StartHeight = 720;
constexpr uint8_t LockBits = 0x70;
// Some video drivers tell SDL the lock states only once the window has the keyboard focus,
// which a window manager gives at once; without one it may never come, so the wait is short.
constexpr uint32_t FocusWaitMs = 250;
// A GPU driver answers in a fraction of this; one that takes longer is not worth waiting for.
constexpr int RendererProbeMs = 1000;

int Usage(const std::string& error)
{
    std::fprintf(stderr, "%s: %s\n", Tool, error.c_str());
    return UsageStatus;
}

// When no display answers, SDL falls back on its invisible drivers and would run the program
// where nobody sees it; they count only when SDL_VIDEODRIVER asks for them by name.
bool RealDisplay()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (std::getenv("SDL_VIDEODRIVER") || !driver) return true;
    return std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

uint16_t ModifiersAtStart(SDL_Window* window)
{
    const uint32_t start = SDL_GetTicks();
    while (SDL_GetKeyboardFocus() != window && SDL_GetTicks() - start < FocusWaitMs) {
        SDL_PumpEvents();
        SDL_Delay(5);
    }
    return uint16_t(SDL_GetModState());
}

struct RunResult {
    ProgramEnd end;
    ScreenState screen;
    bool interrupted = false;
};

RunResult RunInWindow(SDL_Renderer* renderer, KeyLog& keyLog, TraceLog& trace, const MachineProfile& profile,
                      const std::function<void()>& program)
{
    Presenter presenter(renderer);
    SdlHost host(presenter, keyLog, trace);
    Machine machine(profile, &host);
    host.Attach(machine);
    RunResult result{machine.Run(program), {}, false};
    result.screen = CaptureScreen(machine);
    result.interrupted = host.Interrupted();
    return result;
}

// Hints are read when the renderer is made, so they are set only now. A driver of our own
// choosing is set over an empty SDL_RENDER_DRIVER, which SDL would take for its default.
SDL_Renderer* CreateRenderer(SDL_Window* window, const RendererPlan& plan)
{
    if (!plan.driver.empty()) SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, plan.driver.c_str(), SDL_HINT_OVERRIDE);
    if (!plan.framebufferAcceleration) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, 0);
}

std::string RendererLine(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    const char* acceleration = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    return std::string("renderer ") + (info.name ? info.name : "?") + " framebuffer-acceleration " +
           (acceleration ? acceleration : "default");
}

}  // namespace

int WindowMain(int argc, char** argv, const std::function<void()>& program)
{
    WindowOptions options;
    const std::string optionError = ParseWindowOptions(std::vector<std::string>(argv + 1, argv + argc), options);
    if (!optionError.empty()) return Usage(optionError);
    if (options.help) {
        std::fputs(WindowUsage, stdout);
        return 0;
    }
    MachineProfile checked;
    for (const std::string& spec : options.machineSpecs) {
        const std::string error = ApplyProfileSpec(checked, spec);
        if (!error.empty()) return Usage(error);
    }
    KeyLog keyLog;
    if (options.keyLogFile) {
        const std::string error = keyLog.Open(*options.keyLogFile);
        if (!error.empty()) return Usage(error);
    }
    TraceLog trace;
    if (options.traceFile) {
        const std::string error = trace.Open(*options.traceFile);
        if (!error.empty()) return Usage(error);
    }

    // Ctrl+C is ours: it must stop the machine, not just post a quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "%s: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)\n", Tool);
        return HostFailureStatus;
    }
    const char* envDriver = std::getenv("SDL_RENDER_DRIVER");
    RendererProbe probe;
    if (!(envDriver && *envDriver) && HasGraphicsDevice()) probe.Start();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s: no display to open a window on (%s)\n", Tool, SDL_GetError());
        return HostFailureStatus;
    }
    if (!RealDisplay()) {
        std::fprintf(stderr, "%s: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY leads to one)\n",
                     Tool);
        SDL_Quit();
        return HostFailureStatus;
    }
    SDL_Window* window = SDL_CreateWindow("Keyzone", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, StartWidth,
                                          StartHeight, SDL_WINDOW_RESIZABLE);
    const RendererPlan plan = PlanRenderer(envDriver, probe.Finish(RendererProbeMs));
    SDL_Renderer* renderer = window ? CreateRenderer(window, plan) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "%s: cannot open the window (%s)\n", Tool, SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return HostFailureStatus;
    }
    // Keys are read by position; text input would only bring an input method along.
    SDL_StopTextInput();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    trace.Line(RendererLine(renderer));

    MachineProfile profile;
    profile.biosFlags = uint8_t((profile.biosFlags & ~LockBits) | BiosLockFlags(ModifiersAtStart(window)));
    for (const std::string& spec : options.machineSpecs) ApplyProfileSpec(profile, spec);
    CatchInterrupt();
    const RunResult result = RunInWindow(renderer, keyLog, trace, profile, program);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    trace.End(PeakRssKiB());

    ReportEnd(result.end, Tool);
    if (ProgramEnded(result.end) && !result.screen.Graphics()) {
        const std::string screen = TextScreenForTerminal(result.screen.shown, isatty(STDOUT_FILENO) == 1);
        std::fwrite(screen.data(), 1, screen.size(), stdout);
        std::fflush(stdout);
    }
    return ExitStatusOf(result.end, result.interrupted ? InterruptedStatus : 0);
}

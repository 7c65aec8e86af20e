// host/window/display_loss.cpp: Xlib's I/O error handlers, for SDL's X11 display.
#include "host/window/display_loss.h"

// NOTE: Xlib defines Status as a macro, so this file must never include support/result.h.
#include <SDL_syswm.h>
#include <unistd.h>

#include <cstdio>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace {

const char* Tool = "keyzone";
int EndStatus = 1;
std::function<void()> CloseOutputs;

#if defined(SDL_VIDEO_DRIVER_X11)
// Xlib's own handler prints a message of its own before the exit handler runs.
int Quiet(Display*) { return 0; }

void OnDisplayLost(Display*, void*)
{
    if (CloseOutputs) CloseOutputs();
    std::fprintf(stderr, "%s: the connection to the display was lost\n", Tool);
    std::fflush(stderr);
    std::fflush(stdout);
    // Not exit(): static destructors and SDL's own handlers would talk to the dead server.
    _exit(EndStatus);
}
#endif

}  // namespace

void EndRunWhenDisplayLost(SDL_Window* window, const char* tool, int status, std::function<void()> closeOutputs)
{
    Tool = tool;
    EndStatus = status;
    CloseOutputs = std::move(closeOutputs);
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    XSetIOErrorHandler(Quiet);
    XSetIOErrorExitHandler(info.info.x11.display, OnDisplayLost, nullptr);
#else
    (void)window;
#endif
}

void ForgetDisplayLoss() { CloseOutputs = nullptr; }

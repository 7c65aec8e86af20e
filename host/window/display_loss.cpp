// host/window/display_loss.cpp: Xlib's I/O error handler, for SDL's X11 display.
#include "host/window/display_loss.h"

// NOTE: Xlib defines Status as a macro, so this file must never include support/result.h.
#include <SDL.h>
#include <unistd.h>

#include <cstdio>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace {

const char* Tool = "keyzone";
std::function<int()> Action;
// The process that set the handler: a child made for probing the renderer inherits it, and
// must not write the parent's outputs.
pid_t Owner = 0;

#if defined(SDL_VIDEO_DRIVER_X11)
// Xlib's own handler prints a message of its own and exits with 1. This one never
// returns, so that neither happens, whichever display of the process went.
int OnDisplayLost(Display*)
{
    if (getpid() != Owner) _exit(1);
    const int status = Action ? Action() : 1;
    std::fprintf(stderr, "%s: the connection to the display was lost\n", Tool);
    std::fflush(stderr);
    std::fflush(stdout);
    // Not exit(): static destructors and SDL's own handlers would talk to the dead server.
    _exit(status);
}
#endif

}  // namespace

void CatchDisplayLoss(const char* tool, int status)
{
    Tool = tool;
    Owner = getpid();
    Action = [status] { return status; };
#if defined(SDL_VIDEO_DRIVER_X11)
    XSetIOErrorHandler(OnDisplayLost);
#else
    (void)status;
#endif
}

void OnDisplayLoss(std::function<int()> action) { Action = std::move(action); }

// host/window/x11_wait.cpp: the X connection's descriptor, polled with a nanosecond timeout.
// NOTE: Xlib defines Status as a macro, so this file must never include support/result.h.
#include "host/window/x11_wait.h"

#include <SDL_syswm.h>
#include <poll.h>

#include <cerrno>
#include <ctime>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

X11Wait::X11Wait(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    display_ = info.info.x11.display;
    fd_ = ConnectionNumber(info.info.x11.display);
#else
    (void)window;
#endif
}

bool X11Wait::Queued() const
{
#if defined(SDL_VIDEO_DRIVER_X11)
    return display_ && XEventsQueued(static_cast<Display*>(display_), QueuedAlready) > 0;
#else
    return false;
#endif
}

bool X11Wait::WaitReadable(uint64_t timeoutNs) const
{
#if defined(SDL_VIDEO_DRIVER_X11)
    // What SDL asked of the server must reach it, or its answer would never come. The flush
    // also reads whatever the server has sent into Xlib's queue, which leaves the
    // connection with nothing to read: an event it took must not be slept past.
    XFlush(static_cast<Display*>(display_));
    if (Queued()) return true;
#endif
    pollfd wanted{fd_, POLLIN, 0};
    const timespec timeout{time_t(timeoutNs / 1'000'000'000), long(timeoutNs % 1'000'000'000)};
    return ppoll(&wanted, 1, &timeout, nullptr) > 0;
}

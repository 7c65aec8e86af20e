// host/window/x11_wait.h: waiting on the X server's connection itself. SDL looks for events
// only by pumping them, which costs more than the wait; the window wakes twice a frame for
// the program's own timing, and only a wake-up that brings an event needs SDL at all.
#pragma once
#include <SDL.h>

#include <cstdint>

class X11Wait {
public:
    // Usable only when the window is on an X11 display.
    explicit X11Wait(SDL_Window* window);
    bool Usable() const { return display_ != nullptr; }
    // Events read from the connection but not yet taken by SDL.
    bool Queued() const;
    // Sleeps until the server sends something, a signal arrives or timeoutNs has passed;
    // true when there is something to read, or Xlib has read it already.
    bool WaitReadable(uint64_t timeoutNs) const;

private:
    void* display_ = nullptr;  // Xlib's Display, kept out of this header: Xlib's macros clash
    int fd_ = -1;
};

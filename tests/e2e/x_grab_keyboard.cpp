// tests/e2e/x_grab_keyboard.cpp: another X client that wants the keyboard, as a desktop's
// shortcut handler would: it asks for an active keyboard grab and lets go at once. With
// --focus-own-window it first maps a window of its own and gives it the input focus, as a
// click on another window does.
// usage: x_grab_keyboard [--focus-own-window] [--tries N]
// Prints GrabSuccess, AlreadyGrabbed or the other answer of the last try. Tries up to N times
// (default 1), 100 ms apart, until a grab succeeds; status 0 when one did, 1 when none did,
// 2 when the display could not be used.
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* GrabAnswer(int status)
{
    switch (status) {
    case GrabSuccess: return "GrabSuccess";
    case AlreadyGrabbed: return "AlreadyGrabbed";
    case GrabInvalidTime: return "GrabInvalidTime";
    case GrabNotViewable: return "GrabNotViewable";
    case GrabFrozen: return "GrabFrozen";
    default: return "unknown";
    }
}

// Mapped and focused; the grab is then asked on this window, which is viewable.
Window FocusOwnWindow(Display* display)
{
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 64, 64, 0, 0, 0);
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    XEvent e;
    do XNextEvent(display, &e);
    while (e.type != MapNotify);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    return window;
}

}  // namespace

int main(int argc, char** argv)
{
    bool focusOwn = false;
    long tries = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--focus-own-window") == 0) {
            focusOwn = true;
        } else if (std::strcmp(argv[i], "--tries") == 0 && i + 1 < argc) {
            tries = std::strtol(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr, "usage: x_grab_keyboard [--focus-own-window] [--tries N]\n");
            return 2;
        }
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 2;
    const Window target = focusOwn ? FocusOwnWindow(display) : DefaultRootWindow(display);
    int status = -1;
    for (long i = 0; i < tries; ++i) {
        if (i > 0) usleep(100 * 1000);
        status = XGrabKeyboard(display, target, False, GrabModeAsync, GrabModeAsync, CurrentTime);
        if (status == GrabSuccess) {
            XUngrabKeyboard(display, CurrentTime);
            XSync(display, False);
            break;
        }
    }
    std::printf("%s\n", GrabAnswer(status));
    XCloseDisplay(display);
    return status == GrabSuccess ? 0 : 1;
}

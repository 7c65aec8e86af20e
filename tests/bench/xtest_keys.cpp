// tests/bench/xtest_keys.cpp: key events sent to the X server as a keyboard would send them
// (XTEST), each stamped with the moment it went out, so that a benchmark measures the
// window's latency from the key itself rather than from its own arrival in the window.
// Reads a plan from stdin, one event a line: "SECONDS KEYCODE down|up", SECONDS from the
// start; writes "sent NS KEYCODE down|up" (CLOCK_MONOTONIC) for each as it goes.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

uint64_t MonotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return uint64_t(t.tv_sec) * 1'000'000'000u + uint64_t(t.tv_nsec);
}

void SleepUntil(uint64_t ns)
{
    const timespec at{time_t(ns / 1'000'000'000u), long(ns % 1'000'000'000u)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
    }
}

}  // namespace

int main()
{
    Display* display = XOpenDisplay(nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!display || !XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "xtest_keys: no X display with the XTEST extension\n");
        return 1;
    }
    const uint64_t start = MonotonicNs();
    double seconds = 0;
    unsigned keycode = 0;
    char action[8];
    while (std::scanf("%lf %u %7s", &seconds, &keycode, action) == 3) {
        SleepUntil(start + uint64_t(seconds * 1e9));
        const bool down = std::strcmp(action, "down") == 0;
        const uint64_t sent = MonotonicNs();
        XTestFakeKeyEvent(display, keycode, down ? True : False, CurrentTime);
        XFlush(display);
        std::printf("sent %llu %u %s\n", (unsigned long long)sent, keycode, down ? "down" : "up");
        std::fflush(stdout);
    }
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}

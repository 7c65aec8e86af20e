// The window's wait on a real X server's connection: an event that Xlib has already read
// off the connection, by the wait's own flush or before it, ends the wait at once instead
// of being left for the next one, a frame later. Run in an Xvfb of its own.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

#include <cstdlib>
#include <functional>

#include "host/window/x11_wait.h"

// NOTE: after everything else: Xlib's macros (Status, Bool, None) would clash with it.
#include <X11/Xlib.h>

namespace {

constexpr uint64_t FrameNs = 1'000'000'000 / 70;

class X11WaitTest;
struct WaitCase {
    const char* name;
    std::function<void(X11WaitTest&)> before;
    bool queued;    // in Xlib's queue as the wait begins
    bool readable;  // what the wait says
};

class X11WaitTest : public testing::TestWithParam<WaitCase> {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("x11 wait", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(window_, &info));
        ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
        display_ = info.info.x11.display;
        xWindow_ = info.info.x11.window;
        other_ = XOpenDisplay(nullptr);
        ASSERT_NE(other_, nullptr);
        // Nothing of the window's own making left to read.
        XSync(display_, False);
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override
    {
        if (other_) XCloseDisplay(other_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

public:
    // An event from another client, waiting on the window's connection, not read yet.
    void SendFromAnotherClient()
    {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = xWindow_;
        e.xclient.message_type = XInternAtom(other_, "KEYZONE_TEST", False);
        e.xclient.format = 32;
        ASSERT_NE(XSendEvent(other_, xWindow_, False, NoEventMask, &e), 0);
        XSync(other_, False);
        pollfd readable{ConnectionNumber(display_), POLLIN, 0};
        ASSERT_EQ(poll(&readable, 1, 5000), 1);
    }
    // A round trip of the window's own, as a present makes: Xlib reads the event meanwhile.
    void RoundTrip() { XSync(display_, False); }

protected:
    SDL_Window* window_ = nullptr;
    Display* display_ = nullptr;
    Display* other_ = nullptr;
    Window xWindow_ = 0;
};

const WaitCase WaitCases[] = {
    {"NothingSent", [](X11WaitTest&) {}, false, false},
    // Still on the connection when the wait begins: its flush reads it.
    {"EventOnTheConnection", [](X11WaitTest& t) { t.SendFromAnotherClient(); }, false, true},
    {"EventReadBeforeTheWait",
     [](X11WaitTest& t) {
         t.SendFromAnotherClient();
         t.RoundTrip();
     },
     true, true},
};

TEST_P(X11WaitTest, AnEventXlibHasReadEndsTheWait)
{
    const WaitCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(c.before(*this));
    const X11Wait wait(window_);
    ASSERT_TRUE(wait.Usable());
    EXPECT_EQ(wait.Queued(), c.queued);
    EXPECT_EQ(wait.WaitReadable(FrameNs), c.readable);
}

INSTANTIATE_TEST_SUITE_P(X11Wait, X11WaitTest, testing::ValuesIn(WaitCases),
                         [](const testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

}  // namespace

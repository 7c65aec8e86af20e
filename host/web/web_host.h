// host/web/web_host.h: the page's side of the machine: real time with the window's rule
// for late wake-ups, sleeps that yield to the browser and end early for the page's key
// events, a present at frame starts when the picture changed, and the key bytes with their
// tally for the panel beside the picture.
#pragma once
#include <cstdint>
#include <vector>

#include "host/common/key_positions.h"
#include "host/web/key_tally.h"
#include "host/common/present_gate.h"
#include "host/common/run_watch.h"
#include "host/common/screen_state.h"
#include "host/common/tester_report.h"
#include "host/common/trace_log.h"
#include "host/common/wait_step.h"
#include "host/web/canvas_picture.h"
#include "host/web/dom_keys.h"
#include "host/web/page.h"
#include "pc/host.h"

class WebHost : public Host {
public:
    WebHost(Page& page, TraceLog& trace);

    // Real time counts from the program's first look at the clock, so that start-up, which
    // takes no time on a PC of its day, does not skip frames here either.
    uint64_t NowNs() override;
    void WaitUntil(uint64_t deadlineNs, Machine& machine) override;
    // Several frame starts can pass at once after a long busy stretch: only the newest is
    // presented.
    void FrameStarted(uint64_t frame, Machine& machine) override;
    void KeyByteTaken(uint8_t b, Machine& machine) override;

    // After the run: the screen as the program left it, if it changed since the last present.
    void PresentLast(Machine& machine);
    // The tester's report of the run so far, and real time since the clock started.
    const TesterReport& Report() const { return report_; }
    uint64_t RunNs();

private:
    uint64_t RealNs();
    uint64_t EventNs(double timeMs) const;  // a page event's time on the run's clock
    bool TakeEvents(Machine& machine);  // true when the machine got input or a stop
    void KeyEvent(const KeyPosition& key, const PageEvent& e, Machine& machine);
    void SendBytes(const std::vector<uint8_t>& bytes, KeyAction action, double timeMs, Machine& machine);
    void Present(uint64_t frame);  // the gate's screen
    void ShowKeys();

    Page& page_;
    TraceLog& trace_;
    WakeClock clock_;
    DomKeyboard keyboard_;
    KeyTally tally_;
    TesterReport report_;
    RunWatch watch_{nullptr, nullptr, &report_};
    bool keysStale_ = false;        // the panel does not show the tally's last change yet
    uint64_t keysStaleSince_ = 0;   // the frame of that change
    double originMs_ = -1;
    uint64_t lastNow_ = 0;      // what the machine last read from NowNs
    // What the canvas shows: presented only when the display changed value since, by the
    // window's own test. Nothing else ever draws over the canvas.
    PresentGate gate_;
    CanvasPicture canvas_;
};

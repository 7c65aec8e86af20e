// host/web/web_host.h: the page's side of the machine: real time with the window's rules for
// late wake-ups and for idling (WakeClock), sleeps that yield to the browser and end early for the page's key events,
// a present at frame starts when the picture changed, the key log and the map of tested
// keys beside the picture, and what the run leaves: the tester's report, the recording and,
// when a recording is played back, its bytes in the waits it names.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/common/key_event_log.h"
#include "host/common/key_positions.h"
#include "host/common/present_gate.h"
#include "host/common/recorder.h"
#include "host/common/run_watch.h"
#include "host/common/screen_state.h"
#include "host/common/tester_report.h"
#include "host/common/trace_log.h"
#include "host/common/wait_step.h"
#include "host/web/canvas_picture.h"
#include "host/web/dom_keys.h"
#include "host/web/key_panel.h"
#include "host/web/page.h"
#include "host/web/replay_feed.h"
#include "pc/host.h"

class WebHost : public Host, private KeyLogSink {
public:
    // recorder may be null; replay, when it plays, stands in for the page's keys.
    WebHost(Page& page, TraceLog& trace, uint64_t chatterMs = DefaultChatterMs, Recorder* recorder = nullptr,
            ReplayFeed replay = {});

    // Real time from the program's first wait, as in the window, so that start-up takes no
    // frames and the frames are numbered as keyzone-sim numbers them; but the clock moves
    // only in the program's waits, as keyzone-sim's does. On the page the program's own
    // work runs at the emulator's speed, not the PC's: counted, it would sometimes seem
    // busy across a frame start (at the end of every run it is, for the exception that
    // ends it), and a recording made here would not replay exactly.
    uint64_t NowNs() override;
    void WaitUntil(uint64_t deadlineNs, Machine& machine) override;
    // Several frame starts can pass at once after a long busy stretch: only the newest is
    // presented.
    void FrameStarted(uint64_t frame, Machine& machine) override;
    void WaitStarted(uint64_t frame, uint32_t wait, bool inRetrace, Machine& machine) override;
    void BusyAcrossFrameStart(uint64_t frame, Machine& machine) override;
    void KeyByteTaken(uint8_t b, Machine& machine) override;

    // The run is over: the screen as the program left it is presented and the panel
    // brought up to date.
    void Finish(Machine& machine);
    // The tester's report of the run so far, real time since the clock started, and every
    // key log entry as JSON, for the report the page offers.
    const TesterReport& Report() const { return report_; }
    uint64_t RunNs();
    std::string LogJson() const;
    // A replay that was stopped where its recording ended.
    bool ReplayReachedEnd() const { return replay_.ReachedEnd(); }

private:
    uint64_t RealNs();
    uint64_t EventNs(double timeMs) const;  // a page event's time on the run's clock
    void Wait(uint64_t deadlineNs, Machine& machine);
    bool TakeEvents(Machine& machine);  // true when the machine got input or a stop
    void KeyEvent(const PageEvent& e, Machine& machine);
    void SendBytes(const KeyPosition* key, const std::string& code, const std::vector<uint8_t>& bytes, KeyAction action,
                   double timeMs, Machine& machine);
    void Logged(const KeyLogEntry& entry) override;
    void Present(uint64_t frame);  // the gate's screen
    void ShowKeys();
    void KeysChanged();  // the panel is behind from this frame, unless it was already

    Page& page_;
    TraceLog& trace_;
    WakeClock clock_;
    DomKeyboard keyboard_;
    TesterReport report_;
    ReplayFeed replay_;
    RunWatch watch_;
    KeyPanel panel_;                // what the page does not show yet
    std::string logJson_;           // every entry so far, one a line
    // The frame of the first change that the panel does not show yet, if any.
    std::optional<uint64_t> keysStaleSince_;
    double originMs_ = -1;          // the page's time of the program's first wait
    uint64_t lastNow_ = 0;      // the clock at the end of the last wait
    uint64_t lastFrame_ = 0;    // the newest frame begun
    // What the canvas shows: presented only when the display changed value since, by the
    // window's own test. Nothing else ever draws over the canvas.
    PresentGate gate_;
    CanvasPicture canvas_;
};

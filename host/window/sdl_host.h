// host/window/sdl_host.h: keyzone's side of the machine: real time, SDL's events turned
// into key bytes while the program sleeps, a present at frame starts when the picture
// changed, and a clean stop when the window is closed or Ctrl+C comes from the terminal.
#pragma once
#include <SDL.h>

#include <chrono>
#include <cstdint>

#include "host/window/key_log.h"
#include "host/common/present_gate.h"
#include "host/window/presenter.h"
#include "host/common/run_watch.h"
#include "host/window/scancode_table.h"
#include "host/common/trace_log.h"
#include "host/common/wait_step.h"
#include "host/window/x11_wait.h"
#include "pc/host.h"

// Catches SIGINT, SIGTERM and SIGHUP so that the next wait stops the machine; a second one
// kills at once, for a program that no longer waits.
void CatchStopSignals();
// The signal caught since then, or 0.
int CaughtStopSignal();

class SdlHost : public Host {
public:
    // x11 may be unusable (another video driver): SDL's own waits are taken then.
    SdlHost(Presenter& presenter, KeyLog& keyLog, TraceLog& trace, const X11Wait& x11, RunWatch& watch);

    // The machine's clock starts at the program's first wait, as keyzone-sim's does: the
    // start-up, the picture's decoding included, takes no frames.
    uint64_t NowNs() override;
    // Waits for SDL events up to the deadline; returns early once an event gave the
    // machine key bytes or a stop.
    void WaitUntil(uint64_t deadlineNs, Machine& machine) override;
    // Several frame starts can pass at once after a long busy stretch: only the newest is
    // presented.
    void FrameStarted(uint64_t frame, Machine& machine) override;
    void WaitStarted(uint64_t frame, uint32_t wait, bool inRetrace, Machine& machine) override;
    void BusyAcrossFrameStart(uint64_t frame, Machine& machine) override;
    void KeyByteTaken(uint8_t b, Machine& machine) override;

    // The run is over: the machine's clock stays where the program last read it, so the
    // final state names the frame the program ended in.
    void StopClock() { stopped_ = true; }
    // Real time since the clock started; 0 before.
    uint64_t RunNs() const { return started_ ? RealNs() : 0; }

    // The signal that stopped the run, or 0.
    int StopSignal() const { return stopSignal_; }

private:
    uint64_t RealNs() const;
    bool Handle(const SDL_Event& e, Machine& machine);   // true when the machine got input
    // One wait of SDL's own, at millisecond grain; or on the X connection. True when it
    // ended for an event (or SDL's pump is due), which is left for TakeEvents.
    bool WaitWithSdl(uint64_t leftNs);
    bool WaitOnX11(uint64_t leftNs);
    bool TakeEvents(Machine& machine);
    void SendKey(SDL_Scancode key, KeyAction action, uint16_t mods, Machine& machine);

    Presenter& presenter_;
    KeyLog& keyLog_;
    TraceLog& trace_;
    const X11Wait& x11_;
    RunWatch& watch_;
    PresentGate gate_;
    uint64_t lastPumpNs_ = 0;
    std::chrono::steady_clock::time_point start_;
    bool started_ = false;
    bool stopped_ = false;
    WakeClock clock_;
    uint64_t lastNow_ = 0;   // what the machine last read from NowNs
    int stopSignal_ = 0;
};

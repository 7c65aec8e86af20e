// host/window/sdl_host.cpp: events, time and presents of the window frontend.
#include "host/window/sdl_host.h"

#include <algorithm>
#include <csignal>
#include <thread>

#include "host/common/screen_state.h"
#include "pc/machine.h"
#include "support/exit_statuses.h"

namespace {

volatile std::sig_atomic_t SignalSeen = 0;

// After the first, any of them kills at once: the program may no longer be waiting.
void OnStopSignal(int signal)
{
    SignalSeen = signal;
    for (int s : StopSignals) std::signal(s, SIG_DFL);
}

// Long enough to sleep properly, short enough to see Ctrl+C soon in a long wait.
constexpr uint64_t MaxWaitMs = 50;

// The program waits twice a frame: for the retrace to begin, and for it to end. Each sleep
// runs a retrace's length past its deadline: the clock counts the late wake-up as on time,
// and the wait for the retrace's end is then served by the clock's catch-up, with no
// wake-up of its own. Half the wake-ups of an idle window go; presents still come at frame
// starts, and a key event still wakes the window at once.
constexpr uint64_t OversleepNs = RetraceNs;

}  // namespace

void CatchStopSignals()
{
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    // A stop may come while the display is being opened: the calls it breaks into go on,
    // and the stop is seen at the next look.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int s : StopSignals) sigaction(s, &action, nullptr);
}

int CaughtStopSignal() { return SignalSeen; }

SdlHost::SdlHost(Presenter& presenter, KeyLog& keyLog, TraceLog& trace, const X11Wait& x11, RunWatch& watch)
    : presenter_(presenter), keyLog_(keyLog), trace_(trace), x11_(x11), watch_(watch), start_(std::chrono::steady_clock::now())
{
}

uint64_t SdlHost::RealNs() const
{
    return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start_).count());
}

uint64_t SdlHost::NowNs()
{
    if (stopped_) return lastNow_;
    lastNow_ = started_ ? clock_.Now(RealNs()) : 0;
    return lastNow_;
}

void SdlHost::WaitUntil(uint64_t deadlineNs, Machine& machine)
{
    if (!started_) {
        start_ = std::chrono::steady_clock::now();
        started_ = true;
    }
    bool waited = false;
    for (;;) {
        if (SignalSeen && !stopSignal_) {
            stopSignal_ = SignalSeen;
            machine.RequestStop();
            return;
        }
        const uint64_t left = clock_.LeftToSleep(deadlineNs, RealNs(), waited);
        if (left == 0) return;
        waited = true;
        const uint64_t sleep = clock_.SleepNs(left, RealNs(), OversleepNs);
        if (!(x11_.Usable() ? WaitOnX11(sleep) : WaitWithSdl(sleep))) continue;
        // An event past the deadline of an idle sleep waits in its queue for the clock to
        // run the frames owed, so that it lands at its own time.
        clock_.Woke(deadlineNs, RealNs());
        if (clock_.CatchingUp()) return;
        if (TakeEvents(machine)) return;
        waited = false;  // the clock has seen this wake-up
    }
}

bool SdlHost::TakeEvents(Machine& machine)
{
    SDL_PumpEvents();
    lastPumpNs_ = RealNs();
    bool input = false;
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) input = Handle(e, machine) || input;
    return input;
}

bool SdlHost::WaitOnX11(uint64_t leftNs)
{
    // SDL still pumps now and then without an event: it keeps the screen saver off that way.
    if (x11_.Queued() || RealNs() - lastPumpNs_ >= NsPerSecond) return true;
    return x11_.WaitReadable(std::min<uint64_t>(leftNs, NsPerSecond));
}

bool SdlHost::WaitWithSdl(uint64_t leftNs)
{
    const WaitStep step = NextWaitStep(leftNs, MaxWaitMs);
    // Without an event to fill, SDL leaves what came in its queue for TakeEvents.
    if (step.eventWaitMs > 0 ? SDL_WaitEventTimeout(nullptr, step.eventWaitMs) : SDL_PollEvent(nullptr)) return true;
    if (step.sleepNs > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(step.sleepNs));
    return false;
}

void SdlHost::FrameStarted(uint64_t frame, Machine& machine)
{
    // Every frame counts for the outputs, even one that only passed by during a stall.
    watch_.FrameStarted(frame, machine);
    if (FrameStartNs(frame + 1) <= lastNow_) return;
    const uint64_t began = RealNs();
    if (started_ && clock_.Unseen(FrameStartNs(frame + 1), began)) return;
    if (!gate_.Due(machine)) return;
    clock_.Active(began);
    presenter_.Show(gate_.Current());
    if (trace_.IsOpen()) trace_.Presented(MonotonicNs(), gate_.Current());
    gate_.Presented();
    // The window's work, not the program's: like keyzone-sim's, it takes the machine no time.
    if (started_) clock_.HostWork(RealNs() - began);
}

void SdlHost::WaitStarted(uint64_t frame, uint32_t wait, bool inRetrace, Machine&)
{
    watch_.WaitStarted(frame, wait, inRetrace);
}

void SdlHost::BusyAcrossFrameStart(uint64_t frame, Machine&) { watch_.BusyAcrossFrameStart(frame); }

void SdlHost::KeyByteTaken(uint8_t b, Machine&) { watch_.KeyByteTaken(b); }

void SdlHost::SendKey(SDL_Scancode key, KeyAction action, uint16_t mods, Machine& machine)
{
    const KeyPosition* position = ScancodePosition(key);
    const std::vector<uint8_t> bytes = position ? KeyBytes(*position, action, mods) : std::vector<uint8_t>{};
    // Taken before the machine sees the bytes: latency counts from the window's side.
    if (trace_.IsOpen() && !bytes.empty()) trace_.Key(MonotonicNs(), bytes, action);
    for (uint8_t b : bytes) machine.SendKeyByte(b);
    keyLog_.Write(bytes);
    // A key the PC keyboard lacks still gets its line in the live log: it sent nothing.
    watch_.KeyEvent(RunNs(), position, "scancode " + std::to_string(int(key)), action, bytes);
}

bool SdlHost::Handle(const SDL_Event& e, Machine& machine)
{
    if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) clock_.Active(RealNs());
    switch (e.type) {
    case SDL_QUIT:
        machine.RequestStop();
        return true;
    case SDL_KEYDOWN:
        // SDL's typematic repeats come as key-downs with repeat set.
        SendKey(e.key.keysym.scancode, e.key.repeat ? KeyAction::Repeat : KeyAction::Press, e.key.keysym.mod, machine);
        return true;
    case SDL_KEYUP:
        // Also what SDL sends for every key still held when the window loses the focus.
        SendKey(e.key.keysym.scancode, KeyAction::Release, e.key.keysym.mod, machine);
        return true;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESIZED)
            gate_.Invalidate();
        return false;
    default:
        return false;
    }
}

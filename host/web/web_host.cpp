// host/web/web_host.cpp: events, time and presents of the web page.
#include "host/web/web_host.h"

#include <string>

#include "host/common/screen_state.h"
#include "host/web/page.h"
#include "pc/machine.h"

namespace {

// Lines of key bytes kept beside the picture: enough to read a key's whole story.
constexpr std::size_t PanelLines = 12;
constexpr double NsPerMs = 1e6;
constexpr uint64_t KeysPanelLagFrames = 4;

uint64_t MsToNs(double ms) { return ms <= 0 ? 0 : uint64_t(ms * NsPerMs); }

}  // namespace

WebHost::WebHost(Page& page, TraceLog& trace) : page_(page), trace_(trace), tally_(PanelLines) {}

uint64_t WebHost::RealNs()
{
    const double now = page_.NowMs();
    if (originMs_ < 0) originMs_ = now;
    return MsToNs(now - originMs_);
}

uint64_t WebHost::RunNs() { return RealNs(); }

uint64_t WebHost::EventNs(double timeMs) const { return originMs_ < 0 ? 0 : MsToNs(timeMs - originMs_); }

uint64_t WebHost::NowNs()
{
    lastNow_ = clock_.Now(RealNs());
    return lastNow_;
}

// Every wake-up costs the browser a task of its own (a quarter of a millisecond of a core
// in headless Chromium), and the program waits twice a frame, the second time for the
// 1 ms retrace to end. So each sleep runs a retrace's length past its deadline: a late
// wake-up counts as on time, and the wait that follows is served by the clock's catch-up,
// without a timer. Once idle, the window's rule: a sleep runs several frames past its
// deadline, and a key event that ends it is taken once the frames owed have run.
void WebHost::WaitUntil(uint64_t deadlineNs, Machine& machine)
{
    bool waited = false;
    for (;;) {
        if (waited) clock_.Woke(deadlineNs, RealNs());
        waited = false;
        const bool catchingUp = clock_.CatchingUp();
        if (!catchingUp && TakeEvents(machine)) return;
        const uint64_t real = RealNs();
        const uint64_t left = clock_.LeftToSleep(deadlineNs, real, false);
        if (left == 0) return;
        if (catchingUp) continue;  // caught up: the input that waited comes first
        page_.Sleep(double(clock_.SleepNs(left, real, RetraceNs)) / NsPerMs);
        waited = true;
    }
}

bool WebHost::TakeEvents(Machine& machine)
{
    bool input = false;
    for (PageEvent e = page_.NextEvent(); e.kind != PageEventKind::None; e = page_.NextEvent()) {
        switch (e.kind) {
        case PageEventKind::KeyDown:
        case PageEventKind::KeyRepeat:
        case PageEventKind::KeyUp:
            // A key a PC keyboard does not have is input all the same: the wait ends.
            if (const KeyPosition* key = KeyPositionOfCode(e.code)) KeyEvent(*key, e, machine);
            break;
        case PageEventKind::FocusLost: {
            // The keys held go last pressed first, as ReleaseAll lets them go.
            std::vector<const KeyPosition*> held = keyboard_.HeldKeys();
            for (const std::vector<uint8_t>& bytes : keyboard_.ReleaseAll()) SendBytes(bytes, KeyAction::Release, e.timeMs, machine);
            for (auto key = held.rbegin(); key != held.rend(); ++key)
                watch_.KeyEvent(EventNs(e.timeMs), **key, KeyAction::Release, 0);
            break;
        }
        case PageEventKind::Stop: machine.RequestStop(); break;
        case PageEventKind::None: break;
        }
        input = true;
    }
    if (input) clock_.Active(RealNs());
    return input;
}

void WebHost::KeyEvent(const KeyPosition& key, const PageEvent& e, Machine& machine)
{
    const KeyAction action = e.kind == PageEventKind::KeyUp       ? KeyAction::Release
                             : e.kind == PageEventKind::KeyRepeat ? KeyAction::Repeat
                                                                  : KeyAction::Press;
    const std::vector<uint8_t> bytes =
        action == KeyAction::Release ? keyboard_.Up(key) : keyboard_.Down(key, action == KeyAction::Repeat);
    watch_.KeyEvent(EventNs(e.timeMs), key, action, bytes.size());
    SendBytes(bytes, action, e.timeMs, machine);
}

void WebHost::SendBytes(const std::vector<uint8_t>& bytes, KeyAction action, double timeMs, Machine& machine)
{
    if (bytes.empty()) return;
    // Stamped by the page's handler: latency counts from the page's side.
    if (trace_.IsOpen()) trace_.Key(MsToNs(timeMs), bytes, action);
    for (uint8_t b : bytes) machine.SendKeyByte(b);
    tally_.Take(bytes);
    if (!keysStale_) keysStaleSince_ = machine.Frame();
    keysStale_ = true;
}

void WebHost::ShowKeys()
{
    std::string lines;
    for (const std::string& line : tally_.Lines()) lines += line + "\n";
    page_.ShowKeys(lines, tally_.HeldNow(), tally_.MostHeld());
    keysStale_ = false;
}

// Every change of the page costs the browser a frame of its own, so the key panel waits for
// the canvas's next present, which a key's colour brings within a frame or two, and is
// brought up to date alone only when none comes.
void WebHost::FrameStarted(uint64_t frame, Machine& machine)
{
    watch_.FrameStarted(frame, machine);
    if (FrameStartNs(frame + 1) <= lastNow_) return;
    const uint64_t real = RealNs();
    if (clock_.Unseen(FrameStartNs(frame + 1), real)) return;
    const bool present = gate_.Due(machine);
    if (present) {
        Present(frame);
        clock_.Active(real);
    }
    if (keysStale_ && (present || frame >= keysStaleSince_ + KeysPanelLagFrames)) ShowKeys();
}

void WebHost::KeyByteTaken(uint8_t b, Machine&) { watch_.KeyByteTaken(b); }

void WebHost::PresentLast(Machine& machine)
{
    if (gate_.Due(machine)) Present(machine.Frame());
    if (keysStale_) ShowKeys();
}

void WebHost::Present(uint64_t frame)
{
    const ScreenState& s = gate_.Current();
    const DirtyRect changed = canvas_.Update(s);
    // A change of value that no pixel shows (a DAC entry no pixel uses) leaves the canvas
    // as it is.
    if (!changed.Empty()) page_.ShowPicture(canvas_.Rgba().data(), canvas_.Width(), canvas_.Height(), changed, frame);
    if (trace_.IsOpen()) trace_.Presented(MsToNs(page_.NowMs()), s);
    gate_.Presented();
}

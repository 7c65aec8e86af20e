// host/web/web_host.cpp: events, time and presents of the web page.
#include "host/web/web_host.h"

#include <string>

#include "host/common/screen_state.h"
#include "host/web/page.h"
#include "pc/machine.h"

namespace {

constexpr double NsPerMs = 1e6;
// Every wake-up costs the browser a task of its own (a quarter of a millisecond of a core
// in headless Chromium), and the program waits twice a frame, the second time for the 1 ms
// retrace to end. So each sleep runs a retrace's length past its deadline, as the window's
// do: the late wake-up counts as on time, and the wait that follows is served by the
// clock's catch-up, without a timer. Once idle the clock's own rule sleeps several frames.
constexpr uint64_t OversleepNs = RetraceNs;
constexpr uint64_t KeysPanelLagFrames = 4;

uint64_t MsToNs(double ms) { return ms <= 0 ? 0 : uint64_t(ms * NsPerMs); }

KeyAction ActionOf(PageEventKind kind)
{
    return kind == PageEventKind::KeyUp ? KeyAction::Release : kind == PageEventKind::KeyRepeat ? KeyAction::Repeat : KeyAction::Press;
}

}  // namespace

WebHost::WebHost(Page& page, TraceLog& trace, uint64_t chatterMs, Recorder* recorder, ReplayFeed replay)
    : page_(page),
      trace_(trace),
      report_(chatterMs),
      replay_(std::move(replay)),
      watch_(recorder && recorder->IsOpen() ? recorder : nullptr, nullptr, &report_, this)
{
}

uint64_t WebHost::RealNs()
{
    if (originMs_ < 0) return 0;
    return MsToNs(page_.NowMs() - originMs_);
}

uint64_t WebHost::RunNs() { return RealNs(); }

uint64_t WebHost::EventNs(double timeMs) const { return originMs_ < 0 ? 0 : MsToNs(timeMs - originMs_); }

uint64_t WebHost::NowNs() { return lastNow_; }

void WebHost::WaitUntil(uint64_t deadlineNs, Machine& machine)
{
    if (originMs_ < 0) originMs_ = page_.NowMs();
    if (replay_.EndsBefore(deadlineNs)) {
        machine.RequestStop();
        return;
    }
    Wait(deadlineNs, machine);
    // The clock moves to real time only here, at the end of a wait: whatever the program did
    // since its last wait took no time, as under keyzone-sim's clock.
    lastNow_ = clock_.Now(RealNs());
}

void WebHost::Wait(uint64_t deadlineNs, Machine& machine)
{
    uint64_t real = RealNs();
    for (;;) {
        // After an idle sleep the frames owed run first, so that an event that woke the page
        // lands in the frame of its own time, as it would with a wake-up every frame.
        if (!clock_.CatchingUp() && TakeEvents(machine)) return;
        const uint64_t left = clock_.LeftToSleep(deadlineNs, real, false);
        if (left == 0) return;
        page_.Sleep(double(clock_.SleepNs(left, real, OversleepNs)) / NsPerMs);
        real = RealNs();
        clock_.Woke(deadlineNs, real);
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
            // While a recording plays, the keys it holds are the program's, not the page's.
            if (!replay_.Playing()) KeyEvent(e, machine);
            break;
        case PageEventKind::FocusLost:
            // The keys held go last pressed first, each under the modifiers still held.
            for (const DomKeyboard::Release& r : keyboard_.ReleaseAll())
                SendBytes(r.key, r.key->code ? r.key->code : "", r.bytes, KeyAction::Release, e.timeMs, machine);
            break;
        case PageEventKind::Stop: machine.RequestStop(); break;
        case PageEventKind::ChatterMs:
            report_.SetChatterMs(e.value);
            KeysChanged();
            break;
        case PageEventKind::None: break;
        }
        input = true;
    }
    if (input) clock_.Active(RealNs());
    return input;
}

void WebHost::KeyEvent(const PageEvent& e, Machine& machine)
{
    const KeyAction action = ActionOf(e.kind);
    // A key a PC keyboard does not have is logged all the same, and sends nothing.
    const KeyPosition* key = KeyPositionOfCode(e.code);
    std::vector<uint8_t> bytes;
    if (key) bytes = action == KeyAction::Release ? keyboard_.Up(*key) : keyboard_.Down(*key, action == KeyAction::Repeat);
    SendBytes(key, e.code, bytes, action, e.timeMs, machine);
}

void WebHost::SendBytes(const KeyPosition* key, const std::string& code, const std::vector<uint8_t>& bytes, KeyAction action,
                        double timeMs, Machine& machine)
{
    watch_.KeyEvent(EventNs(timeMs), key, code, action, bytes);
    if (bytes.empty()) return;
    // Stamped by the page's handler: latency counts from the page's side.
    if (trace_.IsOpen()) trace_.Key(MsToNs(timeMs), bytes, action);
    for (uint8_t b : bytes) machine.SendKeyByte(b);
}

void WebHost::Logged(const KeyLogEntry& entry)
{
    panel_.entries.push_back(entry);
    if (!logJson_.empty()) logJson_ += ",\n";
    logJson_ += "    " + KeyLogJson(entry);
    KeysChanged();
}

void WebHost::KeysChanged()
{
    if (!keysStaleSince_) keysStaleSince_ = lastFrame_;
}

std::string WebHost::LogJson() const { return logJson_.empty() ? "[]" : "[\n" + logJson_ + "\n  ]"; }

void WebHost::ShowKeys()
{
    panel_.held = report_.Held();
    panel_.chattered = report_.Chattered();
    panel_.stuck = report_.Stuck(FrameStartNs(lastFrame_));
    panel_.mostHeld = report_.MostHeld();
    page_.ShowKeys(panel_);
    panel_.entries.clear();
    keysStaleSince_.reset();
}

// Every change of the page costs the browser a frame of its own, so the key panel waits for
// the canvas's next present, which a key's colour brings within a frame or two, and is
// brought up to date alone only when none comes.
void WebHost::FrameStarted(uint64_t frame, Machine& machine)
{
    lastFrame_ = frame;
    watch_.FrameStarted(frame, machine);
    replay_.FrameStarted(frame, machine);
    if (FrameStartNs(frame + 1) <= lastNow_) return;
    // A frame run late to catch up after an idle sleep is over already: nobody sees it. The
    // page's time is a call out of the module, asked for only then.
    if (clock_.CatchingUp() && clock_.Unseen(FrameStartNs(frame + 1), RealNs())) return;
    const bool present = gate_.Due(machine);
    if (present) Present(frame);
    if (keysStaleSince_ && (present || frame >= *keysStaleSince_ + KeysPanelLagFrames)) ShowKeys();
}

void WebHost::WaitStarted(uint64_t frame, uint32_t wait, bool inRetrace, Machine& machine)
{
    watch_.WaitStarted(frame, wait, inRetrace);
    replay_.WaitStarted(frame, wait, machine);
}

void WebHost::BusyAcrossFrameStart(uint64_t frame, Machine&) { watch_.BusyAcrossFrameStart(frame); }

void WebHost::KeyByteTaken(uint8_t b, Machine&) { watch_.KeyByteTaken(b); }

void WebHost::Finish(Machine& machine)
{
    if (gate_.Due(machine)) Present(machine.Frame());
    ShowKeys();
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
    // A screen that changed may change again soon: a wake-up per frame for a while.
    clock_.Active(RealNs());
}

// host/common/run_watch.cpp: the machine's events handed to the outputs that want them.
#include "host/common/run_watch.h"

#include "pc/host.h"

namespace {

// What the keyboard controller puts in port 60h when its buffer overflowed.
constexpr uint8_t OverrunByte = 0xFF;

}  // namespace

// Passes the machine's events and the key events on to whichever outputs exist, testing each
// pointer first. The report judges an event before the log hears of it, since the log entry
// carries the judgement. The host's key names are kept at a press by the KeyEvent that takes a
// name and read back here, when a frame start finds a key stuck and no host event is there to name
// it.
void RunWatch::FrameStarted(uint64_t frame, const Machine& machine)
{
    if (recorder_) recorder_->FrameStarted(frame);
    if (snapshots_) snapshots_->FrameStarted(frame, machine);
    if (report_ && overrun_.Appeared(machine)) report_->OverrunShown();
    if (!report_ || !log_) return;
    const uint64_t ns = FrameStartNs(frame);
    for (uint8_t index : report_->NewlyStuck(ns)) {
        KeyLogEntry entry;
        entry.ns = ns;
        entry.key = KeyboardKeyOf(index);
        entry.hostName = hostNames_[index];
        entry.stuckNotice = true;
        entry.heldNow = report_->HeldNow();
        entry.judgement.stuck = true;
        entry.judgement.heldNs = report_->HeldFor(index, ns);
        log_->Logged(entry);
    }
}

void RunWatch::WaitStarted(uint64_t frame, uint32_t wait, bool inRetrace)
{
    if (recorder_) recorder_->WaitStarted(frame, wait, inRetrace);
}

void RunWatch::BusyAcrossFrameStart(uint64_t frame)
{
    if (recorder_) recorder_->BusyAcrossFrameStart(frame);
}

void RunWatch::KeyByteTaken(uint8_t b)
{
    if (recorder_) recorder_->Taken(b);
    // The report's delivered count comes from the byte the program took; the shown count comes
    // from the screen at a frame start. The two can differ.
    if (report_ && b == OverrunByte) report_->OverrunDelivered();
}

void RunWatch::KeyEvent(uint64_t ns, const KeyPosition& key, KeyAction action, std::size_t bytes)
{
    // This overload neither writes to the log nor keeps a host name.
    if (!report_) return;
    report_->Key(ns, ScanIndexOf(key), action);
    report_->BytesSent(bytes);
}

void RunWatch::KeyEvent(uint64_t ns, const KeyPosition* key, std::string_view hostName, KeyAction action,
                        std::span<const uint8_t> bytes)
{
    KeyLogEntry entry;
    entry.ns = ns;
    entry.key = key ? KeyboardKeyOf(ScanIndexOf(*key)) : nullptr;
    entry.hostName = hostName;
    entry.action = action;
    entry.bytes.assign(bytes.begin(), bytes.end());
    if (report_) {
        // The judgement comes before HeldNow, so that the held count includes this event. Without
        // a key the judgement stays at its default, but the bytes are still reported.
        if (key) entry.judgement = report_->Key(ns, ScanIndexOf(*key), action);
        report_->BytesSent(bytes.size());
        entry.heldNow = report_->HeldNow();
    }
    // Repeats and releases leave the name of the press in place.
    if (entry.key && action == KeyAction::Press) hostNames_[entry.key->scanIndex] = entry.hostName;
    if (log_) log_->Logged(entry);
}

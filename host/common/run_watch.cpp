// host/common/run_watch.cpp: the machine's events handed to the outputs that want them.
#include "host/common/run_watch.h"

#include "host/common/key_event_line.h"
#include "support/keyboard_keys.h"

namespace {

// What the keyboard controller puts in port 60h when its buffer overflowed.
constexpr uint8_t OverrunByte = 0xFF;

}  // namespace

void RunWatch::FrameStarted(uint64_t frame, const Machine& machine)
{
    if (recorder_) recorder_->FrameStarted(frame);
    if (snapshots_) snapshots_->FrameStarted(frame, machine);
    if (report_ && overrun_.Appeared(machine)) report_->OverrunShown();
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
    if (report_ && b == OverrunByte) report_->OverrunDelivered();
}

void RunWatch::KeyEvent(uint64_t ns, const KeyPosition* key, const std::string& hostCode, KeyAction action,
                        std::span<const uint8_t> bytes)
{
    if (!report_) return;
    KeyVerdict verdict;
    const KeyboardKey* named = nullptr;
    if (key) {
        const uint8_t index = ScanIndexOf(*key);
        verdict = report_->Key(ns, index, action);
        report_->BytesSent(bytes.size());
        named = KeyboardKeyOf(index);
    } else {
        verdict = report_->Key(ns, 0, action);  // no key: only the count of those held
    }
    if (keyEvents_) keyEvents_->WriteLine(KeyEventLine({ns, named ? named->name : nullptr, hostCode, action, bytes, verdict}));
}

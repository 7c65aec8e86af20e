// pc/keyboard_controller.h: the keyboard with its small buffer, the controller's data
// port 60h and system control port B (61h). The keyboard hands over its next byte only
// once the last one was read from port 60h and its interrupt acknowledged.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>

class KeyboardController {
public:
    static constexpr std::size_t BufferBytes = 16;
    static constexpr uint8_t OverrunByte = 0xFF;

    void Reset();
    // A byte from the keyboard's side. When the buffer is full the last byte in it becomes
    // FFh, as a keyboard reports its own overrun.
    void Send(uint8_t b);
    // A source that is asked for a byte whenever the buffer is empty and the controller
    // idle, so that a script never overflows the buffer by itself.
    void SetPacedSource(std::function<bool(uint8_t&)> next) { paced_ = std::move(next); }
    // A source that knows it has nothing for a while (until the next frame, say) holds
    // itself, and is not asked again until it lets go.
    void HoldPacedSource(bool held) { pacedHeld_ = held; }
    // Moves the next byte into the output register when the last one was read and the
    // interrupt line is no longer in service; true when it did (the caller raises IRQ 1).
    bool Pump(bool lineInService) { return MayPump(lineInService) && PumpNext(); }
    // Whether Pump would do anything at all: a byte could move, or the paced source would
    // be asked.
    bool MayPump(bool lineInService) const
    {
        return !outputFull_ && !lineInService && (!buffer_.empty() || (!pacedHeld_ && paced_));
    }

    uint8_t ReadData();                  // port 60h: the output register; marks it read
    uint8_t ReadStatus() const;          // port 64h: bit 0 output full
    uint8_t ReadPortB() const { return portB_; }
    void WritePortB(uint8_t v) { portB_ = v; }
    bool OutputFull() const { return outputFull_; }
    std::size_t Buffered() const { return buffer_.size(); }

private:
    bool PumpNext();

    std::deque<uint8_t> buffer_;
    std::function<bool(uint8_t&)> paced_;
    bool pacedHeld_ = false;
    uint8_t output_ = 0;
    bool outputFull_ = false;
    uint8_t portB_ = 0;
};

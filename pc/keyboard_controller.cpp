// pc/keyboard_controller.cpp: the keyboard's buffer and the controller's output
// register. One byte waits in the register until it is read; the keyboard holds the next
// back until the interrupt of the last one was acknowledged.
#include "pc/keyboard_controller.h"

void KeyboardController::Reset()
{
    buffer_.clear();
    output_ = 0;
    outputFull_ = false;
    portB_ = 0;
}

void KeyboardController::Send(uint8_t b)
{
    if (buffer_.size() >= BufferBytes) {
        buffer_.back() = OverrunByte;
        return;
    }
    buffer_.push_back(b);
}

// Pump has seen that the controller is idle and that a byte may come: from the buffer,
// else from a paced source that is set and not held.
bool KeyboardController::PumpNext()
{
    uint8_t next = 0;
    if (!buffer_.empty()) {
        next = buffer_.front();
        buffer_.pop_front();
    } else if (!paced_(next)) {
        return false;
    }
    output_ = next;
    outputFull_ = true;
    return true;
}

uint8_t KeyboardController::ReadData()
{
    outputFull_ = false;
    return output_;
}

uint8_t KeyboardController::ReadStatus() const
{
    // Bit 2: the self test passed; bit 4: keyboard not locked.
    return static_cast<uint8_t>(0x14 | (outputFull_ ? 1 : 0));
}

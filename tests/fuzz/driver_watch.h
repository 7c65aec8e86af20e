// tests/fuzz/driver_watch.h: the real keyboard driver watched from outside while the
// viewer runs, as a resident program would watch it. INT 21h is hooked, so that when the
// driver puts its routine on vector 9 a wrapper goes there instead, which runs the routine
// for every byte and compares what it did with the independent model: the byte's character
// added or not, the buffer, every flag and the key table. Between two bytes, the only
// change allowed is the viewer taking characters off the front of the buffer, and every
// character it takes must then appear on the screen's character line, in order.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>

#include "pc/test_machine.h"
#include "tests/fuzz/keyboard_model.h"

class DriverWatch {
public:
    explicit DriverWatch(TestMachine& machine);
    DriverWatch(const DriverWatch&) = delete;
    DriverWatch& operator=(const DriverWatch&) = delete;

    // From the host at every frame start: reads the character line. It is read at every
    // keyboard interrupt as well, so a host that announces no frames may leave this out as
    // long as the keyboard sends something between two characters shown.
    void FrameStarted();
    // Once the program has ended: the last character line, the last characters taken.
    void Finish();

    // Between InstallKeyboard and RemoveKeyboard.
    bool DriverIn() const { return installed_ && !removed_; }
    uint64_t BytesTaken() const { return bytesTaken_; }
    uint64_t CharactersAdded() const { return added_; }
    uint64_t CharactersShown() const { return shown_; }
    uint64_t CharactersCleared() const { return cleared_; }  // thrown away after an overrun
    uint64_t CharactersDropped() const { return dropped_; }  // found the buffer full
    // Called with every character the character line shows, in order, and after every
    // byte the driver has taken.
    std::function<void(uint8_t)> onShown;
    std::function<void()> onByte;

private:
    struct DriverState {
        std::array<uint8_t, 256> keyDown;
        uint8_t flags[10];
        uint8_t count;
        std::array<uint8_t, 128> buffer;
    };
    static DriverState Read();
    void Hook(Regs& r);
    void Interrupt(Regs& r);
    void CheckAgainstModel(const DriverState& s, const char* when) const;
    void TakeRemovals(const DriverState& now);
    // Half drawn is a finding at a frame start, where the viewer sleeps between two
    // characters; an interrupt may come in the middle of the drawing.
    void ScanCharLine(bool atFrameStart);
    void PlaceSentinel();

    TestMachine& machine_;
    KeyboardModel model_;
    FarPtr routine_{};
    bool installed_ = false, removed_ = false;
    DriverState last_{};
    std::deque<uint8_t> taken_;  // off the buffer, not yet seen on the screen
    uint64_t bytesTaken_ = 0, added_ = 0, shown_ = 0, cleared_ = 0, dropped_ = 0;
};

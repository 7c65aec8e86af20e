// A fresh emulated PC with the driver installed on vector 9, and the ways the tests feed
// it: one byte at a time through the real interrupt path.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "keyboard/kbd_driver.h"
#include "pc/test_machine.h"
#include "platform/ports.h"

// A virtual clock that stops the program once a wait has lasted a virtual second: a wait
// that nothing can end fails the test instead of hanging it.
class HangGuard : public VirtualHost {
public:
    void FrameStarted(uint64_t frame, Machine& machine) override
    {
        if (frame >= FramesPerSecond) machine.RequestStop();
    }
};

inline MachineProfile WithBiosFlags(uint8_t flags)
{
    MachineProfile profile;
    profile.biosFlags = flags;
    return profile;
}

class DriverTest : public testing::Test {
protected:
    // No lock on at power-on, so every flag starts at 0 unless a test says otherwise.
    explicit DriverTest(uint8_t biosFlags = 0x00) : machine_(WithBiosFlags(biosFlags), clock_)
    {
        machine_.StartProgram(ClearKbdDriverState);
        InitKeyboardDriver();
    }

    void Install() { InstallKeyboard(); }

    // Each byte is taken by the interrupt routine inside the hlt that follows it.
    void Feed(const std::vector<uint8_t>& bytes)
    {
        for (uint8_t b : bytes) {
            machine_.SendKeyByte(b);
            hlt();
        }
    }

    // 128 characters 'a' waiting, every key up.
    void FillBuffer()
    {
        for (int i = 0; i < KeyBufferSize; ++i) Feed({0x10});
        Feed({0x90});
    }

    std::vector<uint8_t> Buffer() const { return {KeyBuffer, KeyBuffer + KeyCount}; }

    std::vector<uint8_t> Held() const
    {
        std::vector<uint8_t> held;
        for (int i = 0; i < 256; ++i)
            if (KeyDown[i] != 0) held.push_back(static_cast<uint8_t>(i));
        return held;
    }

    HangGuard clock_;
    TestMachine machine_;
};

// A machine on a virtual clock whose frontend side a test can script: key bytes handed to
// the keyboard from a chosen frame on, and a look at the machine at every frame start.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include "pc/host.h"
#include "pc/test_machine.h"

class ScriptedHost : public VirtualHost {
public:
    std::function<void(uint64_t)> onFrame;
    void FrameStarted(uint64_t frame, Machine&) override
    {
        if (onFrame) onFrame(frame);
    }
};

class ScriptedMachineTest : public testing::Test {
protected:
    explicit ScriptedMachineTest(MachineProfile profile = {}) : machine(std::move(profile), host) {}

    // Each byte goes to the keyboard once its frame has started, in order.
    void ScriptKeys(std::deque<std::pair<uint64_t, uint8_t>> script)
    {
        keys = std::move(script);
        machine.SetPacedKeySource([this](uint8_t& b) {
            if (keys.empty() || machine.Frame() < keys.front().first) return false;
            b = keys.front().second;
            keys.pop_front();
            return true;
        });
    }

    ScriptedHost host;  // before the machine, which keeps a pointer to it
    TestMachine machine;
    std::deque<std::pair<uint64_t, uint8_t>> keys;
};

// keyzone-sim's host: each line of the key script goes to the keyboard in the frame and the
// wait its line names, not before; a line whose wait the frame never reached goes with the
// next frame's start; nothing goes once the stop frame has begun.
#include <gtest/gtest.h>

#include "host/common/snapshots.h"
#include "host/sim/sim_host.h"
#include "pc/test_machine.h"

namespace {

TEST(SimHost, ReleasesEachLineAtTheWaitItNames)
{
    const std::vector<KeyScriptLine> script = {
        {3, 0, {0x1E}},          // at frame 3's start
        {3, 2, {0x9E, 0x10}},    // at its second wait after the start
        {5, 9, {0x90}},          // at a wait frame 5 never reaches: with frame 6
        {8, 0, {0x01}},          // at the stop frame: never
    };
    SnapshotKeeper snapshots({});
    SimHost host(script, SimStop{8, false}, snapshots);
    TestMachine machine;
    struct Step {
        const char* what;
        std::function<void()> event;
        std::size_t paced;  // bytes handed to the keyboard so far
    };
    const Step steps[] = {
        {"frame 2", [&] { host.FrameStarted(2, machine); }, 0},
        {"frame 3", [&] { host.FrameStarted(3, machine); }, 1},
        {"frame 3 wait 1", [&] { host.WaitStarted(3, 1, false, machine); }, 1},
        {"frame 3 wait 2", [&] { host.WaitStarted(3, 2, true, machine); }, 3},
        {"frame 4", [&] { host.FrameStarted(4, machine); }, 3},
        {"frame 5", [&] { host.FrameStarted(5, machine); }, 3},
        {"frame 5 wait 1", [&] { host.WaitStarted(5, 1, true, machine); }, 3},
        {"frame 6", [&] { host.FrameStarted(6, machine); }, 4},
        {"frame 8", [&] { host.FrameStarted(8, machine); }, 4},
        {"frame 8 wait 1", [&] { host.WaitStarted(8, 1, false, machine); }, 4},
    };
    for (const Step& step : steps) {
        step.event();
        EXPECT_EQ(machine.PacedKeyBytesWaiting(), step.paced) << "after " << step.what;
    }
}

}  // namespace

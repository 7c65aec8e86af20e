// The frame clock as the program sees it through input status 1 (3DAh): 70 frames a
// second, the retrace at the end of each, and reads that sleep instead of spinning.
#include <gtest/gtest.h>

#include <vector>

#include "platform/interrupts.h"
#include "pc/test_machine.h"
#include "platform/ports.h"

namespace {

constexpr uint16_t InputStatus = 0x3DA;
constexpr uint8_t Retrace = 0x08;

class RecordingHost : public VirtualHost {
public:
    void FrameStarted(uint64_t frame, Machine&) override
    {
        frames.push_back({frame, NowNs()});
        waits.push_back({frame, 0, false, NowNs()});
    }
    void WaitStarted(uint64_t frame, uint32_t wait, bool inRetrace, Machine&) override
    {
        waits.push_back({frame, wait, inRetrace, NowNs()});
    }
    void BusyAcrossFrameStart(uint64_t frame, Machine&) override { busy.push_back(frame); }
    struct Start {
        uint64_t frame, ns;
    };
    struct Wait {
        uint64_t frame;
        uint32_t wait;
        bool inRetrace;
        uint64_t ns;
        friend bool operator==(const Wait&, const Wait&) = default;
    };
    std::vector<Start> frames;
    std::vector<Wait> waits;
    std::vector<uint64_t> busy;
};

class FrameClockTest : public testing::Test {
protected:
    void SetUp() override { machine.StartProgram(); }
    RecordingHost host;
    TestMachine machine{MachineProfile{}, host};
};

TEST_F(FrameClockTest, RepeatedReadSleepsToTheNextEdge)
{
    EXPECT_EQ(inb(InputStatus) & Retrace, 0);  // frame 0, before its retrace
    EXPECT_EQ(host.NowNs(), 0u);
    EXPECT_EQ(inb(InputStatus) & Retrace, Retrace);
    EXPECT_EQ(host.NowNs(), FrameStartNs(1) - RetraceNs);
    EXPECT_EQ(inb(InputStatus) & Retrace, 0);
    EXPECT_EQ(host.NowNs(), FrameStartNs(1));
}

TEST_F(FrameClockTest, ReadDuringARetraceReportsItAtOnce)
{
    host.WaitUntil(FrameStartNs(2) - RetraceNs / 2, machine);
    EXPECT_EQ(inb(InputStatus) & Retrace, Retrace);
    EXPECT_EQ(host.NowNs(), FrameStartNs(2) - RetraceNs / 2);
}

TEST_F(FrameClockTest, AnEdgePassedSinceTheLastReadIsNotSleptThrough)
{
    EXPECT_EQ(inb(InputStatus) & Retrace, 0);
    host.WaitUntil(FrameStartNs(3) + 10, machine);  // two whole retraces went by unseen
    EXPECT_EQ(inb(InputStatus) & Retrace, 0);
    EXPECT_EQ(host.NowNs(), FrameStartNs(3) + 10);
}

TEST_F(FrameClockTest, FramesStartInOrderInsideSleepsFromTheFirstSleep)
{
    EXPECT_TRUE(host.frames.empty());  // start-up takes no time and presents nothing
    for (int i = 0; i < 6; ++i) inb(InputStatus);
    ASSERT_EQ(host.frames.size(), 3u);
    for (uint64_t k = 0; k < 3; ++k) {
        EXPECT_EQ(host.frames[k].frame, k);
        EXPECT_EQ(host.frames[k].ns, FrameStartNs(k));
    }
}

// The waits of a frame are counted from its start: each sleep the program begins is the
// next, and so is the rest of a sleep once the retrace has begun; a frame that starts while
// the program runs is said to have done so.
void Acknowledge()
{
    inb(0x60);
    outb(0x20, 0x20);
}

TEST_F(FrameClockTest, WaitsAreCountedWithinEachFrame)
{
    inb(InputStatus);  // no sleep
    inb(InputStatus);  // frame 0 begins as the first sleep does; it ends as the retrace begins
    inb(InputStatus);  // a sleep in the retrace, to frame 1's start
    inb(InputStatus);  // a sleep to frame 1's retrace
    machine.WriteVector(9, RoutineAddress(Acknowledge));
    host.WaitUntil(FrameStartNs(2) + 5'000'000, machine);  // the program runs across frame 2's start
    machine.SendKeyByte(0x1E);
    hlt();  // frame 2 begins late, in the hlt that the byte ends at once
    bool sent = false;
    machine.SetPacedKeySource([&](uint8_t& b) {
        if (sent || machine.Frame() < 3) return false;
        b = 0x9E;
        return sent = true;
    });
    hlt();  // sleeps through frame 2's retrace, which begins a wait of its own, into frame 3
    using W = RecordingHost::Wait;
    const uint64_t F1 = FrameStartNs(1), F2 = FrameStartNs(2), F3 = FrameStartNs(3);
    const std::vector<W> expected = {
        {0, 0, false, 0},       {0, 1, true, F1 - RetraceNs}, {0, 2, true, F1 - RetraceNs},
        {1, 0, false, F1},      {1, 1, false, F1},            {1, 2, true, F2 - RetraceNs},
        {2, 0, false, F2 + 5'000'000},
        {2, 1, false, F2 + 5'000'000}, {2, 2, true, F3 - RetraceNs}, {3, 0, false, F3},
    };
    EXPECT_EQ(host.waits, expected);
    EXPECT_EQ(host.busy, std::vector<uint64_t>{2});
}

TEST(FrameClock, FramesThatBeganWhileTheProgramRanToItsEndAreSaid)
{
    RecordingHost host;
    TestMachine machine{MachineProfile{}, host};
    const ProgramEnd end = machine.Run([&] {
        inb(InputStatus);
        inb(InputStatus);  // sleeps into frame 0's retrace
        host.WaitUntil(FrameStartNs(3) + 1, machine);  // then runs across three frame starts
    });
    EXPECT_EQ(end.kind, EndKind::Exit);
    EXPECT_EQ(host.busy, (std::vector<uint64_t>{1, 2, 3}));
    ASSERT_EQ(host.frames.size(), 1u);  // no wait came to start them
}

std::vector<uint8_t> Taken;
void TakeByte()
{
    Taken.push_back(inb(0x60));
    outb(0x20, 0x20);
}

TEST_F(FrameClockTest, KeyInterruptIsTakenInsideTheSleepAndTheSleepGoesOn)
{
    Taken.clear();
    machine.WriteVector(9, RoutineAddress(TakeByte));
    bool sent = false;
    machine.SetPacedKeySource([&](uint8_t& b) {
        if (sent || machine.Frame() < 1) return false;
        b = 0x1C;
        sent = true;
        return true;
    });
    inb(InputStatus);                          // 0 in frame 0
    inb(InputStatus);                          // sleeps to frame 0's retrace: 1
    EXPECT_EQ(inb(InputStatus) & Retrace, 0);  // sleeps to frame 1's start, where the key comes
    EXPECT_EQ(inb(InputStatus) & Retrace, Retrace);
    EXPECT_EQ(Taken, (std::vector<uint8_t>{0x1C}));
    EXPECT_EQ(host.NowNs(), FrameStartNs(2) - RetraceNs);
}

TEST_F(FrameClockTest, StopRequestIsObeyedInTheNextSleep)
{
    machine.RequestStop();
    inb(0x61);  // no sleep, no stop
    try {
        inb(InputStatus);
        inb(InputStatus);
        FAIL();
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.kind, EndKind::Stopped);
    }
}

}  // namespace

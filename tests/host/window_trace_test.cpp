// keyzone's measuring side, the --trace file (which key changes a present shows first), and
// its real-time wait, whose steps must never overshoot the retrace and whose clock counts a
// late wake-up as on time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/viewer_lines.h"
#include "host/common/trace_log.h"
#include "host/common/wait_step.h"
#include "host/window/window_options.h"
#include "tests/common/result_check.h"

namespace {

TEST(WindowOptions, TakesTraceInBothSpellings)
{
    const Result<WindowOptions> spaced = ParseWindowOptions({"--trace", "run.trace"});
    ASSERT_TRUE(spaced) << spaced.error();
    EXPECT_EQ(spaced->traceFile, "run.trace");
    const Result<WindowOptions> joined = ParseWindowOptions({"--trace=b.trace", "--key-log", "k.log"});
    ASSERT_TRUE(joined) << joined.error();
    EXPECT_EQ(joined->traceFile, "b.trace");
    EXPECT_EQ(joined->keyLogFile, "k.log");
    const Result<WindowOptions> missing = ParseWindowOptions({"--trace"});
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("--trace"), std::string::npos);
}

struct IndexCase {
    const char* name;
    std::vector<uint8_t> bytes;
    int expected;
};
const IndexCase IndexCases[] = {
    {"LetterMake", {0x10}, 16},
    {"LetterBreak", {0x90}, 16},
    {"LeftShift", {0x2A}, 42},
    {"RightCtrlMake", {0xE0, 0x1D}, 157},
    {"RightCtrlBreak", {0xE0, 0x9D}, 157},
    {"LastColouredKey", {0xE0, 0x5E}, 222},
    {"PastTheLastColoured", {0xE0, 0x5F}, -1},
    {"IndexOfThePauseToggleColour", {0x64}, -1},
    {"Pause", {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, -1},
    {"PrintScreenAlone", {0xE0, 0x2A, 0xE0, 0x37}, -1},
    {"PrefixAlone", {0xE0}, -1},
};
class ColouredIndexTest : public testing::TestWithParam<IndexCase> {};

TEST_P(ColouredIndexTest, NamesTheKeyWhoseColourChanges)
{
    EXPECT_EQ(ColouredScanIndex(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Trace, ColouredIndexTest, testing::ValuesIn(IndexCases),
    [](const auto& info) { return std::string(info.param.name); });

class TraceLogTest : public testing::Test {
protected:
    void TearDown() override { std::filesystem::remove(path); }

    std::vector<std::string> Lines()
    {
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    static ScreenState Picture() { ScreenState s; s.mode = 0x13; return s; }
    static void Paint(ScreenState& s, int index, uint8_t r, uint8_t g, uint8_t b)
    {
        s.dac[index * 3] = r;
        s.dac[index * 3 + 1] = g;
        s.dac[index * 3 + 2] = b;
    }

    std::string path = testing::TempDir() + "keyzone_" +
                       testing::UnitTest::GetInstance()->current_test_info()->name() + ".trace";
    TraceLog trace;
};

TEST_F(TraceLogTest, PresentListsTheChangesItShowsFirstAndOnlyOnce)
{
    ASSERT_TRUE(Succeeded(trace.Open(path)));
    ScreenState s = Picture();
    Paint(s, 42, 63, 0, 0);
    trace.Key(100, {0x2A}, KeyAction::Press);
    trace.Presented(110, s);             // still red: the press is not shown yet
    Paint(s, 42, 0, 63, 0);
    trace.Presented(120, s);
    trace.Presented(130, s);             // shown already: not listed again
    trace.Key(140, {0xAA}, KeyAction::Release);
    Paint(s, 42, 63, 0, 0);
    trace.Presented(150, s);
    trace.End(2048);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"key 100 1 42 down", "present 110", "present 120 1", "present 130",
                                                 "key 140 2 42 up", "present 150 2", "peak-rss-kib 2048"}));
}

TEST_F(TraceLogTest, ChangeOvertakenBeforeItShowedIsNeverListed)
{
    ASSERT_TRUE(Succeeded(trace.Open(path)));
    ScreenState s = Picture();
    Paint(s, 16, 63, 0, 0);
    Paint(s, 29, 0, 63, 0);
    trace.Key(10, {0x10}, KeyAction::Press);
    trace.Key(20, {0x1D}, KeyAction::Press);
    trace.Key(30, {0x90}, KeyAction::Release);  // the A is up again before any present
    trace.Presented(40, s);                        // red A is its release, green Ctrl its press
    EXPECT_EQ(Lines(), (std::vector<std::string>{"key 10 1 16 down", "key 20 2 29 down", "key 30 3 16 up",
                                                 "present 40 2 3"}));
}

// The character line and the upper case value are marked on the first present that shows
// them changed, and only then; a change elsewhere on the screen is not theirs.
TEST_F(TraceLogTest, PresentMarksTheCharacterAndUpperCaseLines)
{
    ASSERT_TRUE(Succeeded(trace.Open(path)));
    ScreenState s = Picture();
    s.shown.assign(Mode13Bytes, 0);
    trace.Presented(10, s);                                   // the first: nothing to compare with
    s.shown[std::size_t((CharLineY + 3) * Mode13Width + GlyphX + 2)] = 254;
    trace.Presented(20, s);
    trace.Presented(30, s);
    s.shown[std::size_t(LockLineY[0] * Mode13Width + LockValueX + 23)] = 253;
    s.shown[std::size_t(CharLineY * Mode13Width + CodeX)] = 7;
    trace.Presented(40, s);
    s.shown[std::size_t(LockLineY[1] * Mode13Width + LockValueX)] = 253;  // the Num Lock line
    s.shown[std::size_t((CharLineY + 8) * Mode13Width + CodeX)] = 7;      // below the character line
    trace.Presented(50, s);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"present 10", "present 20 char-line", "present 30",
                                                 "present 40 char-line upper-line", "present 50"}));
}

TEST(PeakRss, IsTheProcessOwnHighWaterMark)
{
    const long before = PeakRssKiB();
    std::vector<char> big(64 << 20, 1);  // touched: resident
    EXPECT_GT(PeakRssKiB(), before + (60 << 10)) << int(big[12345]);
}

TEST_F(TraceLogTest, RepeatsOtherKeysAndTheTextScreenShowNothing)
{
    ASSERT_TRUE(Succeeded(trace.Open(path)));
    ScreenState text;  // mode 3: its DAC says nothing about keys
    Paint(text, 42, 0, 63, 0);
    trace.Key(10, {0x2A}, KeyAction::Press);
    trace.Key(20, {0x2A}, KeyAction::Repeat);
    trace.Key(30, {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, KeyAction::Press);
    trace.Presented(40, text);
    ScreenState s = Picture();
    Paint(s, 42, 0, 63, 0);
    trace.Presented(50, s);  // the press, not the repeat, is what shows
    EXPECT_EQ(Lines(), (std::vector<std::string>{"key 10 1 42 down", "key 20 2 - repeat", "key 30 3 - other",
                                                 "present 40", "present 50 1"}));
}

TEST(TraceLog, ClosedTraceWritesNothingAndUnwritablePathIsNamed)
{
    TraceLog trace;
    EXPECT_FALSE(trace.IsOpen());
    trace.Key(1, {0x10}, KeyAction::Press);  // must not crash without a file
    trace.Presented(2, ScreenState{});
    const Status opened = trace.Open("/nonexistent-dir/x.trace");
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.error().find("/nonexistent-dir/x.trace"), std::string::npos);
    EXPECT_FALSE(trace.IsOpen());
}

struct WaitCase {
    const char* name;
    uint64_t leftNs;
    WaitStep expected;
};
constexpr uint64_t Ms = 1'000'000;
const WaitCase WaitCases[] = {
    // Rounded up, this wait would wake 0.99 ms late: past a whole retrace.
    {"JustOverAMillisecondWaitsOneWhole", Ms + 10'000, {1, 0}},
    {"WholeMillisecondsOnly", 3 * Ms - 1, {2, 0}},
    {"ExactMilliseconds", 5 * Ms, {5, 0}},
    {"UnderAMillisecondSleepsTheRest", 400'000, {0, 400'000}},
    {"OneNanosecond", 1, {0, 1}},
    {"LongWaitIsCapped", 200 * Ms, {50, 0}},
};
class WaitStepTest : public testing::TestWithParam<WaitCase> {};

TEST_P(WaitStepTest, NeverWaitsPastTheDeadline)
{
    const WaitCase& c = GetParam();
    const WaitStep step = NextWaitStep(c.leftNs, 50);
    EXPECT_EQ(step.eventWaitMs, c.expected.eventWaitMs);
    EXPECT_EQ(step.sleepNs, c.expected.sleepNs);
    EXPECT_LE(uint64_t(step.eventWaitMs) * Ms + step.sleepNs, c.leftNs);
}

INSTANTIATE_TEST_SUITE_P(Wait, WaitStepTest, testing::ValuesIn(WaitCases),
    [](const auto& info) { return std::string(info.param.name); });

// The wait for the retrace that starts 1 ms before the end of frame 0.
constexpr uint64_t Retrace = FrameStartNs(1) - RetraceNs;

struct WakeCase {
    const char* name;
    uint64_t lagBefore, deadline, wokeAt;
    uint64_t expectedNow, expectedLag;
};
const WakeCase WakeCases[] = {
    {"OnTime", 0, Retrace, Retrace, Retrace, 0},
    {"EarlyForInput", 0, Retrace, Retrace - 500'000, Retrace - 500'000, 0},
    // Real time is past the retrace; the program must still find itself at its start.
    {"LateByMoreThanTheRetrace", 0, Retrace, Retrace + 1'200'000, Retrace, 1'200'000},
    {"LateOnTopOfLag", 300'000, Retrace, Retrace + 700'000, Retrace, 700'000},
    {"LongStallShowsBeyondAFrame", 0, Retrace, Retrace + 100 * Ms, Retrace + 100 * Ms - WakeClock::MaxLagNs,
     WakeClock::MaxLagNs},
};
class WakeClockTest : public testing::TestWithParam<WakeCase> {};

TEST_P(WakeClockTest, LateWakeCountsAsOnTime)
{
    const WakeCase& c = GetParam();
    WakeClock clock;
    clock.Woke(0, c.lagBefore);  // a wake that late, from a deadline at 0
    ASSERT_EQ(clock.LagNs(), c.lagBefore);
    const uint64_t before = clock.Now(c.deadline - 1'000'000 + c.lagBefore);
    clock.Woke(c.deadline, c.wokeAt);
    EXPECT_EQ(clock.Now(c.wokeAt), c.expectedNow);
    EXPECT_EQ(clock.LagNs(), c.expectedLag);
    EXPECT_GE(clock.Now(c.wokeAt), before);  // the machine's time never goes back
}

INSTANTIATE_TEST_SUITE_P(Wait, WakeClockTest, testing::ValuesIn(WakeCases),
    [](const auto& info) { return std::string(info.param.name); });

struct CatchUpCase {
    const char* name;
    uint64_t lag, now, deadline;
    uint64_t expectedStep, expectedLag;
};
const CatchUpCase CatchUpCases[] = {
    {"WholeLagInALongerWait", 500'000, Ms, 10 * Ms, 500'000, 0},
    {"NeverPastTheDeadline", 2 * Ms, Ms, 2 * Ms, Ms, Ms},
    {"DeadlineAlreadyPassed", 500'000, 2 * Ms, Ms, 0, 500'000},
    {"NoLagNoStep", 0, Ms, 10 * Ms, 0, 0},
};
class CatchUpTest : public testing::TestWithParam<CatchUpCase> {};

TEST_P(CatchUpTest, MovesTheClockOnAtMostToTheDeadline)
{
    const CatchUpCase& c = GetParam();
    WakeClock clock;
    clock.Woke(0, c.lag);
    EXPECT_EQ(clock.CatchUp(c.now, c.deadline), c.expectedStep);
    EXPECT_EQ(clock.LagNs(), c.expectedLag);
}

INSTANTIATE_TEST_SUITE_P(Wait, CatchUpTest, testing::ValuesIn(CatchUpCases),
    [](const auto& info) { return std::string(info.param.name); });


// The idle rule: a second after the last input or present, a sleep runs IdleSleepNs past
// its deadline, and the frames owed then run at once, before any input is taken.
struct IdleSleepCase {
    const char* name;
    uint64_t activeAt, sleepAt;
    uint64_t expectedSleep;
};
const IdleSleepCase IdleSleepCases[] = {
    {"NeverActiveIsIdleAfterASecond", 0, NsPerSecond, 5 * Ms + WakeClock::IdleSleepNs},
    {"JustUnderASecondSinceInput", 3 * NsPerSecond, 4 * NsPerSecond - 1, 5 * Ms + RetraceNs},
    {"ASecondSinceInput", 3 * NsPerSecond, 4 * NsPerSecond, 5 * Ms + WakeClock::IdleSleepNs},
};
class IdleSleepTest : public testing::TestWithParam<IdleSleepCase> {};

TEST_P(IdleSleepTest, SleepsSeveralFramesOnlyOnceIdle)
{
    const IdleSleepCase& c = GetParam();
    WakeClock clock;
    clock.Active(c.activeAt);
    EXPECT_EQ(clock.SleepNs(5 * Ms, c.sleepAt, RetraceNs), c.expectedSleep);
}

INSTANTIATE_TEST_SUITE_P(Wait, IdleSleepTest, testing::ValuesIn(IdleSleepCases),
    [](const auto& info) { return std::string(info.param.name); });

// The program's two waits of every frame from a frame on: for the retrace, then for its end.
std::vector<uint64_t> WaitDeadlines(uint64_t firstFrame, uint64_t frames)
{
    std::vector<uint64_t> deadlines;
    for (uint64_t f = firstFrame; f < firstFrame + frames; ++f) {
        deadlines.push_back(FrameStartNs(f + 1) - RetraceNs);
        deadlines.push_back(FrameStartNs(f + 1));
    }
    return deadlines;
}

struct IdleWakeCase {
    const char* name;
    uint64_t wokeLate;   // past the deadline of an idle sleep; 0: ended early, for input
    uint64_t expectedLag;
    bool expectedCatchingUp;
};
const IdleWakeCase IdleWakeCases[] = {
    {"EarlyForInputTakesItAtOnce", 0, 0, false},
    {"OnTimeOwesTheFramesSlept", WakeClock::IdleSleepNs, WakeClock::IdleSleepNs, true},
    {"InsideTheOversleepOwesThatMuch", 3 * Ms, 3 * Ms, true},
    {"LaterStillIsCappedAFrameOn", WakeClock::IdleSleepNs + 5 * WakeClock::MaxLagNs, WakeClock::MaxIdleLagNs, true},
};
class IdleWakeTest : public testing::TestWithParam<IdleWakeCase> {};

TEST_P(IdleWakeTest, FramesOwedRunAtOnceBeforeInput)
{
    const IdleWakeCase& c = GetParam();
    WakeClock clock;
    const uint64_t start = 2 * NsPerSecond + 2 * Ms;  // idle: nothing since 0
    const uint64_t frame = FrameAt(start);
    const uint64_t deadline = FrameStartNs(frame + 1) - RetraceNs;
    const uint64_t left = clock.LeftToSleep(deadline, start, false);
    ASSERT_EQ(clock.SleepNs(left, start, RetraceNs), left + WakeClock::IdleSleepNs);
    const uint64_t woke = c.wokeLate > 0 ? deadline + c.wokeLate : deadline - Ms;
    clock.Woke(deadline, woke);
    EXPECT_EQ(clock.LagNs(), c.expectedLag);
    EXPECT_EQ(clock.CatchingUp(), c.expectedCatchingUp);
    EXPECT_EQ(clock.Now(woke), c.wokeLate > 0 ? std::max(deadline, woke - c.expectedLag) : woke);

    // Each wait of the frames owed is served at once, in order, and a frame that is over in
    // real time is not presented; the first wait with time left ends the catch-up.
    const uint64_t resumedAt = clock.Now(woke);
    uint64_t now = resumedAt, served = 0;
    for (uint64_t d : WaitDeadlines(frame + 1, 40)) {
        if (d <= now) continue;
        const uint64_t leftNow = clock.LeftToSleep(d, woke, false);
        if (leftNow > 0) {
            EXPECT_EQ(leftNow, d - woke);
            break;
        }
        EXPECT_TRUE(clock.CatchingUp());
        EXPECT_EQ(clock.Now(woke), d);
        if (d == FrameStartNs(FrameAt(d))) {
            EXPECT_TRUE(clock.Unseen(d, woke)) << "frame ending at " << d;
        }
        now = d;
        ++served;
    }
    EXPECT_FALSE(clock.CatchingUp());
    EXPECT_EQ(clock.LagNs(), 0u);
    EXPECT_FALSE(clock.Unseen(FrameStartNs(FrameAt(woke) + 1), woke));
    // Both waits of each frame owed, and none beyond real time.
    uint64_t owed = 0;
    for (uint64_t d : WaitDeadlines(frame + 1, 40))
        if (d > resumedAt && d <= woke) ++owed;
    EXPECT_EQ(served, owed);
}

INSTANTIATE_TEST_SUITE_P(Wait, IdleWakeTest, testing::ValuesIn(IdleWakeCases),
    [](const auto& info) { return std::string(info.param.name); });

// Outside the idle rule nothing changes: a long stall shows as one frame behind, and input
// is taken at once.
TEST(WakeClockIdle, BusySleepWokenLateNeitherCatchesUpNorPassesAFrame)
{
    WakeClock clock;
    clock.Active(2 * NsPerSecond);
    const uint64_t deadline = FrameStartNs(141) - RetraceNs;
    (void)clock.SleepNs(5 * Ms, 2 * NsPerSecond + Ms, RetraceNs);
    clock.Woke(deadline, deadline + 10 * WakeClock::MaxLagNs);
    EXPECT_EQ(clock.LagNs(), WakeClock::MaxLagNs);
    EXPECT_FALSE(clock.CatchingUp());
    EXPECT_FALSE(clock.Unseen(deadline, deadline + 10 * WakeClock::MaxLagNs));
}

}  // namespace

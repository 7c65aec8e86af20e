// The web host on a page of the test's own: the page's key events as the machine and the
// tester's report get them, with the browser's typematic repeats counted as repeats of the
// key held, never as presses of their own.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <deque>
#include <string>
#include <vector>

#include "host/common/trace_log.h"
#include "host/web/page.h"
#include "host/web/web_host.h"
#include "pc/test_machine.h"

namespace {

using nlohmann::json;

// A page whose clock moves only in its sleeps, and whose events come at the times given.
class ScriptedPage : public Page {
public:
    explicit ScriptedPage(std::deque<PageEvent> events) : events_(std::move(events)) {}

    double NowMs() override { return nowMs_; }
    void Sleep(double ms) override
    {
        // A sleep ends early when an event comes, as the browser's page wakes the program.
        sleeps.push_back(ms);
        const double until = nowMs_ + ms;
        nowMs_ = events_.empty() ? until : std::min(until, std::max(nowMs_, events_.front().timeMs));
    }
    PageEvent NextEvent() override
    {
        if (events_.empty() || events_.front().timeMs > nowMs_) return {};
        PageEvent e = events_.front();
        events_.pop_front();
        return e;
    }
    void ShowPicture(const uint8_t*, int, int, const DirtyRect&, uint64_t) override {}
    void ShowKeys(const std::string&, std::size_t, std::size_t) override {}

    std::vector<double> sleeps;  // every sleep asked for, in ms

private:
    std::deque<PageEvent> events_;
    double nowMs_ = 0;
};

const json& KeyNamed(const json& report, const std::string& name)
{
    for (const json& key : report["keys"])
        if (key["name"] == name) return key;
    throw std::runtime_error("no key " + name);
}

TEST(WebHost, BrowserRepeatsAreRepeatsOfTheKeyHeldNotPresses)
{
    ScriptedPage page({
        {PageEventKind::KeyDown, "KeyQ", 100},    // A on the AZERTY board: make code 10h
        {PageEventKind::KeyRepeat, "KeyQ", 600},
        {PageEventKind::KeyRepeat, "KeyQ", 633},
        {PageEventKind::KeyRepeat, "KeyQ", 666},
        {PageEventKind::KeyUp, "KeyQ", 700},
    });
    TraceLog trace;
    WebHost host(page, trace);
    TestMachine machine;
    (void)host.NowNs();  // the run's clock starts at the page's time 0
    // Each wait ends with the events that came in it.
    for (int wait = 0; wait < 5; ++wait) host.WaitUntil(NsPerSecond, machine);

    // The machine got the make three times again, as a keyboard's typematic repeats send it.
    EXPECT_EQ(machine.KeyboardBuffered(), 5u);
    const json report = json::parse(host.Report().Json(NsPerSecond, {"exit", "exited", 0}));
    const json& a = KeyNamed(report, "A");
    EXPECT_EQ(a["presses"], 1);
    EXPECT_EQ(a["longest_hold_ms"], 600.0);
    EXPECT_EQ(report["chatter"].size(), 0u);
    ASSERT_TRUE(report["typematic"].is_object());
    EXPECT_EQ(report["typematic"]["repeats"], 3);
    EXPECT_EQ(report["typematic"]["delay_ms"], 500.0);
    EXPECT_EQ(report["run"]["bytes_sent"], 5);
}


// Idle, the page sleeps several frames at a time; the key that ends such a sleep is taken
// once the frames owed have been run, at its own time, not at the deadline the sleep began
// for, so that it lands in its own frame as in a wake per frame.
TEST(WebHost, IdleSleepsSpanFramesAndAKeyStillLandsAtItsOwnTime)
{
    constexpr double KeyAtMs = 2500.3;
    ScriptedPage page({{PageEventKind::KeyDown, "KeyQ", KeyAtMs}});
    TraceLog trace;
    WebHost host(page, trace);
    TestMachine machine;
    (void)host.NowNs();
    uint64_t takenAt = 0, longSleeps = 0;
    for (uint64_t f = 0; f < FrameAt(4 * NsPerSecond) && takenAt == 0; ++f) {
        for (uint64_t deadline : {FrameStartNs(f + 1) - RetraceNs, FrameStartNs(f + 1)}) {
            if (host.NowNs() >= deadline) continue;
            host.WaitUntil(deadline, machine);
            if (machine.KeyboardBuffered() > 0) {
                takenAt = host.NowNs();
                break;
            }
        }
    }
    for (double ms : page.sleeps)
        if (ms * 1e6 > double(WakeClock::IdleSleepNs)) ++longSleeps;
    EXPECT_EQ(takenAt, uint64_t(KeyAtMs * 1e6));
    // From a second on, one sleep of over 14 frames at a time until the key.
    EXPECT_GE(longSleeps, uint64_t(1.5 * NsPerSecond / WakeClock::IdleSleepNs) - 1);
    EXPECT_LT(page.sleeps.size(), 2 * FrameAt(NsPerSecond) + 2 * (longSleeps + 2));
}

}  // namespace

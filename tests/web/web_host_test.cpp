// The web host on a page of the test's own: the page's key events as the machine, the
// tester's report and the key log get them (the browser's typematic repeats counted as
// repeats of the key held, keys a PC lacks logged and sending nothing, a focus loss letting
// go of each key held), the clock that starts at the program's first wait, the threshold
// the page changes, and a recording of a whole run played back to the same final state.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "app/program.h"
#include "host/common/final_state_json.h"
#include "host/common/recorder.h"
#include "host/common/recording.h"
#include "host/common/snapshots.h"
#include "host/common/trace_log.h"
#include "host/sim/sim_host.h"
#include "host/sim/sim_options.h"
#include "host/web/page.h"
#include "host/web/replay_feed.h"
#include "host/web/web_host.h"
#include "pc/test_machine.h"
#include "tests/common/host_dir.h"

namespace {

using nlohmann::json;

// A page whose clock moves only in its sleeps, and whose events come at the times given.
class ScriptedPage : public Page {
public:
    explicit ScriptedPage(std::deque<PageEvent> events) : events_(std::move(events)) {}

    double NowMs() override { return nowMs_; }
    // Time the program spends running, where the page cannot wake it.
    void Advance(double ms) { nowMs_ += ms; }
    void Sleep(double ms) override
    {
        sleptAt.push_back(nowMs_);
        // A sleep ends early when an event comes, as the browser's page wakes the program.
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
    void ShowKeys(const KeyPanel& panel) override { panels.push_back(panel); }

    std::vector<KeyPanel> panels;
    std::vector<double> sleptAt;  // the page's time at each sleep: a wake-up each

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

std::vector<std::string> LinesOf(const std::vector<KeyPanel>& panels)
{
    std::vector<std::string> lines;
    for (const KeyPanel& panel : panels)
        for (const KeyLogEntry& e : panel.entries) lines.push_back(KeyLogLine(e));
    return lines;
}

// Each wait ends with the events that came in it; the page's clock moves in the sleeps.
void Waits(WebHost& host, Machine& machine, int count)
{
    for (int wait = 0; wait < count; ++wait) host.WaitUntil(NsPerSecond, machine);
}

TEST(WebHost, LogsEveryKeyEventAndKeysAPcLacksSendNothing)
{
    ScriptedPage page({
        {PageEventKind::KeyDown, "KeyQ", 100},
        {PageEventKind::KeyDown, "F13", 110},
        {PageEventKind::KeyUp, "IntlRo", 120},
        {PageEventKind::KeyDown, "", 130},
        {PageEventKind::KeyUp, "KeyQ", 140},
    });
    TraceLog trace;
    WebHost host(page, trace);
    TestMachine machine;
    Waits(host, machine, 6);
    host.Finish(machine);
    EXPECT_EQ(machine.KeyboardBuffered(), 2u);  // Q's make and break, nothing else
    const std::vector<std::string> want = {
        "     100.0 ms  «A»  KeyQ  press  10  held 1",
        "     110.0 ms  -  F13  press  nothing sent: no such key on a PC keyboard  held 1",
        "     120.0 ms  -  IntlRo  release  nothing sent: no such key on a PC keyboard  held 1",
        "     130.0 ms  -  (no code)  press  nothing sent: no such key on a PC keyboard  held 1",
        "     140.0 ms  «A»  KeyQ  release  90  held 0",
    };
    EXPECT_EQ(LinesOf(page.panels), want);
    const json log = json::parse(host.LogJson());
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[1]["code"], "F13");
    EXPECT_TRUE(log[1]["name"].is_null());
    EXPECT_EQ(log[4]["bytes"], "90");
}

TEST(WebHost, FocusLossLetsGoOfEachKeyLoggedAndCounted)
{
    ScriptedPage page({
        {PageEventKind::KeyDown, "ShiftLeft", 100},
        {PageEventKind::KeyDown, "PrintScreen", 200},
        {PageEventKind::KeyDown, "Pause", 300},
        {PageEventKind::FocusLost, "", 400},
    });
    TraceLog trace;
    WebHost host(page, trace);
    TestMachine machine;
    Waits(host, machine, 5);
    host.Finish(machine);
    const std::vector<std::string> lines = LinesOf(page.panels);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[3], "     400.0 ms  «Pause»  Pause  release  nothing sent  held 2");
    EXPECT_EQ(lines[4], "     400.0 ms  «Impr écran»  PrintScreen  release  E0 B7  held 1");
    EXPECT_EQ(lines[5], "     400.0 ms  «Maj gauche»  ShiftLeft  release  AA  held 0");
    const json report = json::parse(host.Report().Json(NsPerSecond, {"exit", "exited", 0}));
    EXPECT_EQ(report["run"]["bytes_sent"], 1 + 2 + 6 + 2 + 1);
    EXPECT_TRUE(page.panels.back().held.empty());
    EXPECT_EQ(page.panels.back().mostHeld, 3u);
}

TEST(WebHost, TheClockStartsAtTheProgramsFirstWaitAndMovesOnlyInWaits)
{
    ScriptedPage page({{PageEventKind::KeyDown, "KeyQ", 30}, {PageEventKind::KeyUp, "KeyQ", 300}});
    page.Advance(250);  // the program starting up
    TraceLog trace;
    WebHost host(page, trace);
    TestMachine machine;
    EXPECT_EQ(host.NowNs(), 0u);
    Waits(host, machine, 2);
    // The press came before the first wait: at time 0; the release 50 ms into the run.
    const std::vector<std::string> want = {"       0.0 ms  «A»  KeyQ  press  10  held 1",
                                           "      50.0 ms  «A»  KeyQ  release  90  held 0"};
    // The program's own work between two waits takes no time; the next wait catches up.
    const uint64_t now = host.NowNs();
    page.Advance(500);
    EXPECT_EQ(host.NowNs(), now);
    host.WaitUntil(now + 1'000'000, machine);
    EXPECT_GE(host.NowNs(), now + 500'000'000);
    host.Finish(machine);
    EXPECT_EQ(LinesOf(page.panels), want);
}

TEST(WebHost, TheThresholdThePageSetsCountsTheRunAgain)
{
    ScriptedPage page({
        {PageEventKind::KeyDown, "KeyQ", 100},
        {PageEventKind::KeyUp, "KeyQ", 150},  // a 50 ms hold: no chatter within 30 ms
        {PageEventKind::ChatterMs, "", 200, 60},
    });
    TraceLog trace;
    WebHost host(page, trace, 30);
    TestMachine machine;
    Waits(host, machine, 4);
    host.Finish(machine);
    EXPECT_EQ(host.Report().ChatterMs(), 60u);
    EXPECT_EQ(page.panels.back().chattered, std::vector<uint8_t>{16});
    const json report = json::parse(host.Report().Json(NsPerSecond, {"exit", "exited", 0}));
    ASSERT_EQ(report["chatter"].size(), 1u);
    EXPECT_EQ(report["chatter_ms"], 60);
}

// The viewer on the shipped picture, typed on through the page: a dead key, a chord, Pause,
// then Escape held, with the page's own keys during the replay left out.
std::deque<PageEvent> Session()
{
    std::deque<PageEvent> events;
    double t = 200;
    const auto tap = [&](const char* code, double holdMs) {
        events.push_back({PageEventKind::KeyDown, code, t});
        events.push_back({PageEventKind::KeyUp, code, t + holdMs});
        t += holdMs + 90;
    };
    tap("BracketLeft", 60);
    tap("KeyE", 60);
    events.push_back({PageEventKind::KeyDown, "ShiftLeft", t});
    events.push_back({PageEventKind::KeyDown, "KeyQ", t + 40});
    events.push_back({PageEventKind::KeyRepeat, "KeyQ", t + 540});
    events.push_back({PageEventKind::KeyUp, "KeyQ", t + 600});
    events.push_back({PageEventKind::KeyUp, "ShiftLeft", t + 650});
    t += 800;
    tap("Pause", 50);
    events.push_back({PageEventKind::KeyDown, "Escape", t});
    events.push_back({PageEventKind::Stop, "", t + 5000});  // in case Escape did not end it
    return events;
}

struct RunOutcome {
    ProgramEnd end;
    std::string finalState;
};

RunOutcome RunOnPage(Page& page, const std::string& drive, Recorder* recorder, ReplayFeed replay = {})
{
    TraceLog trace;
    WebHost host(page, trace, DefaultChatterMs, recorder, std::move(replay));
    MachineProfile profile;
    profile.directory = drive;
    if (recorder) recorder->Header(RecordingHeaderLines(profile, drive));
    Machine machine(profile, host);
    const ProgramEnd end = machine.Run(KeyzoneProgram());
    host.Finish(machine);
    return {end, FinalStateJson(machine, end)};
}

// The shipped picture in a drive of the test's own, a run on a page recorded there, its
// recording read back and played on another page.
class PageRecordingTest : public testing::Test {
protected:
    void SetUp() override { std::filesystem::copy_file(KEYZONE_PCX_PATH, Drive() + "/Keyzone.pcx"); }

    std::string Drive() const { return dir_.Root(); }
    RunOutcome Record(Page& page)
    {
        Recorder recorder;
        EXPECT_TRUE(recorder.Open(KeysPath()));
        const RunOutcome outcome = RunOnPage(page, Drive(), &recorder);
        EXPECT_TRUE(recorder.Close());
        return outcome;
    }
    Result<KeyScript> Recording() const { return ReadKeyScript(KeysPath()); }
    RunOutcome Replay(Page& page, const KeyScript& script) const
    {
        return RunOnPage(page, Drive(), nullptr, ReplayFeed(script.lines, script.recording.endFrame));
    }

private:
    std::string KeysPath() const { return (dir_.Outside() / "run.keys").string(); }
    HostDir dir_;
};

TEST_F(PageRecordingTest, ARecordingOfTheSessionPlaysBackToTheSameFinalState)
{
    ScriptedPage typed(Session());
    const RunOutcome recorded = Record(typed);
    ASSERT_EQ(recorded.end.kind, EndKind::Exit) << recorded.end.message;

    const Result<KeyScript> script = Recording();
    ASSERT_TRUE(script) << script.error();
    ASSERT_TRUE(script->recording.endFrame);
    EXPECT_TRUE(ReplayWarnings(script->recording, Drive()).empty());
    // The page's keys while the recording plays are not the program's: a key that would
    // change the screen, and no Escape.
    ScriptedPage other({{PageEventKind::KeyDown, "KeyW", 300}, {PageEventKind::KeyUp, "KeyW", 400},
                        {PageEventKind::Stop, "", 20'000}});
    const RunOutcome replayed = Replay(other, *script);
    EXPECT_EQ(replayed.end.kind, EndKind::Exit) << replayed.end.message;
    EXPECT_EQ(replayed.finalState, recorded.finalState);
}

// Idle, the page wakes every 14 frames, not every frame; a key that comes during such a
// sleep, before or after the deadline it sleeps past, is taken in the frame of its own
// time, and the recording of it all plays back to the same final state.
TEST_F(PageRecordingTest, IdleThePageSleepsSeveralFramesAndAKeyStillLandsInItsFrame)
{
    std::deque<PageEvent> events;
    std::vector<double> idleTaps;
    for (double offset : {0.0, 37.3, 73.9, 111.2, 149.6, 187.1, 211.4}) {
        const double t = 2'000 + 1'500 * double(idleTaps.size()) + offset;
        idleTaps.push_back(t);
        events.push_back({PageEventKind::KeyDown, "KeyQ", t});
        events.push_back({PageEventKind::KeyUp, "KeyQ", t + 50});
    }
    const double escapeAt = idleTaps.back() + 1'500;
    events.push_back({PageEventKind::KeyDown, "Escape", escapeAt});
    events.push_back({PageEventKind::Stop, "", escapeAt + 5'000});

    ScriptedPage typed(events);
    const RunOutcome recorded = Record(typed);
    ASSERT_EQ(recorded.end.kind, EndKind::Exit) << recorded.end.message;

    const auto wakeUps = [&](double from, double to) {
        return std::count_if(typed.sleptAt.begin(), typed.sleptAt.end(), [&](double t) { return t >= from && t < to; });
    };
    for (std::size_t k = 1; k < idleTaps.size(); ++k) {
        const double lastRelease = idleTaps[k - 1] + 50;
        // A wake-up a frame for the second after a key, then one every 14 frames or so.
        EXPECT_GE(wakeUps(lastRelease + 100, lastRelease + 900), 50) << "after the tap at " << idleTaps[k - 1];
        EXPECT_LE(wakeUps(lastRelease + 1'100, idleTaps[k]), 3) << "before the tap at " << idleTaps[k];
    }

    const Result<KeyScript> script = Recording();
    ASSERT_TRUE(script) << script.error();
    std::vector<uint64_t> pressFrames;
    for (const KeyScriptLine& line : script->lines)
        if (line.bytes == std::vector<uint8_t>{0x10}) pressFrames.push_back(line.frame);
    ASSERT_EQ(pressFrames.size(), idleTaps.size());
    for (std::size_t k = 0; k < idleTaps.size(); ++k)
        EXPECT_EQ(pressFrames[k], FrameAt(uint64_t(idleTaps[k] * 1e6))) << "the tap at " << idleTaps[k];

    EXPECT_TRUE(ReplayWarnings(script->recording, Drive()).empty());
    ScriptedPage quiet({{PageEventKind::Stop, "", 60'000}});
    EXPECT_EQ(Replay(quiet, *script).finalState, recorded.finalState);
}

// A run the page stopped in the middle of typing (the tab closed, Run again): its recording
// replays on the page to the final state keyzone-sim gives it, both stopping at the end of
// the frame the run ended in.
TEST_F(PageRecordingTest, AStoppedRunsRecordingEndsOnThePageAsInKeyzoneSim)
{
    ScriptedPage typed({{PageEventKind::KeyDown, "ShiftLeft", 300}, {PageEventKind::KeyDown, "KeyQ", 350},
                        {PageEventKind::Stop, "", 403.7}});
    ASSERT_EQ(Record(typed).end.kind, EndKind::Stopped);

    const Result<KeyScript> script = Recording();
    ASSERT_TRUE(script) << script.error();
    ASSERT_TRUE(script->recording.endFrame);
    SnapshotKeeper noSnapshots({});
    MachineProfile profile;
    profile.directory = Drive();
    SimHost sim(script->lines, StopFor(*script), noSnapshots);
    Machine simMachine(profile, sim);
    const ProgramEnd simEnd = simMachine.Run(KeyzoneProgram());
    EXPECT_EQ(simMachine.Frame(), *script->recording.endFrame);

    ScriptedPage quiet({{PageEventKind::Stop, "", 60'000}});
    EXPECT_EQ(Replay(quiet, *script).finalState, FinalStateJson(simMachine, simEnd));
}

TEST(ReplayFeed, StopsAtTheEndOfTheRecordingsLastFrameOrHandsTheKeyboardBack)
{
    TestMachine machine;
    ReplayFeed ended({{2, 0, {0x1E}}, {2, 3, {0x9E}}}, 5);
    EXPECT_TRUE(ended.Playing());
    ended.FrameStarted(2, machine);
    ended.WaitStarted(2, 3, machine);
    ended.FrameStarted(5, machine);
    // Every wait of frame 5 is waited, up to its very end; the next would leave it.
    EXPECT_FALSE(ended.EndsBefore(FrameStartNs(6) - 1));
    EXPECT_TRUE(ended.Playing());
    EXPECT_FALSE(ended.ReachedEnd());
    EXPECT_TRUE(ended.EndsBefore(FrameStartNs(6)));
    EXPECT_FALSE(ended.Playing());
    EXPECT_TRUE(ended.ReachedEnd());

    ReplayFeed cutOff({{1, 0, {0x1E}}}, std::nullopt);
    cutOff.FrameStarted(0, machine);
    EXPECT_TRUE(cutOff.Playing());
    EXPECT_FALSE(cutOff.EndsBefore(FrameStartNs(1000)));
    cutOff.FrameStarted(1, machine);
    EXPECT_FALSE(cutOff.Playing());
    EXPECT_FALSE(cutOff.ReachedEnd());
    EXPECT_FALSE(ReplayFeed().Playing());
}

}  // namespace

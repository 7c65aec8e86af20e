// The live key log: its line and its JSON for each kind of event, and the entries a RunWatch
// makes of a host's key events, flagged as the tester's report judges them, with a key
// that stays down past 5 s said once as its hold passes that.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "host/common/key_event_log.h"
#include "host/common/run_watch.h"
#include "pc/machine.h"

namespace {

using nlohmann::json;
// Checks the key log at two levels. First, hand-made entries with a ready judgement go through
// KeyLogLine and KeyLogJson, and both texts must match exactly. Then a RunWatch is given raw key
// events and frame starts; it passes entries to a sink that keeps their lines, while the
// TesterReport behind it judges the same events. The last checks read that report's JSON, so log
// and report must agree on what was chatter. Times are in nanoseconds throughout.
constexpr uint64_t Ms = 1'000'000;

struct LineCase {
    const char* name;
    KeyLogEntry entry;
    const char* line;
    const char* json;
};

// Scan index 0 stands for a key the PC keyboard lacks: the line then shows a dash for the name and
// the JSON null. Without a judgement argument the entry is neither chatter nor stuck.
KeyLogEntry Entry(uint64_t ns, uint8_t scanIndex, const char* code, KeyAction action, std::vector<uint8_t> bytes,
                  std::size_t held, KeyJudgement judged = {})
{
    KeyLogEntry e;
    e.ns = ns;
    e.key = KeyboardKeyOf(scanIndex);
    e.hostName = code;
    e.action = action;
    e.bytes = std::move(bytes);
    e.heldNow = held;
    e.judgement = judged;
    return e;
}

// The entry keeps the action Press, but stuckNotice overrides it: both outputs say stuck, and the
// missing bytes show as a dash instead of nothing sent. The hold of 5001 ms prints as 5.0 s.
KeyLogEntry Stuck()
{
    KeyLogEntry e = Entry(6120 * Ms, 57, "Space", KeyAction::Press, {}, 1, {true, Chatter::None, 0, 5001 * Ms, true});
    e.stuckNotice = true;
    return e;
}

// In a judgement the third value is the gap that made it chatter and the fourth the time held,
// both in nanoseconds: 28'600'000 prints as 28.6 ms. An empty byte list reads differently for a
// known key that sends nothing, such as the release of Pause, and for a key with no PC
// counterpart.
const LineCase LineCases[] = {
    {"Press", Entry(812'400'000, 16, "KeyQ", KeyAction::Press, {0x10}, 1),
     "     812.4 ms  «A»  KeyQ  press  10  held 1",
     R"({"t_ms": 812.4, "name": "A", "code": "KeyQ", "action": "press", "bytes": "10", "held": 1, "chatter": null, "stuck": false})"},
    {"ReleaseTooSoon", Entry(841 * Ms, 51, "Comma", KeyAction::Release, {0xB3}, 0, {true, Chatter::ReleasedSoonAfterPress, 28'600'000, 28'600'000, false}),
     "     841.0 ms  «; .»  Comma  release  B3  held 0  CHATTER: let go 28.6 ms after its press",
     R"({"t_ms": 841.0, "name": "; .", "code": "Comma", "action": "release", "bytes": "B3", "held": 0, "chatter": {"kind": "let-go", "gap_ms": 28.6}, "stuck": false})"},
    {"PressedAgainTooSoon", Entry(900 * Ms, 210, "Insert", KeyAction::Press, {0xE0, 0x52}, 2, {true, Chatter::PressedSoonAfterRelease, 3 * Ms, 0, false}),
     "     900.0 ms  «Inser»  Insert  press  E0 52  held 2  CHATTER: pressed again 3.0 ms after its release",
     R"({"t_ms": 900.0, "name": "Inser", "code": "Insert", "action": "press", "bytes": "E0 52", "held": 2, "chatter": {"kind": "pressed-again", "gap_ms": 3.0}, "stuck": false})"},
    {"RepeatOfAStuckKey", Entry(7000 * Ms, 57, "Space", KeyAction::Repeat, {0x39}, 1, {true, Chatter::None, 0, 6500 * Ms, true}),
     "    7000.0 ms  «Espace»  Space  repeat  39  held 1  STUCK: held 6.5 s",
     R"({"t_ms": 7000.0, "name": "Espace", "code": "Space", "action": "repeat", "bytes": "39", "held": 1, "chatter": null, "stuck": true})"},
    {"StuckNotice", Stuck(), "    6120.0 ms  «Espace»  Space  stuck  -  held 1  STUCK: held 5.0 s",
     R"({"t_ms": 6120.0, "name": "Espace", "code": "Space", "action": "stuck", "bytes": "", "held": 1, "chatter": null, "stuck": true})"},
    {"PauseReleaseSendsNothing", Entry(10, 100, "Pause", KeyAction::Release, {}, 0),
     "       0.0 ms  «Pause»  Pause  release  nothing sent  held 0",
     R"({"t_ms": 0.0, "name": "Pause", "code": "Pause", "action": "release", "bytes": "", "held": 0, "chatter": null, "stuck": false})"},
    {"NoSuchKey", Entry(6500'200'000, 0, "F13", KeyAction::Press, {}, 1),
     "    6500.2 ms  -  F13  press  nothing sent: no such key on a PC keyboard  held 1",
     R"({"t_ms": 6500.2, "name": null, "code": "F13", "action": "press", "bytes": "", "held": 1, "chatter": null, "stuck": false})"},
    {"NoCodeAtAll", Entry(1 * Ms, 0, "", KeyAction::Release, {}, 0),
     "       1.0 ms  -  (no code)  release  nothing sent: no such key on a PC keyboard  held 0",
     R"({"t_ms": 1.0, "name": null, "code": "", "action": "release", "bytes": "", "held": 0, "chatter": null, "stuck": false})"},
};
class KeyLogLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(KeyLogLineTest, SaysTheEventInOneLineAndOneObject)
{
    const LineCase& c = GetParam();
    EXPECT_EQ(KeyLogLine(c.entry), c.line);
    EXPECT_EQ(KeyLogJson(c.entry), c.json);
    // The exact comparison would also pass if the expected text itself were malformed, so a parser
    // has to accept it too.
    EXPECT_TRUE(json::accept(KeyLogJson(c.entry)));
}

INSTANTIATE_TEST_SUITE_P(Events, KeyLogLineTest, testing::ValuesIn(LineCases),
                         [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

class Lines : public KeyLogSink {
public:
    // Formats at once, so the test keeps no reference to an entry after the call returns.
    void Logged(const KeyLogEntry& entry) override { lines.push_back(KeyLogLine(entry)); }
    std::vector<std::string> lines;
};

TEST(RunWatch, LogsEachKeyEventWithTheReportsVerdictAndAStuckKeyOnce)
{
    TesterReport report(30);
    Lines log;
    // The watch is handed pointers to the report and the log, so both are declared before it and
    // are destroyed after it.
    RunWatch watch(nullptr, nullptr, &report, &log);
    Machine machine;
    // A release byte is the press byte with bit 7 set: 10h becomes 90h.
    const uint8_t a[] = {0x10}, aUp[] = {0x90}, space[] = {0x39};
    watch.KeyEvent(100 * Ms, KeyPositionOfCode("KeyQ"), "KeyQ", KeyAction::Press, a);
    watch.KeyEvent(110 * Ms, KeyPositionOfCode("KeyQ"), "KeyQ", KeyAction::Release, aUp);
    // With no key position the event is still logged, but it adds nothing to the held count.
    watch.KeyEvent(120 * Ms, nullptr, "MediaPlayPause", KeyAction::Press, {});
    watch.KeyEvent(200 * Ms, KeyPositionOfCode("Space"), "Space", KeyAction::Press, space);
    // Frame 364 starts at 5.2 s, frame 365 after 5.2 s past the press.
    watch.FrameStarted(364, machine);
    // At 70 frames a second frame 365 starts at 5214.3 ms, 5014.3 ms after the press at 200 ms, so
    // the notice comes here. At frame 364 the hold was exactly 5 s, which is not yet past the
    // limit.
    watch.FrameStarted(365, machine);
    watch.FrameStarted(366, machine);
    const std::vector<std::string> want = {
        "     100.0 ms  «A»  KeyQ  press  10  held 1",
        "     110.0 ms  «A»  KeyQ  release  90  held 0  CHATTER: let go 10.0 ms after its press",
        "     120.0 ms  -  MediaPlayPause  press  nothing sent: no such key on a PC keyboard  held 0",
        "     200.0 ms  «Espace»  Space  press  39  held 1",
        "    5214.3 ms  «Espace»  Space  stuck  -  held 1  STUCK: held 5.0 s",
    };
    // Comparing the full list also proves that frames 364 and 366 logged nothing.
    EXPECT_EQ(log.lines, want);
    const json j = json::parse(report.Json(6 * 1000 * Ms, {"exit", "exited", 0}));
    // The bytes 10h, 90h and 39h; the media key sent none and the stuck notice adds none.
    EXPECT_EQ(j["run"]["bytes_sent"], 3);
    // Must stop the test on a mismatch, because indexing an empty constant array below would be
    // undefined.
    ASSERT_EQ(j["chatter"].size(), 1u);
    EXPECT_EQ(j["chatter"][0]["name"], "A");
}

}  // namespace

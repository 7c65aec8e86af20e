// The tester's report from crafted key events: presses and holds, keys never pressed,
// chatter at its time edges, repeats that are neither presses nor chatter, events the
// window hands over after a focus change, the most keys held at once, and the JSON's
// fields as a reader parses them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>

#include "host/common/key_positions.h"
#include "support/keyboard_keys.h"
#include "host/common/tester_report.h"
#include "tools/keyzone_picture/layout.h"

namespace {

using nlohmann::json;
constexpr uint64_t Ms = 1'000'000;
constexpr uint8_t KeyA = 16, KeyZ = 17, KeyE = 18, Escape = 1;
const ReportedEnd Escaped{"exit", "the program exited with code 0", 0};

json Parse(const TesterReport& report, uint64_t lengthNs = 10'000 * Ms)
{
    return json::parse(report.Json(lengthNs, Escaped));
}

const json& KeyNamed(const json& report, const std::string& name)
{
    for (const json& key : report["keys"])
        if (key["name"] == name) return key;
    throw std::runtime_error("no key " + name);
}

TEST(KeyboardKeys, AreTheKeysOfThePictureEachWithItsOwnName)
{
    std::set<uint8_t> painted;
    for (const KeyCap& cap : KeyzoneLayout()) painted.insert(cap.index);
    std::set<uint8_t> named;
    std::set<std::string> names;
    for (const KeyboardKey& key : KeyboardKeys()) {
        named.insert(key.scanIndex);
        EXPECT_TRUE(names.insert(key.name).second) << key.name;
    }
    EXPECT_EQ(named, painted);
    EXPECT_EQ(names.size(), 105u);
    for (const char* name : {"Maj gauche", "Maj droite", "Entrée (pavé)", "Entrée"}) EXPECT_TRUE(names.count(name)) << name;
}

TEST(KeyboardKeys, EveryKeyPositionIsOneOfThem)
{
    for (const KeyPosition& position : KeyPositions())
        EXPECT_NE(KeyboardKeyOf(ScanIndexOf(position)), nullptr) << (position.code ? position.code : "SysRq");
}

TEST(TesterReport, CountsPressesAndTheLongestHold)
{
    TesterReport report;
    report.Key(100 * Ms, KeyA, KeyAction::Press);
    report.Key(250 * Ms, KeyA, KeyAction::Release);
    report.Key(400 * Ms, KeyA, KeyAction::Press);
    report.Key(900 * Ms, KeyA, KeyAction::Release);
    report.Key(950 * Ms, Escape, KeyAction::Press);
    const json j = Parse(report, 1000 * Ms);
    EXPECT_EQ(j["keys"].size(), 105u);
    EXPECT_EQ(KeyNamed(j, "A")["presses"], 2);
    EXPECT_EQ(KeyNamed(j, "A")["scan_index"], KeyA);
    EXPECT_DOUBLE_EQ(KeyNamed(j, "A")["longest_hold_ms"].get<double>(), 500.0);
    // Still held at the end: held until then.
    EXPECT_DOUBLE_EQ(KeyNamed(j, "Échap")["longest_hold_ms"].get<double>(), 50.0);
    EXPECT_EQ(j["never_pressed"].size(), 103u);
    EXPECT_EQ(std::count(j["never_pressed"].begin(), j["never_pressed"].end(), "A"), 0);
    EXPECT_EQ(std::count(j["never_pressed"].begin(), j["never_pressed"].end(), "Z"), 1);
    EXPECT_TRUE(j["chatter"].empty());
    EXPECT_TRUE(j["typematic"].is_null());
    EXPECT_EQ(j["run"]["end"], "exit");
    EXPECT_EQ(j["run"]["exit_status"], 0);
    EXPECT_DOUBLE_EQ(j["run"]["length_s"].get<double>(), 1.0);
}

struct ChatterCase {
    const char* name;
    uint64_t holdNs, gapNs;     // the first hold, then the gap before the key comes again
    unsigned count;
    double shortestMs;
    bool releaseFlagged, pressFlagged;  // the events' own verdicts, for a live log
};
// N is 30 ms: a hold or a gap of at most that is chatter.
const ChatterCase ChatterCases[] = {
    {"SlowFinger", 100 * Ms, 100 * Ms, 0, 0, false, false},
    {"HoldExactlyN", 30 * Ms, 100 * Ms, 1, 30.0, true, false},
    {"HoldJustOverN", 30 * Ms + 1, 100 * Ms, 0, 0, false, false},
    {"GapExactlyN", 100 * Ms, 30 * Ms, 1, 30.0, false, true},
    {"GapJustOverN", 100 * Ms, 30 * Ms + 1, 0, 0, false, false},
    {"BounceBothWays", 5 * Ms, 12 * Ms, 2, 5.0, true, true},
    {"ZeroGapsCount", 0, 0, 2, 0.0, true, true},
};
class ChatterTest : public testing::TestWithParam<ChatterCase> {};

TEST_P(ChatterTest, HoldsAndGapsOfAtMostNAreChatter)
{
    const ChatterCase& c = GetParam();
    TesterReport report(30);
    EXPECT_FALSE(report.Key(1000 * Ms, KeyZ, KeyAction::Press).chatter);
    EXPECT_EQ(report.Key(1000 * Ms + c.holdNs, KeyZ, KeyAction::Release).chatter, c.releaseFlagged);
    EXPECT_EQ(report.Key(1000 * Ms + c.holdNs + c.gapNs, KeyZ, KeyAction::Press).chatter, c.pressFlagged);
    report.Key(2000 * Ms, KeyZ, KeyAction::Release);
    const json j = Parse(report);
    EXPECT_EQ(j["chatter_ms"], 30);
    EXPECT_EQ(KeyNamed(j, "Z")["presses"], 2);
    if (c.count == 0) {
        EXPECT_TRUE(j["chatter"].empty()) << j["chatter"];
        return;
    }
    ASSERT_EQ(j["chatter"].size(), 1u);
    EXPECT_EQ(j["chatter"][0]["name"], "Z");
    EXPECT_EQ(j["chatter"][0]["count"], c.count);
    EXPECT_DOUBLE_EQ(j["chatter"][0]["shortest_gap_ms"].get<double>(), c.shortestMs);
}

INSTANTIATE_TEST_SUITE_P(Edges, ChatterTest, testing::ValuesIn(ChatterCases),
                         [](const testing::TestParamInfo<ChatterCase>& info) { return info.param.name; });

// What the live log says of each event: the keys held after it, and a key held past 5 s
// flagged at its repeats and its release, not before.
TEST(TesterReport, EachEventsVerdictSaysWhatIsHeldAndWhatIsStuck)
{
    TesterReport report;
    const KeyVerdict a = report.Key(0, KeyA, KeyAction::Press);
    EXPECT_TRUE(a.counted);
    EXPECT_EQ(a.heldNow, 1u);
    EXPECT_EQ(report.Key(100 * Ms, KeyZ, KeyAction::Press).heldNow, 2u);
    EXPECT_FALSE(report.Key(5000 * Ms, KeyA, KeyAction::Repeat).stuck) << "held exactly 5 s";
    EXPECT_FALSE(report.Key(5050 * Ms, KeyZ, KeyAction::Release).stuck);
    EXPECT_EQ(report.Key(5100 * Ms, KeyZ, KeyAction::Press).heldNow, 2u);
    const KeyVerdict late = report.Key(5200 * Ms, KeyA, KeyAction::Repeat);
    EXPECT_TRUE(late.stuck);
    EXPECT_EQ(late.heldNow, 2u);
    const KeyVerdict released = report.Key(6000 * Ms, KeyA, KeyAction::Release);
    EXPECT_TRUE(released.stuck);
    EXPECT_FALSE(released.chatter);
    EXPECT_EQ(released.heldNow, 1u);
    EXPECT_FALSE(report.Key(6100 * Ms, KeyZ, KeyAction::Release).stuck) << "pressed again at 5.1 s";
    // Neither a key of no keyboard nor the release of a key not held is counted.
    const KeyVerdict none = report.Key(6200 * Ms, 0, KeyAction::Press);
    EXPECT_FALSE(none.counted);
    EXPECT_EQ(none.heldNow, 0u);
    EXPECT_FALSE(report.Key(6300 * Ms, KeyE, KeyAction::Release).counted);
}

TEST(TesterReport, ChatterThresholdIsTheOnesGiven)
{
    TesterReport report(5);
    report.Key(0, KeyZ, KeyAction::Press);
    report.Key(10 * Ms, KeyZ, KeyAction::Release);
    EXPECT_TRUE(Parse(report)["chatter"].empty());
}

TEST(TesterReport, RepeatsAreNeitherPressesNorChatterAndGiveTheTypematicMedians)
{
    TesterReport report;
    // Two holds: delays 500 and 520 ms, then repeats every 33 ms (one of 40).
    report.Key(0, KeyA, KeyAction::Press);
    report.Key(500 * Ms, KeyA, KeyAction::Repeat);
    report.Key(533 * Ms, KeyA, KeyAction::Repeat);
    report.Key(566 * Ms, KeyA, KeyAction::Repeat);
    report.Key(580 * Ms, KeyA, KeyAction::Release);
    report.Key(1000 * Ms, KeyE, KeyAction::Press);
    report.Key(1520 * Ms, KeyE, KeyAction::Repeat);
    report.Key(1560 * Ms, KeyE, KeyAction::Repeat);
    report.Key(1593 * Ms, KeyE, KeyAction::Repeat);
    report.Key(1600 * Ms, KeyE, KeyAction::Release);
    const json j = Parse(report);
    EXPECT_EQ(KeyNamed(j, "A")["presses"], 1);
    EXPECT_EQ(KeyNamed(j, "E")["presses"], 1);
    EXPECT_DOUBLE_EQ(KeyNamed(j, "A")["longest_hold_ms"].get<double>(), 580.0);
    // A release 14 ms after the last repeat is no chatter: the hold began at the press.
    EXPECT_TRUE(j["chatter"].empty());
    ASSERT_TRUE(j["typematic"].is_object());
    EXPECT_DOUBLE_EQ(j["typematic"]["delay_ms"].get<double>(), 510.0);
    EXPECT_NEAR(j["typematic"]["rate_per_s"].get<double>(), 1000.0 / 33, 0.05);
    EXPECT_EQ(j["typematic"]["repeats"], 6);
}

TEST(TesterReport, EventsOfKeysNotHeldAreLeftOut)
{
    TesterReport report;
    // Pressed before the window had the focus: its repeat and release arrive alone.
    report.Key(10 * Ms, KeyA, KeyAction::Repeat);
    report.Key(20 * Ms, KeyA, KeyAction::Release);
    // Not a key of the keyboard.
    report.Key(30 * Ms, 0x7F, KeyAction::Press);
    const json j = Parse(report);
    EXPECT_EQ(KeyNamed(j, "A")["presses"], 0);
    EXPECT_EQ(j["never_pressed"].size(), 105u);
    EXPECT_TRUE(j["typematic"].is_null());
    EXPECT_EQ(j["most_held"]["count"], 0);
}

TEST(TesterReport, APressWhileHeldEndsTheHoldWhoseReleaseWasLost)
{
    TesterReport report;
    report.Key(0, KeyA, KeyAction::Press);
    report.Key(200 * Ms, KeyA, KeyAction::Press);  // the focus went and came back
    report.Key(210 * Ms, KeyA, KeyAction::Release);
    const json j = Parse(report);
    EXPECT_EQ(KeyNamed(j, "A")["presses"], 2);
    EXPECT_DOUBLE_EQ(KeyNamed(j, "A")["longest_hold_ms"].get<double>(), 200.0);
    ASSERT_EQ(j["chatter"].size(), 1u);  // the second hold: 10 ms
    EXPECT_EQ(j["most_held"]["count"], 1);
}

TEST(TesterReport, MostHeldIsTheLargestChordAndItsKeys)
{
    TesterReport report;
    const uint8_t chord[] = {30, 31, 32, 33, 34, 35};  // Q S D F G H
    uint64_t t = 0;
    report.Key(t, KeyA, KeyAction::Press);
    report.Key(t += 50 * Ms, KeyA, KeyAction::Release);
    for (uint8_t key : chord) report.Key(t += 20 * Ms, key, KeyAction::Press);
    report.Key(t += 20 * Ms, 30, KeyAction::Release);
    report.Key(t += 20 * Ms, KeyA, KeyAction::Press);  // five plus one: no more than six
    const json j = Parse(report);
    EXPECT_EQ(j["most_held"]["count"], 6);
    EXPECT_EQ(j["most_held"]["keys"], json({"Q", "S", "D", "F", "G", "H"}));
}

TEST(TesterReport, RunFactsAndHowItEnded)
{
    TesterReport report;
    report.BytesSent(4);
    report.BytesSent(2);
    report.OverrunDelivered();
    report.OverrunShown();
    const json j = json::parse(report.Json(2500 * Ms, {"signal", "ended by SIGTERM", 143}));
    EXPECT_EQ(j["run"]["bytes_sent"], 6);
    EXPECT_EQ(j["run"]["overrun_bytes"], 1);
    EXPECT_EQ(j["run"]["tampon_plein_shown"], 1);
    EXPECT_EQ(j["run"]["end"], "signal");
    EXPECT_EQ(j["run"]["end_message"], "ended by SIGTERM");
    EXPECT_EQ(j["run"]["exit_status"], 143);
}

// The machine's message of a fault names it already; the report says it once.
TEST(TesterReport, AFaultsMessageIsTheMachinesOwn)
{
    const std::optional<ReportedEnd> end =
        ProgramReportedEnd({EndKind::Fault, -1, "platform fault: hlt with interrupts off"}, 126);
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->kind, "fault");
    EXPECT_EQ(end->message, "platform fault: hlt with interrupts off");
    EXPECT_EQ(end->status, 126);
}

TEST(TesterReport, SummarySaysTheSameInLines)
{
    TesterReport report;
    for (const KeyboardKey& key : KeyboardKeys())
        if (key.scanIndex != KeyZ) report.Key(0, key.scanIndex, KeyAction::Press);
    for (const KeyboardKey& key : KeyboardKeys())
        if (key.scanIndex != KeyZ) report.Key(100 * Ms, key.scanIndex, KeyAction::Release);
    report.Key(200 * Ms, KeyA, KeyAction::Press);
    report.Key(210 * Ms, KeyA, KeyAction::Release);
    const std::string s = report.Summary(1000 * Ms, Escaped);
    EXPECT_NE(s.find("Keys pressed: 104 of 105\n"), std::string::npos) << s;
    EXPECT_NE(s.find("Never pressed: Z\n"), std::string::npos) << s;
    EXPECT_NE(s.find("Most held at once: 104 (Échap, F1, "), std::string::npos) << s;
    EXPECT_NE(s.find("  A: 1 time, the shortest gap 10.0 ms"), std::string::npos) << s;
    EXPECT_NE(s.find("Typematic: no repeats"), std::string::npos) << s;
}

}  // namespace

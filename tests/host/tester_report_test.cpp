// The tester's report from crafted key events: presses and holds, keys never pressed,
// chatter at its time edges, repeats that are neither presses nor chatter, events the
// window hands over after a focus change, the most keys held at once, and the JSON's
// fields as a reader parses them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

#include "host/common/key_positions.h"
#include "support/keyboard_keys.h"
#include "host/common/tester_report.h"
#include "tools/keyzone_picture/layout.h"

namespace {

using nlohmann::json;
// Event times and run lengths are in nanoseconds; the report gives milliseconds and seconds.
constexpr uint64_t Ms = 1'000'000;
// Scan indexes named after the French layout of the report: index 16 is "A" and 17 is "Z".
constexpr uint8_t KeyA = 16, KeyZ = 17, KeyE = 18, Escape = 1;
const ReportedEnd Escaped{"exit", "the program exited with code 0", 0};

// The default length of 10 s lies after the last event of each test that relies on it, so a key
// still down is held up to a later time, never an earlier one.
json Parse(const TesterReport& report, uint64_t lengthNs = 10'000 * Ms)
{
    return json::parse(report.Json(lengthNs, Escaped));
}

// Returns a reference into the report, which must outlive it. An unknown name throws, which fails
// the test instead of giving an empty value to compare.
const json& KeyNamed(const json& report, const std::string& name)
{
    for (const json& key : report["keys"])
        if (key["name"] == name) return key;
    throw std::runtime_error("no key " + name);
}

TEST(KeyboardKeys, AreTheKeysOfThePictureEachWithItsOwnName)
{
    // Comparing the two sets catches a key missing on either side, but sets hide duplicates. The
    // names are therefore checked as they go in, and their number is checked afterwards.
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
    // Every position must lead through its scan index to a known key; KeyboardKeyOf gives null
    // otherwise. The SysRq position has a null code, so the message names it by hand.
    for (const KeyPosition& position : KeyPositions())
        EXPECT_NE(KeyboardKeyOf(ScanIndexOf(position)), nullptr) << (position.code ? position.code : "SysRq");
}

TEST(TesterReport, CountsPressesAndTheLongestHold)
{
    TesterReport report;
    // A is held for 150 ms, then for 500 ms, and the longest hold must be the second. Escape is
    // never released, so its hold runs from 950 ms to the report's length of 1000 ms.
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
    // Two of the 105 keys were pressed, A and Échap, which leaves 103.
    EXPECT_EQ(j["never_pressed"].size(), 103u);
    EXPECT_EQ(std::count(j["never_pressed"].begin(), j["never_pressed"].end(), "A"), 0);
    EXPECT_EQ(std::count(j["never_pressed"].begin(), j["never_pressed"].end(), "Z"), 1);
    EXPECT_TRUE(j["chatter"].empty());
    EXPECT_TRUE(j["typematic"].is_null());
    EXPECT_EQ(j["run"]["end"], "exit");
    EXPECT_EQ(j["run"]["exit_status"], 0);
    EXPECT_DOUBLE_EQ(j["run"]["length_s"].get<double>(), 1.0);
}

// One bounce pattern: count is the number of short holds and short gaps together, and shortestMs
// is the shortest among them.
struct ChatterCase {
    const char* name;
    uint64_t holdNs, gapNs;     // the first hold, then the gap before the key comes again
    unsigned count;
    double shortestMs;
};
// N is 30 ms: a hold or a gap of at most that is chatter.
const ChatterCase ChatterCases[] = {
    {"SlowFinger", 100 * Ms, 100 * Ms, 0, 0},
    {"HoldExactlyN", 30 * Ms, 100 * Ms, 1, 30.0},
    {"HoldJustOverN", 30 * Ms + 1, 100 * Ms, 0, 0},
    {"GapExactlyN", 100 * Ms, 30 * Ms, 1, 30.0},
    {"GapJustOverN", 100 * Ms, 30 * Ms + 1, 0, 0},
    {"BounceBothWays", 5 * Ms, 12 * Ms, 2, 5.0},
    {"ZeroGapsCount", 0, 0, 2, 0.0},
};
class ChatterTest : public testing::TestWithParam<ChatterCase> {};

TEST_P(ChatterTest, HoldsAndGapsOfAtMostNAreChatter)
{
    const ChatterCase& c = GetParam();
    TesterReport report(30);
    report.Key(1000 * Ms, KeyZ, KeyAction::Press);
    report.Key(1000 * Ms + c.holdNs, KeyZ, KeyAction::Release);
    report.Key(1000 * Ms + c.holdNs + c.gapNs, KeyZ, KeyAction::Press);
    // The second press comes at 1200 ms at the latest, so this last hold is at least 800 ms long.
    // Only the first hold and the gap can count as chatter: 5 ms and 12 ms give a count of 2 and a
    // shortest of 5.
    report.Key(2000 * Ms, KeyZ, KeyAction::Release);
    const json j = Parse(report);
    EXPECT_EQ(j["chatter_ms"], 30);
    EXPECT_EQ(KeyNamed(j, "Z")["presses"], 2);
    // A key without chatter has no entry in the list, so there is nothing to index below.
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

TEST(TesterReport, ChatterThresholdIsTheOnesGiven)
{
    // With a threshold of 5 ms a hold of 10 ms is clean; the 30 ms of the cases above would have
    // counted it.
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
    // The delay runs from the press to the first repeat: the median of 500 and 520 is 510.
    EXPECT_DOUBLE_EQ(j["typematic"]["delay_ms"].get<double>(), 510.0);
    // The intervals between repeats are 33, 33, 40 and 33 ms. Their median is 33, so the single
    // slow one does not pull the rate down; the tolerance leaves room for a rounded figure.
    EXPECT_NEAR(j["typematic"]["rate_per_s"].get<double>(), 1000.0 / 33, 0.05);
    // Three repeats from each hold, the first one after the delay included.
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
    // The lone release and the unknown index leave no trace, so all 105 keys still count as never
    // pressed.
    EXPECT_EQ(j["never_pressed"].size(), 105u);
    EXPECT_TRUE(j["typematic"].is_null());
    EXPECT_EQ(j["most_held"]["count"], 0);
}

TEST(TesterReport, APressWhileHeldEndsTheHoldWhoseReleaseWasLost)
{
    TesterReport report;
    report.Key(0, KeyA, KeyAction::Press);
    // The second press closes the first hold at 200 ms and opens a new one, so both presses count.
    // The key is still only one key held, which is why most_held stays at 1.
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
    // The clock moves on 20 ms with each press and nothing is released in between, so the sixth
    // press makes the chord of six.
    for (uint8_t key : chord) report.Key(t += 20 * Ms, key, KeyAction::Press);
    report.Key(t += 20 * Ms, 30, KeyAction::Release);
    report.Key(t += 20 * Ms, KeyA, KeyAction::Press);  // five plus one: no more than six
    const json j = Parse(report);
    EXPECT_EQ(j["most_held"]["count"], 6);
    // After the release of Q, pressing A brings the number back to six. A tie must not replace the
    // first chord, or A would stand here in place of Q.
    EXPECT_EQ(j["most_held"]["keys"], json({"Q", "S", "D", "F", "G", "H"}));
}

TEST(TesterReport, RunFactsAndHowItEnded)
{
    TesterReport report;
    report.BytesSent(4);
    report.BytesSent(2);
    report.OverrunDelivered();
    report.OverrunShown();
    // The byte counts add up, 4 and 2 to 6, while the two overrun calls feed separate counters.
    // Status 143 is 128 plus 15, the number of SIGTERM.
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

// The summary's lines for a few runs: names that hold commas and semicolons quoted so that
// a list of them reads one way only, counts of one in the singular, and a run without a key
// said in one line.
struct SummaryCase {
    const char* name;
    void (*run)(TesterReport&);
    std::vector<std::string> lines;    // each must be a whole line of the summary
    std::vector<std::string> absent;   // pieces it must not hold
};

void AllButZThenABounce(TesterReport& report)
{
    for (const KeyboardKey& key : KeyboardKeys())
        if (key.scanIndex != KeyZ) report.Key(0, key.scanIndex, KeyAction::Press);
    for (const KeyboardKey& key : KeyboardKeys())
        if (key.scanIndex != KeyZ) report.Key(100 * Ms, key.scanIndex, KeyAction::Release);
    report.Key(200 * Ms, KeyA, KeyAction::Press);
    report.Key(210 * Ms, KeyA, KeyAction::Release);
}

// ", ?" and "; ." held together, one repeat, one byte, one overrun and one TAMPON PLEIN.
constexpr uint8_t CommaKey = 50, SemicolonKey = 51;
void PunctuationOnce(TesterReport& report)
{
    report.Key(0, CommaKey, KeyAction::Press);
    report.Key(10 * Ms, SemicolonKey, KeyAction::Press);
    report.Key(510 * Ms, SemicolonKey, KeyAction::Repeat);
    report.Key(600 * Ms, SemicolonKey, KeyAction::Release);
    report.Key(620 * Ms, SemicolonKey, KeyAction::Press);
    report.Key(700 * Ms, SemicolonKey, KeyAction::Release);
    report.Key(800 * Ms, CommaKey, KeyAction::Release);
    report.BytesSent(1);
    report.OverrunDelivered();
    report.OverrunShown();
}

void NoKey(TesterReport&) {}

const SummaryCase SummaryCases[] = {
    {"AllButOne", AllButZThenABounce,
     {"Keys pressed: 104 of 105", "Never pressed (1): «Z»", "Chatter (within 30 ms):", "  «A»: 1 time, the shortest gap 10.0 ms",
      "Typematic: no repeats", "Run: 1.0 s, the program exited with code 0; 0 bytes sent, 0 overrun bytes delivered, "
                               "\"TAMPON PLEIN\" shown 0 times"},
     {}},
    {"NamesWithCommasAndOnes", PunctuationOnce,
     {"Keys pressed: 2 of 105", "Most held at once: 2 keys («, ?», «; .»)", "  «; .»: 1 time, the shortest gap 20.0 ms",
      "Typematic: delay 500 ms (1 repeat)", "Run: 1.0 s, the program exited with code 0; 1 byte sent, 1 overrun byte delivered, "
                                            "\"TAMPON PLEIN\" shown 1 time"},
     {"repeats)", ", ?, ; ."}},
    {"NoKeyAtAll", NoKey, {"Keys pressed: none of 105"}, {"Never pressed", "«", "Most held", "Chatter", "Typematic"}},
};
class SummaryTest : public testing::TestWithParam<SummaryCase> {};

TEST_P(SummaryTest, SaysItInLinesThatReadOneWay)
{
    const SummaryCase& c = GetParam();
    TesterReport report;
    c.run(report);
    const std::string s = report.Summary(1000 * Ms, Escaped);
    EXPECT_EQ(s.rfind("Keyzone's report on the keyboard\n", 0), 0u) << s;
    for (const std::string& line : c.lines) EXPECT_NE(s.find("\n" + line + "\n"), std::string::npos) << line << " in\n" << s;
    for (const std::string& piece : c.absent) EXPECT_EQ(s.find(piece), std::string::npos) << piece << " in\n" << s;
}

INSTANTIATE_TEST_SUITE_P(Runs, SummaryTest, testing::ValuesIn(SummaryCases),
                         [](const testing::TestParamInfo<SummaryCase>& info) { return info.param.name; });

TEST(TesterReport, SummaryListsAHundredNamesOneWayOnly)
{
    TesterReport report;
    report.Key(0, KeyA, KeyAction::Press);
    const std::string s = report.Summary(1000 * Ms, Escaped);
    const std::size_t at = s.find("Never pressed (104): ");
    ASSERT_NE(at, std::string::npos) << s;
    const std::string list = s.substr(at + 21, s.find('\n', at) - at - 21);
    // Every name between its guillemets, in keyboard order: the list splits back into them.
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list.size();) {
        ASSERT_EQ(list.compare(i, 2, "«"), 0) << list.substr(i);
        const std::size_t close = list.find("»", i);
        names.push_back(list.substr(i + 2, close - i - 2));
        i = close + 2;
        if (i < list.size()) {
            ASSERT_EQ(list.compare(i, 2, ", "), 0);
            i += 2;
        }
    }
    std::vector<std::string> want;
    for (const KeyboardKey& key : KeyboardKeys())
        if (key.scanIndex != KeyA) want.push_back(key.name);
    EXPECT_EQ(names, want);
}

// Each event's verdict, as a live log shows it: the two kinds of chatter with their gap
// exactly when the report counts them, repeats and lone events, and a key held past 5 s.
TEST(TesterReport, JudgesEachEventAsTheReportCountsIt)
{
    TesterReport report(30);
    KeyJudgement j = report.Key(0, KeyA, KeyAction::Press);
    EXPECT_TRUE(j.counted);
    EXPECT_EQ(j.chatter, Chatter::None);
    j = report.Key(20 * Ms, KeyA, KeyAction::Release);
    EXPECT_EQ(j.chatter, Chatter::ReleasedSoonAfterPress);
    EXPECT_EQ(j.gapNs, 20 * Ms);
    j = report.Key(45 * Ms, KeyA, KeyAction::Press);
    EXPECT_EQ(j.chatter, Chatter::PressedSoonAfterRelease);
    EXPECT_EQ(j.gapNs, 25 * Ms);
    j = report.Key(200 * Ms, KeyA, KeyAction::Release);
    EXPECT_EQ(j.chatter, Chatter::None);
    EXPECT_EQ(j.heldNs, 155 * Ms);
    EXPECT_FALSE(report.Key(300 * Ms, KeyZ, KeyAction::Release).counted);  // never pressed
    EXPECT_FALSE(report.Key(300 * Ms, 0x7F, KeyAction::Press).counted);    // no key of the board
    const json counted = Parse(report);
    ASSERT_EQ(counted["chatter"].size(), 1u);
    EXPECT_EQ(counted["chatter"][0]["count"], 2);  // as many as the verdicts said

    report.Key(1000 * Ms, KeyE, KeyAction::Press);
    report.Key(1010 * Ms, KeyZ, KeyAction::Press);
    EXPECT_EQ(report.HeldNow(), 2u);
    EXPECT_TRUE(report.NewlyStuck(6000 * Ms).empty());  // exactly 5 s: not longer
    EXPECT_EQ(report.NewlyStuck(6005 * Ms), std::vector<uint8_t>{KeyE});
    EXPECT_EQ(report.NewlyStuck(6020 * Ms), std::vector<uint8_t>{KeyZ});  // each hold said once
    EXPECT_TRUE(report.NewlyStuck(7000 * Ms).empty());
    EXPECT_EQ(report.Stuck(7000 * Ms), (std::vector<uint8_t>{KeyE, KeyZ}));
    j = report.Key(7000 * Ms, KeyE, KeyAction::Repeat);
    EXPECT_TRUE(j.stuck);
    EXPECT_EQ(j.heldNs, 6000 * Ms);
    j = report.Key(7100 * Ms, KeyE, KeyAction::Release);
    EXPECT_TRUE(j.stuck);
    EXPECT_EQ(report.Held(), std::vector<uint8_t>{KeyZ});
    report.Key(7200 * Ms, KeyE, KeyAction::Press);
    EXPECT_FALSE(report.Key(7300 * Ms, KeyE, KeyAction::Release).stuck);
}

TEST(TesterReport, AnotherThresholdCountsTheWholeRunAgain)
{
    TesterReport report(30);
    // Holds of 20 and 80 ms, a gap of 50 ms.
    report.Key(0, KeyA, KeyAction::Press);
    report.Key(20 * Ms, KeyA, KeyAction::Release);
    report.Key(70 * Ms, KeyA, KeyAction::Press);
    report.Key(150 * Ms, KeyA, KeyAction::Release);
    EXPECT_EQ(report.Chattered(), std::vector<uint8_t>{KeyA});
    EXPECT_EQ(Parse(report)["chatter"][0]["count"], 1);
    report.SetChatterMs(60);
    json j = Parse(report);
    EXPECT_EQ(j["chatter_ms"], 60);
    EXPECT_EQ(j["chatter"][0]["count"], 2);
    report.SetChatterMs(10);
    j = Parse(report);
    EXPECT_TRUE(j["chatter"].empty());
    EXPECT_TRUE(report.Chattered().empty());
    // Later events are judged by the threshold now, and so is what was counted before.
    report.Key(160 * Ms, KeyA, KeyAction::Press);
    EXPECT_EQ(report.Key(168 * Ms, KeyA, KeyAction::Release).chatter, Chatter::ReleasedSoonAfterPress);
    report.SetChatterMs(MaxChatterMs + 1);
    EXPECT_EQ(report.ChatterMs(), MaxChatterMs);
    EXPECT_EQ(Parse(report)["chatter"][0]["count"], 5);  // three holds and two gaps
}

TEST(TesterReport, FrontendFieldsFollowTheReportsOwn)
{
    TesterReport report;
    const json j = json::parse(report.Json(0, Escaped, "  \"events\": [1, 2]"));
    EXPECT_EQ(j["events"], json({1, 2}));
    EXPECT_TRUE(j["typematic"].is_null());
}

}  // namespace

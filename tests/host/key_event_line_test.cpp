// The live key log's line: what a tester reads on the terminal (and the page) while typing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/common/key_event_line.h"

namespace {

// Feeds hand-made key events to KeyEventLine and compares the whole returned line, so column
// widths and double spaces count as much as the words. Each case supplies the time in nanoseconds,
// the names, the bytes sent and a ready verdict; nothing here judges the timing of a key.
constexpr uint64_t Ms = 1'000'000;

struct LineCase {
    const char* name;
    uint64_t ns;
    const char* key;
    const char* hostCode;
    KeyAction action;
    std::vector<uint8_t> bytes;
    KeyVerdict verdict;
    const char* expected;
};
// The time is right-aligned in 9 characters with one decimal, and the action is padded to 7. A
// null key gives the unquoted words for no PC key, and an empty byte list gives none. A quote
// inside a key name is escaped.
const LineCase LineCases[] = {
    {"Press", 1234 * Ms + 500'000, "A", "scancode 20", KeyAction::Press, {0x10}, {true, false, false, 1},
     "   1234.5 ms  press    \"A\"  scancode 20  10  held 1"},
    {"ChatteringRelease", 1250 * Ms, "A", "scancode 20", KeyAction::Release, {0x90}, {true, true, false, 0},
     "   1250.0 ms  release  \"A\"  scancode 20  90  held 0  chatter"},
    {"StuckRepeat", 5001 * Ms, "Flèche haut", "ArrowUp", KeyAction::Repeat, {0xE0, 0x48}, {true, false, true, 2},
     "   5001.0 ms  repeat   \"Flèche haut\"  ArrowUp  E0 48  held 2  stuck"},
    {"NameWithAQuote", 0, "\" 3", "scancode 32", KeyAction::Press, {0x04}, {true, false, false, 1},
     "      0.0 ms  press    \"\\\" 3\"  scancode 32  04  held 1"},
    {"NoPcKey", 80 * Ms + 200'000, nullptr, "scancode 104", KeyAction::Press, {}, {false, false, false, 0},
     "     80.2 ms  press    no PC key  scancode 104  none  held 0"},
    {"PauseSendsSix", 60 * Ms, "Pause", "Pause", KeyAction::Press, {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5},
     {true, false, false, 1}, "     60.0 ms  press    \"Pause\"  Pause  E1 1D 45 E1 9D C5  held 1"},
};
class KeyEventLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(KeyEventLineTest, SaysTheEventInOneLine)
{
    const LineCase& c = GetParam();
    EXPECT_EQ(KeyEventLine({c.ns, c.key, c.hostCode, c.action, c.bytes, c.verdict}), c.expected);
}

// Case names become part of the test names, so they must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Lines, KeyEventLineTest, testing::ValuesIn(LineCases),
                         [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

}  // namespace

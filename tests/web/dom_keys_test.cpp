// The page's keys by KeyboardEvent.code. The witness for which code is which key is
// Emscripten's own table of DOM codes (emscripten/dom_pk_codes.h), made apart from ours,
// which gives each code the scan code Windows reports for it: set 1, E0 keys as E0xx.
// The keyboard picture's table says which keys the board has.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "app/viewer_colours.h"
#include "host/common/key_positions.h"
#include "host/web/dom_keys.h"
#include "tools/keyzone_picture/layout.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Code name -> Windows scan code, read from the header's lines
// "#define DOM_PK_ESCAPE 0x0001 /* "Escape" */".
std::map<std::string, unsigned> DomScanCodes()
{
    std::ifstream in(DOM_PK_CODES_H);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    const std::regex row(R"re(#define\s+DOM_PK_\w+\s+0x([0-9A-Fa-f]{4})\s+/\*\s*"(\w+)")re");
    std::map<std::string, unsigned> codes;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), row); it != std::sregex_iterator(); ++it)
        codes[(*it)[2]] = unsigned(std::stoul((*it)[1], nullptr, 16));
    // The witness numbers the digit row from Digit0, one key off: on every PC keyboard 1
    // sends 02h and 0 sends 0Bh, as the window's test reads off the X server's keymap.
    for (unsigned digit = 0; digit <= 9 && codes.count("Digit" + std::to_string(digit)); ++digit)
        codes["Digit" + std::to_string(digit)] = digit == 0 ? 0x0B : digit + 1;
    return codes;
}

// Windows reports these three as no PC keyboard sends them: Num Lock behind E0, Pause as
// the bare 45h that is Num Lock's, and Print Screen as SysRq's 54h.
const std::map<std::string, Bytes> WindowsQuirks = {
    {"NumLock", {0x45}},
    {"Pause", {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}},
    {"PrintScreen", {0xE0, 0x2A, 0xE0, 0x37}},
};

// The witness comes with the emscripten package.
bool WitnessInstalled() { return !std::string(DOM_PK_CODES_H).empty(); }

TEST(DomKeyCodes, EachCodeSendsTheScanCodeEmscriptensTableGivesIt)
{
    if (!WitnessInstalled()) GTEST_SKIP() << "emscripten/dom_pk_codes.h is not installed";
    const std::map<std::string, unsigned> witness = DomScanCodes();
    ASSERT_GT(witness.size(), 100u) << "no rows read from " << DOM_PK_CODES_H;
    std::set<std::string> checked;
    for (const KeyPosition& key : KeyPositions()) {
        if (!key.code) continue;
        const std::string code = key.code;
        const Bytes make = KeyPositionBytes(key, KeyAction::Press, {});
        if (WindowsQuirks.count(code)) {
            EXPECT_EQ(make, WindowsQuirks.at(code)) << code;
            continue;
        }
        if (code == "IntlHash") {
            // Not in the witness: the ISO board's name for the key left of Enter.
            EXPECT_EQ(make, Bytes{0x2B});
            continue;
        }
        const auto it = witness.find(code);
        ASSERT_NE(it, witness.end()) << code << " is no DOM code the witness knows";
        const Bytes expected = it->second > 0xFF ? Bytes{0xE0, uint8_t(it->second & 0xFF)} : Bytes{uint8_t(it->second)};
        EXPECT_EQ(make, expected) << code;
        checked.insert(code);
    }
    EXPECT_GT(checked.size(), 95u);
}

// Every key the picture paints is reached by exactly one code (the "* µ" key by two, its
// ANSI and ISO names; the Windows keys by two, today's and older browsers' names), and no
// code gives a key the picture lacks; a code the witness knows and we do not send must be
// a key the board does not have.
TEST(DomKeyCodes, ReachEveryKeyOfThePictureAndNoOther)
{
    if (!WitnessInstalled()) GTEST_SKIP() << "emscripten/dom_pk_codes.h is not installed";
    std::map<int, std::vector<std::string>> reached;
    for (const KeyPosition& key : KeyPositions()) {
        if (!key.code) continue;
        const Bytes make = KeyPositionBytes(key, KeyAction::Press, {});
        int index = -1;
        if (make == WindowsQuirks.at("Pause")) index = PauseColourIndex;
        else if (make == WindowsQuirks.at("PrintScreen")) index = 0xB7;
        else if (make.size() == 1) index = make[0];
        else if (make.size() == 2 && make[0] == 0xE0) index = make[1] | 0x80;
        ASSERT_GE(index, 0) << key.code;
        reached[index].push_back(key.code);
    }
    std::set<int> painted;
    for (const KeyCap& cap : KeyzoneLayout()) painted.insert(cap.index);
    for (int index : painted) {
        const auto it = reached.find(index);
        ASSERT_NE(it, reached.end()) << "no code gives the picture's key " << index;
        const std::size_t names = index == 0x2B || index == 0xDB || index == 0xDC ? 2u : 1u;
        EXPECT_EQ(it->second.size(), names) << "key " << index << ", first " << it->second[0];
    }
    for (const auto& [index, codes] : reached)
        EXPECT_TRUE(painted.count(index)) << codes[0] << " gives " << index << ", which the keyboard does not have";
    // Palette index 100 is Pause's, not the key whose scan code is 64h.
    painted.erase(PauseColourIndex);
    for (const auto& [code, scan] : DomScanCodes()) {
        if (KeyPositionOfCode(code)) continue;
        const int index = scan > 0xFF ? int(scan & 0x7F) | 0x80 : int(scan);
        EXPECT_FALSE(painted.count(index)) << code << " is a key of the board that sends nothing";
    }
}

// The bytes of a sequence of events, one line per event that sent any.
struct Step {
    enum Kind { Down, Repeat, Up, Blur } kind;
    const char* code;
};
struct SequenceCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<Bytes> sent;
};
const SequenceCase SequenceCases[] = {
    {"PlainPressRepeatRelease", {{Step::Down, "KeyQ"}, {Step::Repeat, "KeyQ"}, {Step::Up, "KeyQ"}},
     {{0x10}, {0x10}, {0x90}}},
    {"RightAltIsAltGr", {{Step::Down, "AltRight"}, {Step::Up, "AltRight"}}, {{0xE0, 0x38}, {0xE0, 0xB8}}},
    {"PrintScreenUnderShift",
     {{Step::Down, "ShiftLeft"}, {Step::Down, "PrintScreen"}, {Step::Up, "PrintScreen"}, {Step::Up, "ShiftLeft"}},
     {{0x2A}, {0xE0, 0x37}, {0xE0, 0xB7}, {0xAA}}},
    {"PrintScreenUnderRightCtrl",
     {{Step::Down, "ControlRight"}, {Step::Down, "PrintScreen"}, {Step::Up, "PrintScreen"}},
     {{0xE0, 0x1D}, {0xE0, 0x37}, {0xE0, 0xB7}}},
    {"PrintScreenBreakFollowsTheModifiersAtRelease",
     {{Step::Down, "ShiftRight"}, {Step::Down, "PrintScreen"}, {Step::Up, "ShiftRight"}, {Step::Up, "PrintScreen"}},
     {{0x36}, {0xE0, 0x37}, {0xB6}, {0xE0, 0xB7, 0xE0, 0xAA}}},
    {"SysRqUnderAltGr", {{Step::Down, "AltRight"}, {Step::Down, "PrintScreen"}, {Step::Up, "PrintScreen"}},
     {{0xE0, 0x38}, {0x54}, {0xD4}}},
    {"PauseOnceOnly", {{Step::Down, "Pause"}, {Step::Repeat, "Pause"}, {Step::Up, "Pause"}},
     {{0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}}},
    {"BreakUnderCtrl", {{Step::Down, "ControlLeft"}, {Step::Down, "Pause"}, {Step::Up, "Pause"}},
     {{0x1D}, {0xE0, 0x46, 0xE0, 0xC6}}},
    {"KeysAPcLacksSendNothing", {{Step::Down, "F13"}, {Step::Down, "IntlRo"}, {Step::Down, ""}, {Step::Up, "Lang1"}},
     {}},
    {"FocusLostLetsGoTheLastPressedFirst",
     {{Step::Down, "KeyA"}, {Step::Down, "ShiftLeft"}, {Step::Down, "ArrowRight"}, {Step::Blur, ""}},
     {{0x1E}, {0x2A}, {0xE0, 0x4D}, {0xE0, 0xCD}, {0xAA}, {0x9E}}},
    {"FocusLostWithPrintScreenUnderShift",
     {{Step::Down, "ShiftLeft"}, {Step::Down, "PrintScreen"}, {Step::Blur, ""}},
     {{0x2A}, {0xE0, 0x37}, {0xE0, 0xB7}, {0xAA}}},
    {"FocusLostForgetsWhatItLetGo",
     {{Step::Down, "KeyA"}, {Step::Up, "KeyA"}, {Step::Down, "KeyZ"}, {Step::Blur, ""}, {Step::Blur, ""}},
     {{0x1E}, {0x9E}, {0x2C}, {0xAC}}},
    {"HeldBeforeTheFocusCameShowsAsRepeats", {{Step::Repeat, "KeyW"}, {Step::Blur, ""}}, {{0x11}, {0x91}}},
    {"ReleaseOfAKeyPressedElsewhere", {{Step::Up, "Enter"}}, {{0x9C}}},
};
class SequenceTest : public testing::TestWithParam<SequenceCase> {};

TEST_P(SequenceTest, SendsTheseBytes)
{
    const SequenceCase& c = GetParam();
    DomKeyboard keyboard;
    std::vector<Bytes> sent;
    for (const Step& step : c.steps) {
        std::vector<Bytes> events;
        // The host looks the code up first; a key a PC keyboard lacks never reaches the keyboard.
        const KeyPosition* key = KeyPositionOfCode(step.code);
        if (step.kind == Step::Blur) {
            for (DomKeyboard::Release& release : keyboard.ReleaseAll()) events.push_back(std::move(release.bytes));
        } else if (!key) {
            continue;
        } else if (step.kind == Step::Up) {
            events.push_back(keyboard.Up(*key));
        } else {
            events.push_back(keyboard.Down(*key, step.kind == Step::Repeat));
        }
        for (Bytes& e : events)
            if (!e.empty()) sent.push_back(std::move(e));
    }
    EXPECT_EQ(sent, c.sent);
}

INSTANTIATE_TEST_SUITE_P(DomKeyboard, SequenceTest, testing::ValuesIn(SequenceCases),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

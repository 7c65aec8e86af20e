// Key positions to scan-code set 1: every key of a 105-key board reached once with its
// make and break, and the keys whose bytes hang on the modifiers or on the repeat.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/viewer_colours.h"
#include "host/window/scancode_table.h"
#include "tools/keyzone_picture/layout.h"

namespace {

using Bytes = std::vector<uint8_t>;

// What the window sends for an SDL key: nothing for a key the PC keyboard lacks.
Bytes SdlKeyBytes(SDL_Scancode key, KeyAction action, uint16_t mods)
{
    const KeyPosition* position = ScancodePosition(key);
    return position ? KeyBytes(*position, action, mods) : Bytes{};
}

// The keyboard picture's own table of the same 105 keys, made for drawing them, is the
// witness: every key it paints must be reached by exactly one SDL key (the "* µ" key by
// two, SDL's ANSI and ISO names for it), and no SDL key may give a key the picture lacks.
// Pause and Print Screen send sequences of their own, tested below. Which physical key
// sends which code is checked end to end under Xvfb, against the X server's keymap.
TEST(ScancodeTable, ReachesEveryKeyOfThePictureAndNoOther)
{
    std::map<int, std::vector<SDL_Scancode>> reached;
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
        const auto key = SDL_Scancode(code);
        if (key == SDL_SCANCODE_PAUSE || key == SDL_SCANCODE_PRINTSCREEN || key == SDL_SCANCODE_SYSREQ) continue;
        const Bytes make = SdlKeyBytes(key, KeyAction::Press, KMOD_NONE);
        if (make.empty()) continue;
        ASSERT_TRUE(make.size() == 1 || (make.size() == 2 && make[0] == 0xE0)) << SDL_GetScancodeName(key);
        const uint8_t code1 = make.back();
        ASSERT_LT(code1, 0x80) << SDL_GetScancodeName(key) << " sends a break code as its make";
        // Typematic repeats are the make again; the break sets bit 7 of the last byte.
        EXPECT_EQ(SdlKeyBytes(key, KeyAction::Repeat, KMOD_NONE), make) << SDL_GetScancodeName(key);
        Bytes brk = make;
        brk.back() |= 0x80;
        EXPECT_EQ(SdlKeyBytes(key, KeyAction::Release, KMOD_NONE), brk) << SDL_GetScancodeName(key);
        // Modifiers change nothing for these keys, and E0 keys get no fake shifts with them.
        EXPECT_EQ(SdlKeyBytes(key, KeyAction::Press, KMOD_LSHIFT | KMOD_NUM), make) << SDL_GetScancodeName(key);
        reached[make.size() == 2 ? code1 | 0x80 : code1].push_back(key);
    }
    std::set<int> painted;
    for (const KeyCap& cap : KeyzoneLayout()) painted.insert(cap.index);
    painted.erase(PauseColourIndex);
    painted.erase(0xB7);  // Print Screen: E0 37
    for (int index : painted) {
        const auto it = reached.find(index);
        ASSERT_NE(it, reached.end()) << "no SDL key gives the picture's key " << index;
        EXPECT_EQ(it->second.size(), index == 0x2B ? 2u : 1u) << "key " << index;
    }
    for (const auto& [index, keys] : reached)
        EXPECT_TRUE(painted.count(index)) << SDL_GetScancodeName(keys[0]) << " gives " << index
                                          << ", which the keyboard does not have";
}

struct SpecialCase {
    const char* name;
    SDL_Scancode key;
    KeyAction action;
    uint16_t mods;
    Bytes bytes;
};
const SpecialCase SpecialCases[] = {
    {"PrintScreenAlone", SDL_SCANCODE_PRINTSCREEN, KeyAction::Press, KMOD_NONE, {0xE0, 0x2A, 0xE0, 0x37}},
    {"PrintScreenAloneRepeat", SDL_SCANCODE_PRINTSCREEN, KeyAction::Repeat, KMOD_NUM, {0xE0, 0x2A, 0xE0, 0x37}},
    {"PrintScreenAloneRelease", SDL_SCANCODE_PRINTSCREEN, KeyAction::Release, KMOD_NONE, {0xE0, 0xB7, 0xE0, 0xAA}},
    {"PrintScreenShift", SDL_SCANCODE_PRINTSCREEN, KeyAction::Press, KMOD_RSHIFT, {0xE0, 0x37}},
    {"PrintScreenShiftRelease", SDL_SCANCODE_PRINTSCREEN, KeyAction::Release, KMOD_LSHIFT, {0xE0, 0xB7}},
    {"PrintScreenCtrl", SDL_SCANCODE_PRINTSCREEN, KeyAction::Press, KMOD_LCTRL, {0xE0, 0x37}},
    {"PrintScreenCtrlRelease", SDL_SCANCODE_PRINTSCREEN, KeyAction::Release, KMOD_RCTRL, {0xE0, 0xB7}},
    {"SysRq", SDL_SCANCODE_PRINTSCREEN, KeyAction::Press, KMOD_LALT, {0x54}},
    {"SysRqRelease", SDL_SCANCODE_PRINTSCREEN, KeyAction::Release, KMOD_LALT, {0xD4}},
    {"SysRqBeatsShift", SDL_SCANCODE_PRINTSCREEN, KeyAction::Press, KMOD_RALT | KMOD_LSHIFT, {0x54}},
    {"SysRqKeyOfItsOwn", SDL_SCANCODE_SYSREQ, KeyAction::Press, KMOD_NONE, {0x54}},
    {"Pause", SDL_SCANCODE_PAUSE, KeyAction::Press, KMOD_NONE, {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}},
    {"PauseRepeat", SDL_SCANCODE_PAUSE, KeyAction::Repeat, KMOD_NONE, {}},
    {"PauseRelease", SDL_SCANCODE_PAUSE, KeyAction::Release, KMOD_NONE, {}},
    {"PauseWithShift", SDL_SCANCODE_PAUSE, KeyAction::Press, KMOD_LSHIFT, {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}},
    {"Break", SDL_SCANCODE_PAUSE, KeyAction::Press, KMOD_LCTRL, {0xE0, 0x46, 0xE0, 0xC6}},
    {"BreakRightCtrl", SDL_SCANCODE_PAUSE, KeyAction::Press, KMOD_RCTRL, {0xE0, 0x46, 0xE0, 0xC6}},
    {"BreakRepeat", SDL_SCANCODE_PAUSE, KeyAction::Repeat, KMOD_LCTRL, {}},
    {"BreakRelease", SDL_SCANCODE_PAUSE, KeyAction::Release, KMOD_LCTRL, {}},
    {"UnknownKey", SDL_SCANCODE_F13, KeyAction::Press, KMOD_NONE, {}},
    {"MediaKey", SDL_SCANCODE_AUDIOPLAY, KeyAction::Release, KMOD_NONE, {}},
};
class SpecialKeyTest : public testing::TestWithParam<SpecialCase> {};

TEST_P(SpecialKeyTest, SendsItsOwnBytes)
{
    const SpecialCase& c = GetParam();
    EXPECT_EQ(SdlKeyBytes(c.key, c.action, c.mods), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(ScancodeTable, SpecialKeyTest, testing::ValuesIn(SpecialCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BiosLockFlags, CapsNumAndScrollGoToBitsSixFiveAndFour)
{
    EXPECT_EQ(BiosLockFlags(KMOD_NONE), 0x00);
    EXPECT_EQ(BiosLockFlags(KMOD_CAPS), 0x40);
    EXPECT_EQ(BiosLockFlags(KMOD_NUM), 0x20);
    EXPECT_EQ(BiosLockFlags(KMOD_SCROLL), 0x10);
    // Held modifiers are not lock states: the program starts with no key held.
    EXPECT_EQ(BiosLockFlags(KMOD_CAPS | KMOD_NUM | KMOD_SCROLL | KMOD_LSHIFT | KMOD_RCTRL | KMOD_LALT), 0x70);
}

}  // namespace

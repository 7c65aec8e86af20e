// Key positions to scan-code set 1: every key of a 105-key board with its make and break,
// and the keys whose bytes hang on the modifiers or on the repeat.
#include <gtest/gtest.h>

#include "host/scancode_table.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct PlainKey {
    const char* name;
    SDL_Scancode key;
    Bytes make, brk;
};
// Typed from the set-1 code chart, not from the table under test.
const PlainKey PlainKeys[] = {
    {"Escape", SDL_SCANCODE_ESCAPE, {0x01}, {0x81}},
    {"LeftOfOne", SDL_SCANCODE_GRAVE, {0x29}, {0xA9}},
    {"One", SDL_SCANCODE_1, {0x02}, {0x82}},
    {"Zero", SDL_SCANCODE_0, {0x0B}, {0x8B}},
    {"Minus", SDL_SCANCODE_MINUS, {0x0C}, {0x8C}},
    {"Equals", SDL_SCANCODE_EQUALS, {0x0D}, {0x8D}},
    {"Backspace", SDL_SCANCODE_BACKSPACE, {0x0E}, {0x8E}},
    {"Tab", SDL_SCANCODE_TAB, {0x0F}, {0x8F}},
    {"Q", SDL_SCANCODE_Q, {0x10}, {0x90}},
    {"P", SDL_SCANCODE_P, {0x19}, {0x99}},
    {"LeftBracket", SDL_SCANCODE_LEFTBRACKET, {0x1A}, {0x9A}},
    {"RightBracket", SDL_SCANCODE_RIGHTBRACKET, {0x1B}, {0x9B}},
    {"Return", SDL_SCANCODE_RETURN, {0x1C}, {0x9C}},
    {"LeftCtrl", SDL_SCANCODE_LCTRL, {0x1D}, {0x9D}},
    {"A", SDL_SCANCODE_A, {0x1E}, {0x9E}},
    {"L", SDL_SCANCODE_L, {0x26}, {0xA6}},
    {"Semicolon", SDL_SCANCODE_SEMICOLON, {0x27}, {0xA7}},
    {"Apostrophe", SDL_SCANCODE_APOSTROPHE, {0x28}, {0xA8}},
    {"LeftShift", SDL_SCANCODE_LSHIFT, {0x2A}, {0xAA}},
    {"StarMuAnsi", SDL_SCANCODE_BACKSLASH, {0x2B}, {0xAB}},
    {"StarMuIso", SDL_SCANCODE_NONUSHASH, {0x2B}, {0xAB}},
    {"Z", SDL_SCANCODE_Z, {0x2C}, {0xAC}},
    {"M", SDL_SCANCODE_M, {0x32}, {0xB2}},
    {"Comma", SDL_SCANCODE_COMMA, {0x33}, {0xB3}},
    {"Period", SDL_SCANCODE_PERIOD, {0x34}, {0xB4}},
    {"Slash", SDL_SCANCODE_SLASH, {0x35}, {0xB5}},
    {"RightShift", SDL_SCANCODE_RSHIFT, {0x36}, {0xB6}},
    {"KeypadStar", SDL_SCANCODE_KP_MULTIPLY, {0x37}, {0xB7}},
    {"LeftAlt", SDL_SCANCODE_LALT, {0x38}, {0xB8}},
    {"Space", SDL_SCANCODE_SPACE, {0x39}, {0xB9}},
    {"CapsLock", SDL_SCANCODE_CAPSLOCK, {0x3A}, {0xBA}},
    {"F1", SDL_SCANCODE_F1, {0x3B}, {0xBB}},
    {"F10", SDL_SCANCODE_F10, {0x44}, {0xC4}},
    {"NumLock", SDL_SCANCODE_NUMLOCKCLEAR, {0x45}, {0xC5}},
    {"ScrollLock", SDL_SCANCODE_SCROLLLOCK, {0x46}, {0xC6}},
    {"Keypad7", SDL_SCANCODE_KP_7, {0x47}, {0xC7}},
    {"KeypadMinus", SDL_SCANCODE_KP_MINUS, {0x4A}, {0xCA}},
    {"Keypad5", SDL_SCANCODE_KP_5, {0x4C}, {0xCC}},
    {"KeypadPlus", SDL_SCANCODE_KP_PLUS, {0x4E}, {0xCE}},
    {"Keypad3", SDL_SCANCODE_KP_3, {0x51}, {0xD1}},
    {"Keypad0", SDL_SCANCODE_KP_0, {0x52}, {0xD2}},
    {"KeypadPeriod", SDL_SCANCODE_KP_PERIOD, {0x53}, {0xD3}},
    {"LessGreater", SDL_SCANCODE_NONUSBACKSLASH, {0x56}, {0xD6}},
    {"F11", SDL_SCANCODE_F11, {0x57}, {0xD7}},
    {"F12", SDL_SCANCODE_F12, {0x58}, {0xD8}},
    {"KeypadEnter", SDL_SCANCODE_KP_ENTER, {0xE0, 0x1C}, {0xE0, 0x9C}},
    {"RightCtrl", SDL_SCANCODE_RCTRL, {0xE0, 0x1D}, {0xE0, 0x9D}},
    {"KeypadSlash", SDL_SCANCODE_KP_DIVIDE, {0xE0, 0x35}, {0xE0, 0xB5}},
    {"AltGr", SDL_SCANCODE_RALT, {0xE0, 0x38}, {0xE0, 0xB8}},
    {"Home", SDL_SCANCODE_HOME, {0xE0, 0x47}, {0xE0, 0xC7}},
    {"Up", SDL_SCANCODE_UP, {0xE0, 0x48}, {0xE0, 0xC8}},
    {"PageUp", SDL_SCANCODE_PAGEUP, {0xE0, 0x49}, {0xE0, 0xC9}},
    {"Left", SDL_SCANCODE_LEFT, {0xE0, 0x4B}, {0xE0, 0xCB}},
    {"Right", SDL_SCANCODE_RIGHT, {0xE0, 0x4D}, {0xE0, 0xCD}},
    {"End", SDL_SCANCODE_END, {0xE0, 0x4F}, {0xE0, 0xCF}},
    {"Down", SDL_SCANCODE_DOWN, {0xE0, 0x50}, {0xE0, 0xD0}},
    {"PageDown", SDL_SCANCODE_PAGEDOWN, {0xE0, 0x51}, {0xE0, 0xD1}},
    {"Insert", SDL_SCANCODE_INSERT, {0xE0, 0x52}, {0xE0, 0xD2}},
    {"Delete", SDL_SCANCODE_DELETE, {0xE0, 0x53}, {0xE0, 0xD3}},
    {"LeftWindows", SDL_SCANCODE_LGUI, {0xE0, 0x5B}, {0xE0, 0xDB}},
    {"RightWindows", SDL_SCANCODE_RGUI, {0xE0, 0x5C}, {0xE0, 0xDC}},
    {"Menu", SDL_SCANCODE_APPLICATION, {0xE0, 0x5D}, {0xE0, 0xDD}},
};
class PlainKeyTest : public testing::TestWithParam<PlainKey> {};

TEST_P(PlainKeyTest, MakeRepeatAndBreak)
{
    const PlainKey& c = GetParam();
    EXPECT_EQ(KeyBytes(c.key, KeyAction::Press, KMOD_NONE), c.make);
    EXPECT_EQ(KeyBytes(c.key, KeyAction::Repeat, KMOD_NONE), c.make);  // typematic: the make again
    EXPECT_EQ(KeyBytes(c.key, KeyAction::Release, KMOD_NONE), c.brk);
    // Modifiers change nothing for these keys (and E0 keys get no fake shifts with them).
    EXPECT_EQ(KeyBytes(c.key, KeyAction::Press, KMOD_LSHIFT | KMOD_NUM), c.make);
}

INSTANTIATE_TEST_SUITE_P(ScancodeTable, PlainKeyTest, testing::ValuesIn(PlainKeys),
    [](const auto& info) { return std::string(info.param.name); });

// Every letter, digit and function key in one sweep: their codes run in known rows.
TEST(ScancodeTable, LetterDigitAndFunctionRowsRunInOrder)
{
    const SDL_Scancode top[] = {SDL_SCANCODE_Q, SDL_SCANCODE_W, SDL_SCANCODE_E, SDL_SCANCODE_R, SDL_SCANCODE_T,
                                SDL_SCANCODE_Y, SDL_SCANCODE_U, SDL_SCANCODE_I, SDL_SCANCODE_O, SDL_SCANCODE_P};
    const SDL_Scancode home[] = {SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_D, SDL_SCANCODE_F, SDL_SCANCODE_G,
                                 SDL_SCANCODE_H, SDL_SCANCODE_J, SDL_SCANCODE_K, SDL_SCANCODE_L};
    const SDL_Scancode bottom[] = {SDL_SCANCODE_Z, SDL_SCANCODE_X, SDL_SCANCODE_C, SDL_SCANCODE_V,
                                   SDL_SCANCODE_B, SDL_SCANCODE_N, SDL_SCANCODE_M};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(KeyBytes(top[i], KeyAction::Press, 0), Bytes{uint8_t(0x10 + i)});
    for (int i = 0; i < 9; ++i) EXPECT_EQ(KeyBytes(home[i], KeyAction::Press, 0), Bytes{uint8_t(0x1E + i)});
    for (int i = 0; i < 7; ++i) EXPECT_EQ(KeyBytes(bottom[i], KeyAction::Press, 0), Bytes{uint8_t(0x2C + i)});
    for (int i = 0; i < 9; ++i)  // SDL numbers 1..9 then 0; the PC 02h..0Ah then 0Bh
        EXPECT_EQ(KeyBytes(SDL_Scancode(SDL_SCANCODE_1 + i), KeyAction::Press, 0), Bytes{uint8_t(0x02 + i)});
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(KeyBytes(SDL_Scancode(SDL_SCANCODE_F1 + i), KeyAction::Press, 0), Bytes{uint8_t(0x3B + i)});
    const SDL_Scancode keypad[] = {SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_3, SDL_SCANCODE_KP_4,
                                   SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_9};
    const uint8_t keypadCodes[] = {0x4F, 0x50, 0x51, 0x4B, 0x4D, 0x48, 0x49};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(KeyBytes(keypad[i], KeyAction::Press, 0), Bytes{keypadCodes[i]});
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
    EXPECT_EQ(KeyBytes(c.key, c.action, c.mods), c.bytes);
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

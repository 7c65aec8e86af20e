// host/common/key_positions.cpp: key positions to set-1 make codes, from the keyboard's one
// list of keys, and the keys that do not follow the make/break rule.
#include "host/common/key_positions.h"

#include "app/viewer_colours.h"
#include "support/keyboard_keys.h"

namespace {

constexpr uint8_t Extended = 0xE0, BreakBit = 0x80;

// The keys of the keyboard, then the second names of some: the key left of Enter has two
// usages, one on ANSI boards and one on ISO boards, and browsers name it after either;
// some systems report Alt+Print Screen as a key of its own, which browsers call Print
// Screen; older browsers have other names for the Windows keys.
struct SecondName {
    uint16_t usage;    // 0 where the name is a code only
    const char* code;  // nullptr where it is a usage only
    uint8_t scanIndex;
};
constexpr uint8_t PrintScreenIndex = 0x37 | BreakBit;  // E0 37
constexpr uint8_t KeyLeftOfEnter = 0x2B, LeftWindows = 0x5B | BreakBit, RightWindows = 0x5C | BreakBit;
constexpr uint16_t IsoKeyLeftOfEnter = 0x32, SysRqUsage = 0x9A;
constexpr SecondName SecondNames[] = {
    {IsoKeyLeftOfEnter, "IntlHash", KeyLeftOfEnter},
    {SysRqUsage, nullptr, PrintScreenIndex},
    {0, "OSLeft", LeftWindows},
    {0, "OSRight", RightWindows},
};

KeyPosition Position(uint16_t usage, const char* code, uint8_t scanIndex)
{
    KeyRule rule = KeyRule::Plain;
    if (scanIndex == PrintScreenIndex) rule = usage == SysRqUsage ? KeyRule::SysRq : KeyRule::PrintScreen;
    if (scanIndex == PauseColourIndex) rule = KeyRule::Pause;
    if (rule != KeyRule::Plain) return {usage, code, 0, false, rule};
    return {usage, code, uint8_t(scanIndex & ~BreakBit), (scanIndex & BreakBit) != 0, rule};
}

const std::vector<KeyPosition>& Table()
{
    static const std::vector<KeyPosition> table = [] {
        std::vector<KeyPosition> rows;
        for (const KeyboardKey& key : KeyboardKeys()) rows.push_back(Position(key.usage, key.code, key.scanIndex));
        for (const SecondName& name : SecondNames) rows.push_back(Position(name.usage, name.code, name.scanIndex));
        return rows;
    }();
    return table;
}

// Alone, Print Screen comes wrapped in a fake left shift; with Shift or Ctrl bare; with Alt
// it turns into SysRq. Its break is chosen by the modifiers held when it is released.
std::vector<uint8_t> PrintScreenBytes(KeyAction action, KeyModifiers mods)
{
    const bool release = action == KeyAction::Release;
    if (mods.alt) return {uint8_t(release ? 0xD4 : 0x54)};
    if (mods.shift || mods.ctrl) return {Extended, uint8_t(release ? 0xB7 : 0x37)};
    if (release) return {Extended, 0xB7, Extended, 0xAA};
    return {Extended, 0x2A, Extended, 0x37};
}

// Pause has no break code and no typematic repeat; with Ctrl it is Break.
std::vector<uint8_t> PauseBytes(KeyAction action, KeyModifiers mods)
{
    if (action != KeyAction::Press) return {};
    if (mods.ctrl) return {Extended, 0x46, Extended, 0xC6};
    return {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5};
}

}  // namespace

std::span<const KeyPosition> KeyPositions() { return Table(); }

const KeyPosition* KeyPositionOfUsage(uint16_t usage)
{
    if (usage == 0) return nullptr;
    for (const KeyPosition& key : Table())
        if (key.usage == usage) return &key;
    return nullptr;
}

const KeyPosition* KeyPositionOfCode(std::string_view code)
{
    for (const KeyPosition& key : Table())
        if (key.code && code == key.code) return &key;
    return nullptr;
}

uint8_t ScanIndexOf(const KeyPosition& key)
{
    switch (key.rule) {
    case KeyRule::PrintScreen:
    case KeyRule::SysRq: return PrintScreenIndex;
    case KeyRule::Pause: return PauseColourIndex;
    case KeyRule::Plain: break;
    }
    return key.extended ? uint8_t(key.make | BreakBit) : key.make;
}

std::vector<uint8_t> KeyPositionBytes(const KeyPosition& key, KeyAction action, KeyModifiers mods)
{
    switch (key.rule) {
    case KeyRule::PrintScreen: return PrintScreenBytes(action, mods);
    case KeyRule::SysRq: mods.alt = true; return PrintScreenBytes(action, mods);
    case KeyRule::Pause: return PauseBytes(action, mods);
    case KeyRule::Plain: break;
    }
    const uint8_t code = action == KeyAction::Release ? uint8_t(key.make | BreakBit) : key.make;
    if (key.extended) return {Extended, code};
    return {code};
}

// host/common/key_positions.cpp: the one table from key positions to set-1 make codes, and the
// keys that do not follow the make/break rule.
#include "host/common/key_positions.h"

namespace {

constexpr uint8_t Extended = 0xE0, BreakBit = 0x80;

constexpr KeyPosition Key(uint16_t usage, const char* code, uint8_t make)
{
    return {usage, code, make, false, KeyRule::Plain};
}
constexpr KeyPosition E0Key(uint16_t usage, const char* code, uint8_t make)
{
    return {usage, code, make, true, KeyRule::Plain};
}
constexpr KeyPosition Special(uint16_t usage, const char* code, KeyRule rule) { return {usage, code, 0, false, rule}; }

// Laid out as the keyboard is: main block row by row, then the keys left of the keypad,
// then the keypad. "<>" is the 102nd key of ISO keyboards. The key left of Enter has two
// usages, one on ANSI boards and one on ISO boards, and browsers name it after either;
// both are 2Bh. The key left of 1 is the one USB and browsers call grave or backquote.
constexpr KeyPosition Table[] = {
    Key(0x29, "Escape", 0x01),
    Key(0x3A, "F1", 0x3B), Key(0x3B, "F2", 0x3C), Key(0x3C, "F3", 0x3D), Key(0x3D, "F4", 0x3E),
    Key(0x3E, "F5", 0x3F), Key(0x3F, "F6", 0x40), Key(0x40, "F7", 0x41), Key(0x41, "F8", 0x42),
    Key(0x42, "F9", 0x43), Key(0x43, "F10", 0x44), Key(0x44, "F11", 0x57), Key(0x45, "F12", 0x58),

    Key(0x35, "Backquote", 0x29),
    Key(0x1E, "Digit1", 0x02), Key(0x1F, "Digit2", 0x03), Key(0x20, "Digit3", 0x04), Key(0x21, "Digit4", 0x05),
    Key(0x22, "Digit5", 0x06), Key(0x23, "Digit6", 0x07), Key(0x24, "Digit7", 0x08), Key(0x25, "Digit8", 0x09),
    Key(0x26, "Digit9", 0x0A), Key(0x27, "Digit0", 0x0B), Key(0x2D, "Minus", 0x0C), Key(0x2E, "Equal", 0x0D),
    Key(0x2A, "Backspace", 0x0E),

    Key(0x2B, "Tab", 0x0F),
    Key(0x14, "KeyQ", 0x10), Key(0x1A, "KeyW", 0x11), Key(0x08, "KeyE", 0x12), Key(0x15, "KeyR", 0x13),
    Key(0x17, "KeyT", 0x14), Key(0x1C, "KeyY", 0x15), Key(0x18, "KeyU", 0x16), Key(0x0C, "KeyI", 0x17),
    Key(0x12, "KeyO", 0x18), Key(0x13, "KeyP", 0x19), Key(0x2F, "BracketLeft", 0x1A),
    Key(0x30, "BracketRight", 0x1B), Key(0x28, "Enter", 0x1C),

    Key(0x39, "CapsLock", 0x3A),
    Key(0x04, "KeyA", 0x1E), Key(0x16, "KeyS", 0x1F), Key(0x07, "KeyD", 0x20), Key(0x09, "KeyF", 0x21),
    Key(0x0A, "KeyG", 0x22), Key(0x0B, "KeyH", 0x23), Key(0x0D, "KeyJ", 0x24), Key(0x0E, "KeyK", 0x25),
    Key(0x0F, "KeyL", 0x26), Key(0x33, "Semicolon", 0x27), Key(0x34, "Quote", 0x28),
    Key(0x31, "Backslash", 0x2B), Key(0x32, "IntlHash", 0x2B),

    Key(0xE1, "ShiftLeft", 0x2A), Key(0x64, "IntlBackslash", 0x56),
    Key(0x1D, "KeyZ", 0x2C), Key(0x1B, "KeyX", 0x2D), Key(0x06, "KeyC", 0x2E), Key(0x19, "KeyV", 0x2F),
    Key(0x05, "KeyB", 0x30), Key(0x11, "KeyN", 0x31), Key(0x10, "KeyM", 0x32), Key(0x36, "Comma", 0x33),
    Key(0x37, "Period", 0x34), Key(0x38, "Slash", 0x35), Key(0xE5, "ShiftRight", 0x36),

    Key(0xE0, "ControlLeft", 0x1D), E0Key(0xE3, "MetaLeft", 0x5B), Key(0xE2, "AltLeft", 0x38),
    Key(0x2C, "Space", 0x39), E0Key(0xE6, "AltRight", 0x38), E0Key(0xE7, "MetaRight", 0x5C),
    E0Key(0x65, "ContextMenu", 0x5D), E0Key(0xE4, "ControlRight", 0x1D),

    Special(0x46, "PrintScreen", KeyRule::PrintScreen), Key(0x47, "ScrollLock", 0x46),
    Special(0x48, "Pause", KeyRule::Pause),
    E0Key(0x49, "Insert", 0x52), E0Key(0x4A, "Home", 0x47), E0Key(0x4B, "PageUp", 0x49),
    E0Key(0x4C, "Delete", 0x53), E0Key(0x4D, "End", 0x4F), E0Key(0x4E, "PageDown", 0x51),
    E0Key(0x52, "ArrowUp", 0x48), E0Key(0x50, "ArrowLeft", 0x4B), E0Key(0x51, "ArrowDown", 0x50),
    E0Key(0x4F, "ArrowRight", 0x4D),

    Key(0x53, "NumLock", 0x45), E0Key(0x54, "NumpadDivide", 0x35), Key(0x55, "NumpadMultiply", 0x37),
    Key(0x56, "NumpadSubtract", 0x4A),
    Key(0x5F, "Numpad7", 0x47), Key(0x60, "Numpad8", 0x48), Key(0x61, "Numpad9", 0x49), Key(0x57, "NumpadAdd", 0x4E),
    Key(0x5C, "Numpad4", 0x4B), Key(0x5D, "Numpad5", 0x4C), Key(0x5E, "Numpad6", 0x4D),
    Key(0x59, "Numpad1", 0x4F), Key(0x5A, "Numpad2", 0x50), Key(0x5B, "Numpad3", 0x51),
    E0Key(0x58, "NumpadEnter", 0x1C),
    Key(0x62, "Numpad0", 0x52), Key(0x63, "NumpadDecimal", 0x53),

    // Some systems report Alt+Print Screen as a key of its own; browsers call it Print Screen.
    Special(0x9A, nullptr, KeyRule::SysRq),
    // Older browsers' names for the Windows keys.
    E0Key(0, "OSLeft", 0x5B), E0Key(0, "OSRight", 0x5C),
};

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

std::span<const KeyPosition> KeyPositions() { return Table; }

const KeyPosition* KeyPositionOfUsage(uint16_t usage)
{
    if (usage == 0) return nullptr;
    for (const KeyPosition& key : Table)
        if (key.usage == usage) return &key;
    return nullptr;
}

const KeyPosition* KeyPositionOfCode(std::string_view code)
{
    for (const KeyPosition& key : Table)
        if (key.code && code == key.code) return &key;
    return nullptr;
}

uint8_t ScanIndexOf(const KeyPosition& key)
{
    constexpr uint8_t PauseIndex = 100, PrintScreenIndex = 0x37 | BreakBit;
    switch (key.rule) {
    case KeyRule::PrintScreen:
    case KeyRule::SysRq: return PrintScreenIndex;
    case KeyRule::Pause: return PauseIndex;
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

// support/keyboard_keys.cpp: the keyboard's keys, row by row. A character key is named by
// what it gives plain and then with Shift, as its keycap shows them. Its position is the one
// a French keycap has on a PC keyboard: USB and browsers name positions after the US layout
// (the French A is the US Q), and the key left of 1 is the one they call grave or backquote.
// "<>" is the 102nd key of ISO keyboards.
#include "support/keyboard_keys.h"

#include <iterator>

#include "app/viewer_colours.h"

namespace {

constexpr KeyboardKey Keys[] = {
    {1, "Échap", 0x29, "Escape"}, {59, "F1", 0x3A, "F1"}, {60, "F2", 0x3B, "F2"},
    {61, "F3", 0x3C, "F3"}, {62, "F4", 0x3D, "F4"}, {63, "F5", 0x3E, "F5"}, {64, "F6", 0x3F, "F6"},
    {65, "F7", 0x40, "F7"}, {66, "F8", 0x41, "F8"}, {67, "F9", 0x42, "F9"},
    {68, "F10", 0x43, "F10"}, {87, "F11", 0x44, "F11"}, {88, "F12", 0x45, "F12"},
    {183, "Impr écran", 0x46, "PrintScreen"}, {70, "Arrêt défil", 0x47, "ScrollLock"},
    {PauseColourIndex, "Pause", 0x48, "Pause"},

    {41, "²", 0x35, "Backquote"}, {2, "& 1", 0x1E, "Digit1"}, {3, "é 2", 0x1F, "Digit2"},
    {4, "\" 3", 0x20, "Digit3"}, {5, "' 4", 0x21, "Digit4"}, {6, "( 5", 0x22, "Digit5"},
    {7, "- 6", 0x23, "Digit6"}, {8, "è 7", 0x24, "Digit7"}, {9, "_ 8", 0x25, "Digit8"},
    {10, "ç 9", 0x26, "Digit9"}, {11, "à 0", 0x27, "Digit0"}, {12, ") °", 0x2D, "Minus"},
    {13, "= +", 0x2E, "Equal"}, {14, "Retour arrière", 0x2A, "Backspace"},

    {15, "Tab", 0x2B, "Tab"}, {16, "A", 0x14, "KeyQ"}, {17, "Z", 0x1A, "KeyW"},
    {18, "E", 0x08, "KeyE"}, {19, "R", 0x15, "KeyR"}, {20, "T", 0x17, "KeyT"},
    {21, "Y", 0x1C, "KeyY"}, {22, "U", 0x18, "KeyU"}, {23, "I", 0x0C, "KeyI"},
    {24, "O", 0x12, "KeyO"}, {25, "P", 0x13, "KeyP"}, {26, "^ ¨", 0x2F, "BracketLeft"},
    {27, "$ £", 0x30, "BracketRight"}, {28, "Entrée", 0x28, "Enter"},

    {58, "Verr maj", 0x39, "CapsLock"}, {30, "Q", 0x04, "KeyA"}, {31, "S", 0x16, "KeyS"},
    {32, "D", 0x07, "KeyD"}, {33, "F", 0x09, "KeyF"}, {34, "G", 0x0A, "KeyG"},
    {35, "H", 0x0B, "KeyH"}, {36, "J", 0x0D, "KeyJ"}, {37, "K", 0x0E, "KeyK"},
    {38, "L", 0x0F, "KeyL"}, {39, "M", 0x33, "Semicolon"}, {40, "ù %", 0x34, "Quote"},
    {43, "* µ", 0x31, "Backslash"},

    {42, "Maj gauche", 0xE1, "ShiftLeft"}, {86, "< >", 0x64, "IntlBackslash"},
    {44, "W", 0x1D, "KeyZ"}, {45, "X", 0x1B, "KeyX"}, {46, "C", 0x06, "KeyC"},
    {47, "V", 0x19, "KeyV"}, {48, "B", 0x05, "KeyB"}, {49, "N", 0x11, "KeyN"},
    {50, ", ?", 0x10, "KeyM"}, {51, "; .", 0x36, "Comma"}, {52, ": /", 0x37, "Period"},
    {53, "! §", 0x38, "Slash"}, {54, "Maj droite", 0xE5, "ShiftRight"},

    {29, "Ctrl gauche", 0xE0, "ControlLeft"}, {219, "Windows gauche", 0xE3, "MetaLeft"},
    {56, "Alt", 0xE2, "AltLeft"}, {57, "Espace", 0x2C, "Space"}, {184, "Alt Gr", 0xE6, "AltRight"},
    {220, "Windows droite", 0xE7, "MetaRight"}, {221, "Menu", 0x65, "ContextMenu"},
    {157, "Ctrl droite", 0xE4, "ControlRight"},

    {210, "Inser", 0x49, "Insert"}, {199, "Origine", 0x4A, "Home"},
    {201, "Page préc", 0x4B, "PageUp"}, {211, "Suppr", 0x4C, "Delete"}, {207, "Fin", 0x4D, "End"},
    {209, "Page suiv", 0x4E, "PageDown"}, {200, "Flèche haut", 0x52, "ArrowUp"},
    {203, "Flèche gauche", 0x50, "ArrowLeft"}, {208, "Flèche bas", 0x51, "ArrowDown"},
    {205, "Flèche droite", 0x4F, "ArrowRight"},

    {69, "Verr num", 0x53, "NumLock"}, {181, "/ (pavé)", 0x54, "NumpadDivide"},
    {55, "* (pavé)", 0x55, "NumpadMultiply"}, {74, "- (pavé)", 0x56, "NumpadSubtract"},
    {71, "7 (pavé)", 0x5F, "Numpad7"}, {72, "8 (pavé)", 0x60, "Numpad8"},
    {73, "9 (pavé)", 0x61, "Numpad9"}, {78, "+ (pavé)", 0x57, "NumpadAdd"},
    {75, "4 (pavé)", 0x5C, "Numpad4"}, {76, "5 (pavé)", 0x5D, "Numpad5"},
    {77, "6 (pavé)", 0x5E, "Numpad6"}, {79, "1 (pavé)", 0x59, "Numpad1"},
    {80, "2 (pavé)", 0x5A, "Numpad2"}, {81, "3 (pavé)", 0x5B, "Numpad3"},
    {156, "Entrée (pavé)", 0x58, "NumpadEnter"}, {82, "0 (pavé)", 0x62, "Numpad0"},
    {83, ". (pavé)", 0x63, "NumpadDecimal"},
};
static_assert(std::size(Keys) == 105);

}  // namespace

std::span<const KeyboardKey> KeyboardKeys() { return Keys; }

const KeyboardKey* KeyboardKeyOf(uint8_t scanIndex)
{
    for (const KeyboardKey& key : Keys)
        if (key.scanIndex == scanIndex) return &key;
    return nullptr;
}

// host/common/keyboard_keys.cpp: the keyboard's keys by name. A character key is named by what
// it gives plain and then with Shift, as its keycap shows them.
#include "host/common/keyboard_keys.h"

#include <iterator>

namespace {

constexpr KeyboardKey Keys[] = {
    {1, "Échap"}, {59, "F1"}, {60, "F2"}, {61, "F3"}, {62, "F4"}, {63, "F5"}, {64, "F6"}, {65, "F7"},
    {66, "F8"}, {67, "F9"}, {68, "F10"}, {87, "F11"}, {88, "F12"},
    {183, "Impr écran"}, {70, "Arrêt défil"}, {100, "Pause"},

    {41, "²"}, {2, "& 1"}, {3, "é 2"}, {4, "\" 3"}, {5, "' 4"}, {6, "( 5"}, {7, "- 6"}, {8, "è 7"},
    {9, "_ 8"}, {10, "ç 9"}, {11, "à 0"}, {12, ") °"}, {13, "= +"}, {14, "Retour arrière"},

    {15, "Tab"}, {16, "A"}, {17, "Z"}, {18, "E"}, {19, "R"}, {20, "T"}, {21, "Y"}, {22, "U"},
    {23, "I"}, {24, "O"}, {25, "P"}, {26, "^ ¨"}, {27, "$ £"}, {28, "Entrée"},

    {58, "Verr maj"}, {30, "Q"}, {31, "S"}, {32, "D"}, {33, "F"}, {34, "G"}, {35, "H"}, {36, "J"},
    {37, "K"}, {38, "L"}, {39, "M"}, {40, "ù %"}, {43, "* µ"},

    {42, "Maj gauche"}, {86, "< >"}, {44, "W"}, {45, "X"}, {46, "C"}, {47, "V"}, {48, "B"}, {49, "N"},
    {50, ", ?"}, {51, "; ."}, {52, ": /"}, {53, "! §"}, {54, "Maj droite"},

    {29, "Ctrl gauche"}, {219, "Windows gauche"}, {56, "Alt"}, {57, "Espace"}, {184, "Alt Gr"},
    {220, "Windows droite"}, {221, "Menu"}, {157, "Ctrl droite"},

    {210, "Inser"}, {199, "Origine"}, {201, "Page préc"}, {211, "Suppr"}, {207, "Fin"}, {209, "Page suiv"},
    {200, "Flèche haut"}, {203, "Flèche gauche"}, {208, "Flèche bas"}, {205, "Flèche droite"},

    {69, "Verr num"}, {181, "/ (pavé)"}, {55, "* (pavé)"}, {74, "- (pavé)"},
    {71, "7 (pavé)"}, {72, "8 (pavé)"}, {73, "9 (pavé)"}, {78, "+ (pavé)"},
    {75, "4 (pavé)"}, {76, "5 (pavé)"}, {77, "6 (pavé)"},
    {79, "1 (pavé)"}, {80, "2 (pavé)"}, {81, "3 (pavé)"}, {156, "Entrée (pavé)"},
    {82, "0 (pavé)"}, {83, ". (pavé)"},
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

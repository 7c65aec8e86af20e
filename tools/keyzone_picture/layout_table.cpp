// tools/keyzone_picture/layout_table.cpp: the French 105-key keyboard, key by key.
// x, y, w, h in quarters of a letter key (4 is one key); then the key's ScanIndex (the make
// code, plus 128 behind E0h) and its legend. Blocks are a quarter key apart: the main
// block starts at x 0, the editing block at 61, the keypad at 74; the function row is half a
// key above the rest. The 8x8 font fits one glyph on a letter key, two on keys of 1.25 to
// 1.75 units, so most word legends are shortened or left off.
#include "text/cp850.h"
#include "tools/keyzone_picture/layout.h"

namespace {

// The arrows and triangles of the font sit below 20h, where a text literal cannot reach.
constexpr uint8_t TriangleRight = 0x10, TriangleLeft = 0x11, ArrowUp = 0x18, ArrowRight = 0x1A,
                  TriangleUp = 0x1E, TriangleDown = 0x1F;

constexpr CountedString G(uint8_t c) { return CharText(c); }

const KeyCap Layout[] = {
    // Function row: Escape, F1 to F12 in groups of four, Print Screen, Scroll Lock, Pause.
    { 0, 0, 4, 4,   1, {}},
    { 8, 0, 4, 4,  59, {}}, {12, 0, 4, 4,  60, {}}, {16, 0, 4, 4,  61, {}}, {20, 0, 4, 4,  62, {}},
    {26, 0, 4, 4,  63, {}}, {30, 0, 4, 4,  64, {}}, {34, 0, 4, 4,  65, {}}, {38, 0, 4, 4,  66, {}},
    {44, 0, 4, 4,  67, {}}, {48, 0, 4, 4,  68, {}}, {52, 0, 4, 4,  87, {}}, {56, 0, 4, 4,  88, {}},
    {61, 0, 4, 4, 183, {}}, {65, 0, 4, 4,  70, {}}, {69, 0, 4, 4, 100, {}},

    // Number row: the key left of 1, & to =, Backspace.
    { 0, 6, 4, 4,  41, "²"_cp},  { 4, 6, 4, 4,   2, "&"_cp},  { 8, 6, 4, 4,   3, "é"_cp},
    {12, 6, 4, 4,   4, "\""_cp}, {16, 6, 4, 4,   5, "'"_cp},  {20, 6, 4, 4,   6, "("_cp},
    {24, 6, 4, 4,   7, "-"_cp},  {28, 6, 4, 4,   8, "è"_cp},  {32, 6, 4, 4,   9, "_"_cp},
    {36, 6, 4, 4,  10, "ç"_cp},  {40, 6, 4, 4,  11, "à"_cp},  {44, 6, 4, 4,  12, ")"_cp},
    {48, 6, 4, 4,  13, "="_cp},  {52, 6, 8, 4,  14, G(TriangleLeft) + "──"_cp},

    // Tab, A to $, and Enter, an L over two rows: its top is wider than its foot.
    { 0, 10, 6, 4,  15, G(ArrowRight) + "│"_cp},
    { 6, 10, 4, 4,  16, "A"_cp}, {10, 10, 4, 4,  17, "Z"_cp}, {14, 10, 4, 4,  18, "E"_cp},
    {18, 10, 4, 4,  19, "R"_cp}, {22, 10, 4, 4,  20, "T"_cp}, {26, 10, 4, 4,  21, "Y"_cp},
    {30, 10, 4, 4,  22, "U"_cp}, {34, 10, 4, 4,  23, "I"_cp}, {38, 10, 4, 4,  24, "O"_cp},
    {42, 10, 4, 4,  25, "P"_cp}, {46, 10, 4, 4,  26, "^"_cp}, {50, 10, 4, 4,  27, "$"_cp},
    {54, 10, 6, 4,  28, G(TriangleLeft) + "┘"_cp},
    {55, 10, 5, 8,  28, {}},

    // Caps Lock, Q to *.
    { 0, 14, 7, 4,  58, "VM"_cp},
    { 7, 14, 4, 4,  30, "Q"_cp}, {11, 14, 4, 4,  31, "S"_cp}, {15, 14, 4, 4,  32, "D"_cp},
    {19, 14, 4, 4,  33, "F"_cp}, {23, 14, 4, 4,  34, "G"_cp}, {27, 14, 4, 4,  35, "H"_cp},
    {31, 14, 4, 4,  36, "J"_cp}, {35, 14, 4, 4,  37, "K"_cp}, {39, 14, 4, 4,  38, "L"_cp},
    {43, 14, 4, 4,  39, "M"_cp}, {47, 14, 4, 4,  40, "ù"_cp}, {51, 14, 4, 4,  43, "*"_cp},

    // Left Shift, the 102nd key, W to !, right Shift.
    { 0, 18, 5, 4,  42, G(ArrowUp)},
    { 5, 18, 4, 4,  86, "<"_cp},
    { 9, 18, 4, 4,  44, "W"_cp}, {13, 18, 4, 4,  45, "X"_cp}, {17, 18, 4, 4,  46, "C"_cp},
    {21, 18, 4, 4,  47, "V"_cp}, {25, 18, 4, 4,  48, "B"_cp}, {29, 18, 4, 4,  49, "N"_cp},
    {33, 18, 4, 4,  50, ","_cp}, {37, 18, 4, 4,  51, ";"_cp}, {41, 18, 4, 4,  52, ":"_cp},
    {45, 18, 4, 4,  53, "!"_cp},
    {49, 18, 11, 4, 54, "Maj"_cp},

    // Ctrl, Windows, Alt, Space, AltGr, Windows, Menu, Ctrl.
    { 0, 22, 5, 4,  29, "Ct"_cp},  { 5, 22, 5, 4, 219, "╬"_cp},  {10, 22, 5, 4,  56, "Al"_cp},
    {15, 22, 25, 4, 57, {}},
    {40, 22, 5, 4, 184, "Gr"_cp},  {45, 22, 5, 4, 220, "╬"_cp},  {50, 22, 5, 4, 221, "■"_cp},
    {55, 22, 5, 4, 157, "Ct"_cp},

    // Editing block: Insert, Home, Page Up over Delete, End, Page Down; the arrows below.
    {61, 6, 4, 4, 210, {}}, {65, 6, 4, 4, 199, {}}, {69, 6, 4, 4, 201, {}},
    {61, 10, 4, 4, 211, {}}, {65, 10, 4, 4, 207, {}}, {69, 10, 4, 4, 209, {}},
    {65, 18, 4, 4, 200, G(TriangleUp)},
    {61, 22, 4, 4, 203, G(TriangleLeft)}, {65, 22, 4, 4, 208, G(TriangleDown)},
    {69, 22, 4, 4, 205, G(TriangleRight)},

    // Keypad: + and Enter are two rows high, 0 two keys wide.
    {74, 6, 4, 4,  69, {}},     {78, 6, 4, 4, 181, "/"_cp},  {82, 6, 4, 4,  55, "*"_cp},
    {86, 6, 4, 4,  74, "-"_cp},
    {74, 10, 4, 4, 71, "7"_cp}, {78, 10, 4, 4, 72, "8"_cp}, {82, 10, 4, 4, 73, "9"_cp},
    {86, 10, 4, 8, 78, "+"_cp},
    {74, 14, 4, 4, 75, "4"_cp}, {78, 14, 4, 4, 76, "5"_cp}, {82, 14, 4, 4, 77, "6"_cp},
    {74, 18, 4, 4, 79, "1"_cp}, {78, 18, 4, 4, 80, "2"_cp}, {82, 18, 4, 4, 81, "3"_cp},
    {86, 18, 4, 8, 156, "┘"_cp},
    {74, 22, 8, 4, 82, "0"_cp}, {82, 22, 4, 4, 83, "."_cp},
};

}  // namespace

std::span<const KeyCap> KeyzoneLayout() { return Layout; }

// tools/keyzone_picture/layout_table.cpp: the French 105-key keyboard, key by key.
// x, y, w, h in quarters of a letter key (4 is one key); then the key's ScanIndex (the make
// code, plus 128 behind E0h) and its legend. Blocks are a quarter key apart: the main
// block starts at x 0, the editing block at 61, the keypad at 74; the function row is half a
// key above the rest.
//
// The legends print what the viewer's program gives, as a French keycap prints it: a
// character key shows its shifted character top left, its plain one bottom left and its
// AltGr one bottom right; a character the program does not give (the euro on E) is left
// off. Keycap words that are too long for the small font on their key use the short forms
// below.
#include <cstddef>

#include "text/cp850.h"
#include "tools/keyzone_picture/layout.h"

namespace {

// Not constexpr on purpose: reaching it during constant evaluation stops the build.
void OneCharacterExpected() {}

// One code page 850 character: "é"_ch is 130.
consteval uint8_t operator""_ch(const char* s, std::size_t n)
{
    const CountedString text = operator""_cp(s, n);
    if (text.length != 1) OneCharacterExpected();
    return text.chars[0];
}

// A letter key gives its lower case, and its capital with Shift; the keycap shows the capital.
constexpr Legend Letter(uint8_t capital)
{
    return {LegendKind::Letter, capital, static_cast<uint8_t>(capital - 'A' + 'a'), 0, 0, {}, {}};
}
constexpr Legend Chars(uint8_t shifted, uint8_t plain, uint8_t altGr = 0)
{
    return {LegendKind::Characters, shifted, plain, altGr, 0, {}, {}};
}
constexpr Legend Alone(uint8_t plain) { return Chars(0, plain); }
constexpr Legend Keypad(uint8_t numLock, std::u32string_view second = {})
{
    return {LegendKind::Keypad, 0, 0, 0, numLock, second, {}};
}
constexpr Legend Words(std::u32string_view lines) { return {LegendKind::Words, 0, 0, 0, 0, lines, {}}; }
constexpr Legend Symbol(CountedString text) { return {LegendKind::Symbol, 0, 0, 0, 0, {}, text}; }

// The short forms. A key one unit wide takes three glyphs of the small font on a line, two
// lines; the keycap's own words where they fit, else these.
constexpr std::u32string_view
    Echap = U"Éch",               // Échap
    PrintScreen = U"Imp\nécr",    // Impr écran
    ScrollLock = U"Déf\nil",      // Arrêt défil: its second word, on two lines
    Pause = U"Pau\nse",           // Pause
    Insert = U"Ins",              // Inser
    Delete = U"Sup\npr",          // Suppr
    PageUp = U"Pg↑",              // Pg préc, or an arrow to a bar that no font has
    PageDown = U"Pg↓",            // Pg suiv
    NumLock = U"Num",             // Verr num
    CapsLock = U"Verr\nmaj",      // Verr maj
    AltGr = U"Alt\nGr",           // AltGr
    Enter = U"Ent\nrée\n↵",       // Entrée, on the narrow foot of the key
    KeypadEnter = U"Ent\nrée",    // Entrée
    KeypadDelete = U"Sup";        // Suppr, under the keypad's full stop

// The 8x8 font's arrows sit below 20h, where a text literal cannot reach.
constexpr uint8_t TriangleLeft = 0x11, ArrowUp = 0x18, ArrowDown = 0x19, ArrowRight = 0x1A, ArrowLeft = 0x1B;

constexpr CountedString G(uint8_t c) { return CharText(c); }

const KeyCap Layout[] = {
    // Function row: Escape, F1 to F12 in groups of four, Print Screen, Scroll Lock, Pause.
    { 0, 0, 4, 4,   1, Words(Echap)},
    { 8, 0, 4, 4,  59, Words(U"F1")},  {12, 0, 4, 4,  60, Words(U"F2")},
    {16, 0, 4, 4,  61, Words(U"F3")},  {20, 0, 4, 4,  62, Words(U"F4")},
    {26, 0, 4, 4,  63, Words(U"F5")},  {30, 0, 4, 4,  64, Words(U"F6")},
    {34, 0, 4, 4,  65, Words(U"F7")},  {38, 0, 4, 4,  66, Words(U"F8")},
    {44, 0, 4, 4,  67, Words(U"F9")},  {48, 0, 4, 4,  68, Words(U"F10")},
    {52, 0, 4, 4,  87, Words(U"F11")}, {56, 0, 4, 4,  88, Words(U"F12")},
    {61, 0, 4, 4, 183, Words(PrintScreen)}, {65, 0, 4, 4, 70, Words(ScrollLock)},
    {69, 0, 4, 4, 100, Words(Pause)},

    // Number row: the key left of 1, & to =, Backspace.
    { 0, 6, 4, 4,  41, Alone("²"_ch)},
    { 4, 6, 4, 4,   2, Chars("1"_ch, "&"_ch)},
    { 8, 6, 4, 4,   3, Chars("2"_ch, "é"_ch, "~"_ch)},  // the tilde is a dead key
    {12, 6, 4, 4,   4, Chars("3"_ch, "\""_ch, "#"_ch)},
    {16, 6, 4, 4,   5, Chars("4"_ch, "'"_ch, "{"_ch)},
    {20, 6, 4, 4,   6, Chars("5"_ch, "("_ch, "["_ch)},
    {24, 6, 4, 4,   7, Chars("6"_ch, "-"_ch, "|"_ch)},
    {28, 6, 4, 4,   8, Chars("7"_ch, "è"_ch, "`"_ch)},
    {32, 6, 4, 4,   9, Chars("8"_ch, "_"_ch, "\\"_ch)},
    {36, 6, 4, 4,  10, Chars("9"_ch, "ç"_ch, "^"_ch)},
    {40, 6, 4, 4,  11, Chars("0"_ch, "à"_ch, "@"_ch)},
    {44, 6, 4, 4,  12, Chars("°"_ch, ")"_ch, "]"_ch)},
    {48, 6, 4, 4,  13, Chars("+"_ch, "="_ch, "}"_ch)},
    {52, 6, 8, 4,  14, Symbol(G(TriangleLeft) + "──"_cp)},

    // Tab, A to $, and Enter, an L over two rows: its top is wider than its foot, which
    // carries the legend.
    { 0, 10, 6, 4,  15, Words(U"⇤\n⇥")},
    { 6, 10, 4, 4,  16, Letter("A"_ch)}, {10, 10, 4, 4,  17, Letter("Z"_ch)},
    {14, 10, 4, 4,  18, Letter("E"_ch)}, {18, 10, 4, 4,  19, Letter("R"_ch)},
    {22, 10, 4, 4,  20, Letter("T"_ch)}, {26, 10, 4, 4,  21, Letter("Y"_ch)},
    {30, 10, 4, 4,  22, Letter("U"_ch)}, {34, 10, 4, 4,  23, Letter("I"_ch)},
    {38, 10, 4, 4,  24, Letter("O"_ch)}, {42, 10, 4, 4,  25, Letter("P"_ch)},
    {46, 10, 4, 4,  26, Chars("¨"_ch, "^"_ch)},  // both dead keys
    {50, 10, 4, 4,  27, Chars("£"_ch, "$"_ch, "¤"_ch)},
    {54, 10, 6, 4,  28, {}},
    {55, 10, 5, 8,  28, Words(Enter)},

    // Caps Lock, Q to *.
    { 0, 14, 7, 4,  58, Words(CapsLock)},
    { 7, 14, 4, 4,  30, Letter("Q"_ch)}, {11, 14, 4, 4,  31, Letter("S"_ch)},
    {15, 14, 4, 4,  32, Letter("D"_ch)}, {19, 14, 4, 4,  33, Letter("F"_ch)},
    {23, 14, 4, 4,  34, Letter("G"_ch)}, {27, 14, 4, 4,  35, Letter("H"_ch)},
    {31, 14, 4, 4,  36, Letter("J"_ch)}, {35, 14, 4, 4,  37, Letter("K"_ch)},
    {39, 14, 4, 4,  38, Letter("L"_ch)}, {43, 14, 4, 4,  39, Letter("M"_ch)},
    {47, 14, 4, 4,  40, Chars("%"_ch, "ù"_ch)},
    {51, 14, 4, 4,  43, Chars("µ"_ch, "*"_ch)},

    // Left Shift, the 102nd key, W to !, right Shift.
    { 0, 18, 5, 4,  42, Words(U"Maj")},
    { 5, 18, 4, 4,  86, Chars(">"_ch, "<"_ch)},
    { 9, 18, 4, 4,  44, Letter("W"_ch)}, {13, 18, 4, 4,  45, Letter("X"_ch)},
    {17, 18, 4, 4,  46, Letter("C"_ch)}, {21, 18, 4, 4,  47, Letter("V"_ch)},
    {25, 18, 4, 4,  48, Letter("B"_ch)}, {29, 18, 4, 4,  49, Letter("N"_ch)},
    {33, 18, 4, 4,  50, Chars("?"_ch, ","_ch)},
    {37, 18, 4, 4,  51, Chars("."_ch, ";"_ch)},
    {41, 18, 4, 4,  52, Chars("/"_ch, ":"_ch)},
    {45, 18, 4, 4,  53, Chars("§"_ch, "!"_ch)},
    {49, 18, 11, 4, 54, Words(U"⇧ Maj")},

    // Ctrl, Windows, Alt, Space, AltGr, Windows, Menu, Ctrl. The space bar is blank on the
    // keycap too.
    { 0, 22, 5, 4,  29, Words(U"Ctrl")}, { 5, 22, 5, 4, 219, Words(U"⊞")},
    {10, 22, 5, 4,  56, Words(U"Alt")},
    {15, 22, 25, 4, 57, {}},
    {40, 22, 5, 4, 184, Words(AltGr)},  {45, 22, 5, 4, 220, Words(U"⊞")},
    {50, 22, 5, 4, 221, Words(U"≡")}, {55, 22, 5, 4, 157, Words(U"Ctrl")},

    // Editing block: Insert, Home, Page Up over Delete, End, Page Down; the arrows below.
    {61, 6, 4, 4, 210, Words(Insert)}, {65, 6, 4, 4, 199, Words(U"↖")},
    {69, 6, 4, 4, 201, Words(PageUp)},
    {61, 10, 4, 4, 211, Words(Delete)}, {65, 10, 4, 4, 207, Words(U"Fin")},
    {69, 10, 4, 4, 209, Words(PageDown)},
    {65, 18, 4, 4, 200, Symbol(G(ArrowUp))},
    {61, 22, 4, 4, 203, Symbol(G(ArrowLeft))}, {65, 22, 4, 4, 208, Symbol(G(ArrowDown))},
    {69, 22, 4, 4, 205, Symbol(G(ArrowRight))},

    // Keypad: + and Enter are two rows high, 0 two keys wide. Under each digit, what the
    // key is without Num Lock: the editing key whose code it gives.
    {74, 6, 4, 4,  69, Words(NumLock)}, {78, 6, 4, 4, 181, Alone("/"_ch)},
    {82, 6, 4, 4,  55, Alone("*"_ch)},   {86, 6, 4, 4,  74, Alone("-"_ch)},
    {74, 10, 4, 4, 71, Keypad("7"_ch, U"↖")}, {78, 10, 4, 4, 72, Keypad("8"_ch, U"↑")},
    {82, 10, 4, 4, 73, Keypad("9"_ch, PageUp)},
    {86, 10, 4, 8, 78, Alone("+"_ch)},
    {74, 14, 4, 4, 75, Keypad("4"_ch, U"←")}, {78, 14, 4, 4, 76, Keypad("5"_ch)},
    {82, 14, 4, 4, 77, Keypad("6"_ch, U"→")},
    {74, 18, 4, 4, 79, Keypad("1"_ch, U"Fin")}, {78, 18, 4, 4, 80, Keypad("2"_ch, U"↓")},
    {82, 18, 4, 4, 81, Keypad("3"_ch, PageDown)},
    {86, 18, 4, 8, 156, Words(KeypadEnter)},
    {74, 22, 8, 4, 82, Keypad("0"_ch, Insert)}, {82, 22, 4, 4, 83, Keypad("."_ch, KeypadDelete)},
};

}  // namespace

std::span<const KeyCap> KeyzoneLayout() { return Layout; }

// keyboard/azerty_tables.cpp: the French AZERTY layout by ScanIndex, and the letters that
// the dead keys compose with. Characters are written as they look and turned into code
// page 850 bytes by the compiler; key codes that are not characters stay numbers.
#include "keyboard/azerty_tables.h"

#include <cstddef>

#include "text/cp850.h"

namespace {

// Not constexpr on purpose: reaching one during constant evaluation stops the build.
void OneCharacterExpected() {}
void KeyListedTwice() {}

// One code page 850 character: "é"_ch is 130.
consteval uint8_t operator""_ch(const char* s, std::size_t n)
{
    const CountedString text = operator""_cp(s, n);
    if (text.length != 1) OneCharacterExpected();
    return text.chars[0];
}

struct LayoutRow {
    uint8_t scan;
    KeyLayout key;
};

constexpr KeyLayout Shifted(uint8_t plain, uint8_t upper)
{
    return {KeyKind::Shifted, plain, upper, 0, 0};
}
constexpr KeyLayout AltGr(uint8_t plain, uint8_t upper, uint8_t alt)
{
    return {KeyKind::AltGr, plain, upper, alt, 0};
}
constexpr KeyLayout Keypad(uint8_t editingCode, uint8_t numLock)
{
    return {KeyKind::Keypad, editingCode, 0, 0, numLock};
}
constexpr KeyLayout Fixed(uint8_t c)
{
    return {KeyKind::Fixed, c, 0, 0, 0};
}

constexpr uint8_t Escape = 27, Backspace = 8, Tab = 9, CarriageReturn = 13;
// On AltGr the 2/é key is the tilde dead key, which the interrupt routine sets.
constexpr uint8_t NoChar = 0;

constexpr LayoutRow Rows[] = {
    // Letter keys and the others whose second character needs only Shift.
    {2, Shifted("&"_ch, "1"_ch)},
    {16, Shifted("a"_ch, "A"_ch)},
    {17, Shifted("z"_ch, "Z"_ch)},
    {18, Shifted("e"_ch, "E"_ch)},
    {19, Shifted("r"_ch, "R"_ch)},
    {20, Shifted("t"_ch, "T"_ch)},
    {21, Shifted("y"_ch, "Y"_ch)},
    {22, Shifted("u"_ch, "U"_ch)},
    {23, Shifted("i"_ch, "I"_ch)},
    {24, Shifted("o"_ch, "O"_ch)},
    {25, Shifted("p"_ch, "P"_ch)},
    {30, Shifted("q"_ch, "Q"_ch)},
    {31, Shifted("s"_ch, "S"_ch)},
    {32, Shifted("d"_ch, "D"_ch)},
    {33, Shifted("f"_ch, "F"_ch)},
    {34, Shifted("g"_ch, "G"_ch)},
    {35, Shifted("h"_ch, "H"_ch)},
    {36, Shifted("j"_ch, "J"_ch)},
    {37, Shifted("k"_ch, "K"_ch)},
    {38, Shifted("l"_ch, "L"_ch)},
    {39, Shifted("m"_ch, "M"_ch)},
    {40, Shifted("ù"_ch, "%"_ch)},
    {43, Shifted("*"_ch, "µ"_ch)},
    {44, Shifted("w"_ch, "W"_ch)},
    {45, Shifted("x"_ch, "X"_ch)},
    {46, Shifted("c"_ch, "C"_ch)},
    {47, Shifted("v"_ch, "V"_ch)},
    {48, Shifted("b"_ch, "B"_ch)},
    {49, Shifted("n"_ch, "N"_ch)},
    {50, Shifted(","_ch, "?"_ch)},
    {51, Shifted(";"_ch, "."_ch)},
    {52, Shifted(":"_ch, "/"_ch)},
    {53, Shifted("!"_ch, "§"_ch)},
    {86, Shifted("<"_ch, ">"_ch)},

    // The top row, digits on Shift and a third character on AltGr, and the $ key.
    {3, AltGr("é"_ch, "2"_ch, NoChar)},
    {4, AltGr("\""_ch, "3"_ch, "#"_ch)},
    {5, AltGr("'"_ch, "4"_ch, "{"_ch)},
    {6, AltGr("("_ch, "5"_ch, "["_ch)},
    {7, AltGr("-"_ch, "6"_ch, "|"_ch)},
    {8, AltGr("è"_ch, "7"_ch, "`"_ch)},
    {9, AltGr("_"_ch, "8"_ch, "\\"_ch)},
    {10, AltGr("ç"_ch, "9"_ch, "^"_ch)},
    {11, AltGr("à"_ch, "0"_ch, "@"_ch)},
    {12, AltGr(")"_ch, "°"_ch, "]"_ch)},
    {13, AltGr("="_ch, "+"_ch, "}"_ch)},
    {27, AltGr("$"_ch, "£"_ch, "¤"_ch)},

    // Keypad digits. Without Num Lock each gives the code of its editing-block twin,
    // which is that key's ScanIndex (index plus 128); keypad 5 has no twin.
    {71, Keypad(199, "7"_ch)},
    {72, Keypad(200, "8"_ch)},
    {73, Keypad(201, "9"_ch)},
    {75, Keypad(203, "4"_ch)},
    {76, Keypad(NoChar, "5"_ch)},
    {77, Keypad(205, "6"_ch)},
    {79, Keypad(207, "1"_ch)},
    {80, Keypad(208, "2"_ch)},
    {81, Keypad(209, "3"_ch)},
    {82, Keypad(210, "0"_ch)},
    {83, Keypad(211, "."_ch)},

    // Keys with one character or code whatever the state.
    {1, Fixed(Escape)},
    {14, Fixed(Backspace)},
    {15, Fixed(Tab)},
    {28, Fixed(CarriageReturn)},
    {41, Fixed("²"_ch)},
    {55, Fixed("*"_ch)},
    {57, Fixed(" "_ch)},
    // F1 to F10 give their index plus 128.
    {59, Fixed(187)},
    {60, Fixed(188)},
    {61, Fixed(189)},
    {62, Fixed(190)},
    {63, Fixed(191)},
    {64, Fixed(192)},
    {65, Fixed(193)},
    {66, Fixed(194)},
    {67, Fixed(195)},
    {68, Fixed(196)},
    {74, Fixed("-"_ch)},
    {78, Fixed("+"_ch)},
    // F11 and F12 break the index-plus-128 rule and give 133 and 134, so an F11
    // in the buffer cannot be told apart from an à.
    {87, Fixed(133)},
    {88, Fixed(134)},
    {156, Fixed(CarriageReturn)},  // keypad Enter
    {181, Fixed("/"_ch)},          // keypad /
    // The editing block gives its own ScanIndex.
    {199, Fixed(199)},
    {200, Fixed(200)},
    {201, Fixed(201)},
    {203, Fixed(203)},
    {205, Fixed(205)},
    {207, Fixed(207)},
    {208, Fixed(208)},
    {209, Fixed(209)},
    {210, Fixed(210)},
    {211, Fixed(211)},
    // Windows keys and Menu.
    {219, Fixed(182)},
    {220, Fixed(183)},
    {221, Fixed(184)},
};
static_assert(std::size(Rows) == 93, "the layout has 93 keys");

constexpr std::array<KeyLayout, 256> BuildLayout()
{
    std::array<KeyLayout, 256> layout{};
    for (const LayoutRow& row : Rows) {
        // A key listed twice would silently lose one of its rows.
        if (layout[row.scan].kind != KeyKind::None) KeyListedTwice();
        layout[row.scan] = row.key;
    }
    return layout;
}

constexpr uint8_t Circumflex = "^"_ch, Diaeresis = "¨"_ch, Tilde = "~"_ch;

}  // namespace

constinit const std::array<KeyLayout, 256> AzertyLayout = BuildLayout();

// Only these lower-case letters take an accent.
constinit const std::array<Composition, 13> Compositions = {{
    {Circumflex, "a"_ch, "â"_ch},
    {Circumflex, "e"_ch, "ê"_ch},
    {Circumflex, "i"_ch, "î"_ch},
    {Circumflex, "o"_ch, "ô"_ch},
    {Circumflex, "u"_ch, "û"_ch},
    {Diaeresis, "a"_ch, "ä"_ch},
    {Diaeresis, "e"_ch, "ë"_ch},
    {Diaeresis, "i"_ch, "ï"_ch},
    {Diaeresis, "o"_ch, "ö"_ch},
    {Diaeresis, "u"_ch, "ü"_ch},
    {Diaeresis, "y"_ch, "ÿ"_ch},
    {Tilde, "n"_ch, "ñ"_ch},
    {Tilde, "o"_ch, "õ"_ch},
}};

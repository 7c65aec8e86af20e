// errors/hex.cpp: hexadecimal texts for the VESA reports, in the form an assembler reads:
// upper case, an "h" behind, and a "0" in front of a leading letter.
#include "errors/hex.h"

#include "text/hex_digits.h"

// A number that began with a letter would read as a name.
static CountedString WithLeadingZero(const CountedString& s)
{
    const uint8_t first = s.At(1);
    if (first >= 'A' && first <= 'F') return CharText('0') + s;
    return s;
}

CountedString HexByte(uint8_t value)
{
    CountedString s;
    s.Append(static_cast<uint8_t>(HexDigit(value >> 4)));
    s.Append(static_cast<uint8_t>(HexDigit(value)));
    s.Append('h');
    // Only one zero can go: the low digit always stays.
    if (s.At(1) == '0') s = DropFront(s, 1);
    return WithLeadingZero(s);
}

CountedString HexWord(uint16_t value)
{
    CountedString s;
    for (int shift = 12; shift >= 0; shift -= 4) s.Append(static_cast<uint8_t>(HexDigit(unsigned(value >> shift))));
    s.Append('h');
    while (s.At(1) == '0' && s.length > 2) s = DropFront(s, 1);
    return WithLeadingZero(s);
}

// text/hex_digits.h: hexadecimal digits, written and read: the one table of them, for the
// program's reports and the hosts' texts alike.
#pragma once
#include <cstdint>

inline constexpr char HexDigits[] = "0123456789ABCDEF";

// The upper-case digit of value's low four bits.
constexpr char HexDigit(unsigned value) { return HexDigits[value & 0x0F]; }
// The same in lower case: in ASCII a letter's lower case has bit 5 set, which the digits have
// already.
constexpr char LowerHexDigit(unsigned value) { return static_cast<char>(HexDigit(value) | 0x20); }

// The digit's value, in either case; -1 for a character that is no hexadecimal digit.
constexpr int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// How many digits value takes, at least minDigits.
constexpr unsigned HexLength(uint32_t value, unsigned minDigits)
{
    unsigned digits = 1;
    while (digits < 8 && (value >> (4 * digits)) != 0) ++digits;
    return digits > minDigits ? digits : minDigits;
}

// value in upper case, leading zeros up to minDigits, as HexLength(value, minDigits)
// characters at out; no terminator.
constexpr void WriteHex(char* out, uint32_t value, unsigned minDigits)
{
    for (unsigned i = HexLength(value, minDigits); i > 0; --i, value >>= 4) out[i - 1] = HexDigit(value);
}

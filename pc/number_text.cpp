// pc/number_text.cpp: strict number parsing; the bound is checked digit by digit, so no
// length of input can overflow.
#include "pc/number_text.h"

namespace {

// Turns digit strings into unsigned numbers no greater than the caller's bound. Both parsers build
// the value one digit at a time and return nullopt at the first bad character or at the digit that
// would pass the bound; the hexadecimal one takes digit values from HexDigit, where -1 marks a
// non-digit.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<uint64_t> ParseDecimal(std::string_view text, uint64_t max)
{
    if (text.empty()) return std::nullopt;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = uint64_t(c - '0');
        // Tests v * 10 + digit against max before computing it: with max 255, "256" stops at the
        // 6, since 25 > (255 - 6) / 10 = 24.
        if (v > (max - digit) / 10) return std::nullopt;
        v = v * 10 + digit;
    }
    return v;
}

std::optional<uint64_t> ParseHex(std::string_view text, uint64_t max)
{
    // At most one marker comes off: "0x1Fh" loses its prefix and then fails at the h.
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
    } else if (!text.empty() && (text.back() == 'h' || text.back() == 'H')) {
        text.remove_suffix(1);
    }
    if (text.empty()) return std::nullopt;
    uint64_t v = 0;
    for (char c : text) {
        const int digit = HexDigit(c);
        if (digit < 0) return std::nullopt;
        if (v > (max - uint64_t(digit)) / 16) return std::nullopt;
        v = v * 16 + uint64_t(digit);
    }
    return v;
}

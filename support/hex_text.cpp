// support/hex_text.cpp: hexadecimal texts of the hosts.
#include "support/hex_text.h"

#include "text/hex_digits.h"

// Builds hexadecimal strings for one number or a byte list from shared digit helpers.
std::string HexText(uint32_t value, unsigned minDigits)
{
    // WriteHex is told no buffer size, so both calls need the same arguments.
    std::string text(HexLength(value, minDigits), '0');
    WriteHex(text.data(), value, minDigits);
    return text;
}

std::string HexLine(const std::vector<uint8_t>& bytes)
{
    std::string line;
    for (uint8_t b : bytes) {
        // Empty only at the first byte, so no space leads or trails.
        if (!line.empty()) line += ' ';
        line += HexDigit(b >> 4);
        line += HexDigit(b);
    }
    return line;
}

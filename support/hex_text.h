// support/hex_text.h: hexadecimal in the hosts' own texts, from text/'s one table of digits.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// value in upper case, leading zeros up to minDigits: HexText(0x1F, 4) is "001F".
std::string HexText(uint32_t value, unsigned minDigits);
// "E0 2A E0 37": the bytes in two digits each, a space between them.
std::string HexLine(const std::vector<uint8_t>& bytes);

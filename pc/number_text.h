// pc/number_text.h: numbers as the machine profile, the key script and the options write
// them: digits only, nothing around them, and never beyond a given largest value.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

// Decimal digits, at least one, up to max.
std::optional<uint64_t> ParseDecimal(std::string_view text, uint64_t max);
// Hexadecimal digits in either case, bare, behind "0x" or before a trailing "h", up to max.
std::optional<uint64_t> ParseHex(std::string_view text, uint64_t max);

// support/input_text.h: what a user typed, read and shown back: numbers as the machine profile,
// the key script and the options write them (digits only, never beyond a given largest
// value), and any piece of input as a message may quote it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Decimal digits, at least one, up to max.
std::optional<uint64_t> ParseDecimal(std::string_view text, uint64_t max);
// Hexadecimal digits in either case, bare, behind "0x" or before a trailing "h", up to max.
std::optional<uint64_t> ParseHex(std::string_view text, uint64_t max);

// Input can hold anything: terminal escapes, NULs, megabytes, characters that hide or turn
// text around. A message shows it with every byte that is not printable UTF-8 (control
// bytes, the C1 controls, bytes that are not UTF-8) as \xHH, every character that shows
// nothing or reorders the text (Unicode's format characters, such as U+200B, U+202E and
// U+FEFF, and the line and paragraph separators) as \u{202e}, a backslash as \\, and at
// most maxChars characters, with "..." after when it was cut.
std::string Printable(std::string_view text, std::size_t maxChars);

// How much of a bad word a message quotes.
constexpr std::size_t QuotedChars = 40;
// 'text', printable and cut to QuotedChars characters.
std::string Quoted(std::string_view text);
// A file name as a message names it: printable, cut only when absurdly long.
std::string PrintablePath(std::string_view path);

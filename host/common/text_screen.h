// host/common/text_screen.h: the 80x25 text screen as a terminal shows it: code page 850 bytes
// as the Unicode characters of their PC glyphs, in UTF-8, with or without colours.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

std::string Utf8(char32_t c);
// The 80 glyphs of one row, trailing blanks included.
std::string TextRowUtf8(const std::vector<uint8_t>& cells, int row);

// What DOS leaves on the console: the rows down to the last one that is not blank, one
// line each. Plain: a blank is a space or 00h, and each line ends at its last other
// glyph. Colour (ANSI SGR, 16 colours): a blank must also stand on black, since a
// coloured space shows; every line ends with a reset.
std::string TextScreenForTerminal(const std::vector<uint8_t>& cells, bool colour);

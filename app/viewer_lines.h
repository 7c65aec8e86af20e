// app/viewer_lines.h: where the viewer writes its values on the 320x200 screen, as data
// only, for the window's trace and the tests that look for them. Text is 8 pixels high.
#pragma once
#include <cstdint>

// The lock lines, top to bottom: upper case, Num Lock, Scroll Lock, Insert. The value
// ("ON " or "off") stands at LockValueX, three characters wide.
constexpr int16_t LockLineY[4] = {110, 118, 126, 134};
constexpr int16_t LockValueX = 112;
// The character line: the code right-aligned in three characters at CodeX, the glyph at
// GlyphX.
constexpr int16_t CharLineY = 168;
constexpr int16_t CodeX = 104;
constexpr int16_t GlyphX = 160;
constexpr int16_t TextHeight = 8, CharWidth = 8;
// "TAMPON PLEIN", twelve characters centred on the screen's middle row, drawn in LabelInk
// on OverrunPaper while the keyboard reports an overrun: (320 - 12 * 8) / 2 and (200 - 8) / 2.
constexpr int16_t OverrunX = 112, OverrunY = 96;
constexpr int16_t OverrunChars = 12;

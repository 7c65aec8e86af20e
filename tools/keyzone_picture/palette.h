// tools/keyzone_picture/palette.h: the picture's 256 colours. Entries 1 to 222 are the keys,
// which the viewer recolours every frame; the others stay as the picture sets them, and the
// viewer draws its texts in 0, 253, 254 and 255, so those are chosen to read on each other.
#pragma once
#include <array>
#include <cstdint>

#include "app/viewer_colours.h"

constexpr uint8_t PromptColour = PromptInk;        // "Pressez une touche"; behind "TAMPON PLEIN"
constexpr uint8_t CaseColour = 251;                // the keyboard's body and the gaps between keys
constexpr uint8_t LegendColour = 252;              // key legends, on red and on green keys
constexpr uint8_t LockOnColour = LockOnInk;        // "ON "
constexpr uint8_t LabelColour = LabelInk;          // the labels, "off", the character line, "TAMPON PLEIN"
constexpr uint8_t BackgroundColour = ValuePaper;   // around the keyboard, and behind the lock values

// 768 bytes, red, green and blue per entry, 0 to 255 as the file stores them.
std::array<uint8_t, 768> KeyzonePalette();

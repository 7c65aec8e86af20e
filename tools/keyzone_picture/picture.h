// tools/keyzone_picture/picture.h: the keyboard drawn into a 320x200 frame of palette indexes.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "tools/keyzone_picture/layout.h"
#include "tools/keyzone_picture/legend_font.h"

constexpr int PictureWidth = 320, PictureHeight = 200;

// One byte per pixel, rows from the top. Every key is filled with its index and carries its
// legend in LegendColour; the case, the gaps and the rest of the screen take no key index.
std::vector<uint8_t> DrawKeyzonePicture(std::span<const KeyCap> keys, const LegendFont& font);

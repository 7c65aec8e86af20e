// tools/keyzone_picture/icon.h: the desktop icon, a square of the keyboard picture around
// the first letters of the AZERTY rows, with one key lit as the viewer lights a held key. The
// square is small enough that its keys and legends still read at 48 pixels, where it is
// shown pixel for pixel; larger icons are scaled from it.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "tools/keyzone_picture/layout.h"

constexpr int IconCropSize = 48;
constexpr uint8_t IconAnchorKey = 16;  // A, the crop's top left key
constexpr uint8_t IconHeldKey = 17;    // Z, shown held

// Where the crop lies in the 320x200 picture: from one pixel of case above and left of the
// anchor key, IconCropSize on each side.
PixelRect IconCrop(std::span<const KeyCap> keys);

// size x size RGB pixels, rows from the top. frame is the picture's palette indexes and
// palette its 768 bytes; the held key takes the viewer's held colour. Each icon pixel is the
// mean of the crop's pixels under it, weighted by how much of each it covers, so that no
// size drops a row of the picture or doubles one.
std::vector<uint8_t> DrawIcon(std::span<const uint8_t> frame, const std::array<uint8_t, 768>& palette,
                              const PixelRect& crop, int size);

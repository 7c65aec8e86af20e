// pc/vbe_modes.h: the modes this video BIOS can describe through 4F01h. Which of them
// 4F00h lists is the machine profile's business.
#pragma once
#include <cstdint>

enum class MemoryModel : uint8_t { Text = 0, Planar = 3, PackedPixel = 4, DirectColour = 6 };

struct VbeModeEntry {
    uint16_t mode;
    uint16_t width, height;    // pixels; characters for the text modes
    uint8_t bitsPerPixel;
    MemoryModel model;
    uint8_t charWidth, charHeight;
};

// Nullptr for a mode the BIOS does not know.
const VbeModeEntry* FindVbeMode(uint16_t mode);

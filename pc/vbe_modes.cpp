// pc/vbe_modes.cpp: the standard VESA mode numbers with their resolutions and depths,
// and the two modes of this BIOS's own.
#include "pc/vbe_modes.h"

namespace {

constexpr MemoryModel T = MemoryModel::Text, P = MemoryModel::Planar, K = MemoryModel::PackedPixel,
                      D = MemoryModel::DirectColour;

// Where a resolution has both, 15 bits comes before 16, as the standard numbers them.
constexpr VbeModeEntry Modes[] = {
    {0x100, 640, 400, 8, K, 8, 16},
    {0x101, 640, 480, 8, K, 8, 16},
    {0x102, 800, 600, 4, P, 8, 16},
    {0x103, 800, 600, 8, K, 8, 16},
    {0x104, 1024, 768, 4, P, 8, 16},
    {0x105, 1024, 768, 8, K, 8, 16},
    {0x106, 1280, 1024, 4, P, 8, 16},
    {0x107, 1280, 1024, 8, K, 8, 16},
    {0x108, 80, 60, 4, T, 8, 8},
    {0x109, 132, 25, 4, T, 8, 16},
    {0x10A, 132, 43, 4, T, 8, 8},
    {0x10B, 132, 50, 4, T, 8, 8},
    {0x10C, 132, 60, 4, T, 8, 8},
    {0x10D, 320, 200, 15, D, 8, 8},
    {0x10E, 320, 200, 16, D, 8, 8},
    {0x10F, 320, 200, 24, D, 8, 8},
    {0x110, 640, 480, 15, D, 8, 16},
    {0x111, 640, 480, 16, D, 8, 16},
    {0x112, 640, 480, 24, D, 8, 16},
    {0x113, 800, 600, 15, D, 8, 16},
    {0x114, 800, 600, 16, D, 8, 16},
    {0x115, 800, 600, 24, D, 8, 16},
    {0x116, 1024, 768, 15, D, 8, 16},
    {0x117, 1024, 768, 16, D, 8, 16},
    {0x118, 1024, 768, 24, D, 8, 16},
    {0x119, 1280, 1024, 15, D, 8, 16},
    {0x11A, 1280, 1024, 16, D, 8, 16},
    {0x11B, 1280, 1024, 24, D, 8, 16},
    // Mode 13h's picture as a VBE mode, and a 32-bit one so that 32-bit paths can be run.
    {0x150, 320, 200, 8, K, 8, 8},
    {0x151, 320, 200, 32, D, 8, 8},
};

}  // namespace

const VbeModeEntry* FindVbeMode(uint16_t mode)
{
    for (const VbeModeEntry& m : Modes)
        if (m.mode == mode) return &m;
    return nullptr;
}

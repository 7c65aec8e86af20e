// pc/video_rom.h: where the video BIOS keeps its entries and tables in the ROM at
// C000h, shared by the mode services and the VBE.
#pragma once
#include <cstdint>

#include "platform/far_ptr.h"

constexpr uint16_t VideoRomSegment = 0xC000;
constexpr FarPtr Int10Entry{VideoRomSegment, 0x0040};
constexpr FarPtr WindowFunctionEntry{VideoRomSegment, 0x0060};
constexpr FarPtr OemString{VideoRomSegment, 0x0080};
constexpr FarPtr ModeList{VideoRomSegment, 0x0100};   // MaxListedModes words and FFFFh
constexpr FarPtr Font8x8Rom{VideoRomSegment, 0x1000};
constexpr FarPtr Font8x16Rom{VideoRomSegment, 0x1800};
constexpr uint32_t VideoRomBytes = 0x2800;

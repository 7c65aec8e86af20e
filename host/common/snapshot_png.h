// host/common/snapshot_png.h: snapshots as PNG files: mode 13h as a 320x200 8-bit indexed
// picture whose palette is what the DAC shows, the text screen as 640x400 RGB.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "host/common/screen_render.h"
#include "host/common/screen_state.h"
#include "support/result.h"

// Each fails with one line saying why the file could not be written.
Status WriteIndexedPng(const std::string& path, int width, int height, const uint8_t* pixels,
                       const std::array<Rgb, 256>& palette);
Status WriteRgbPng(const std::string& path, int width, int height, const uint8_t* rgb);
Status WriteSnapshotPng(const std::string& path, const ScreenState& s);

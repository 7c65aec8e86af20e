// tools/keyzone_picture/pcx_writer.h: 8-bit PCX files of the kind the viewer reads.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

// A PCX file, version 5, run-length coded, one plane of 8 bits, the 256-colour palette
// at the end behind its 0Ch marker. pixels holds width x height indexes, rows from the top.
// An odd width is padded with index 0 to an even number of bytes per line; each line is
// coded on its own, as the viewer decodes it. Throws std::invalid_argument for a size of
// 0, above 65535, or that does not match pixels.
std::vector<uint8_t> EncodePcx(int width, int height, std::span<const uint8_t> pixels,
                               const std::array<uint8_t, 768>& palette);

// tests/tools/picture_oracles.h: readers of PCX files that owe nothing to the writer under
// test: netpbm's pcxtoppm and ImageMagick, run as programs, and a line decoder that follows
// the viewer's own rules.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// A file name under the system's temporary folder that no other test process uses.
std::filesystem::path ScratchPath(const std::string& name);

// The picture as red, green, blue bytes, rows from the top, as "pcxtoppm" or "convert"
// sees it; empty, with why set, when the program failed or wrote no 8-bit PPM.
struct RgbPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    std::string why;
};
RgbPicture DecodeWith(const std::string& decoder, const std::filesystem::path& pcx);

// Decodes as the viewer does: the line width from Xmax, each line started afresh. A run
// that goes past the end of its line is a fault here, since the viewer would drop its tail,
// and so is a file whose palette does not follow the picture data at once.
struct IndexPicture {
    int width = 0, height = 0;   // width as the file gives it, without the viewer's padding
    std::vector<uint8_t> pixels;
    std::array<uint8_t, 768> palette{};
    std::string why;
};
IndexPicture DecodeAsTheViewer(const std::vector<uint8_t>& file);

// The pixels mapped through a palette of 256 red, green, blue triples.
std::vector<uint8_t> ToRgb(const std::vector<uint8_t>& pixels, const std::array<uint8_t, 768>& palette);

// tools/keyzone_picture/pcx_writer.cpp: header, run-length coded lines, palette.
#include "tools/keyzone_picture/pcx_writer.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr std::size_t HeaderBytes = 128;
constexpr uint8_t RunFlag = 0xC0;  // a byte with both top bits set is a run count
constexpr int LongestRun = 63;
constexpr uint8_t PaletteMarker = 0x0C;

void PutWord(std::vector<uint8_t>& out, std::size_t at, unsigned v)
{
    out[at] = static_cast<uint8_t>(v & 0xFF);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Runs end at the end of the line: the viewer starts each line afresh, so a run carried
// into the next line would shift that whole line.
void EncodeLine(std::vector<uint8_t>& out, std::span<const uint8_t> line)
{
    std::size_t i = 0;
    while (i < line.size()) {
        const uint8_t v = line[i];
        int run = 1;
        while (i + run < line.size() && line[i + run] == v && run < LongestRun) ++run;
        // A value that looks like a run count must go out as a run, even of one.
        if (run > 1 || v >= RunFlag) out.push_back(static_cast<uint8_t>(RunFlag | run));
        out.push_back(v);
        i += static_cast<std::size_t>(run);
    }
}

}  // namespace

std::vector<uint8_t> EncodePcx(int width, int height, std::span<const uint8_t> pixels,
                               const std::array<uint8_t, 768>& palette)
{
    if (width < 1 || width > 65535 || height < 1 || height > 65535)
        throw std::invalid_argument("PCX sizes run from 1 to 65535");
    if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        throw std::invalid_argument("pixel count does not match the size");
    const unsigned lineBytes = static_cast<unsigned>(width + 1) & ~1u;

    std::vector<uint8_t> out(HeaderBytes, 0);
    out[0] = 10;  // Zsoft
    out[1] = 5;   // version with a 256-colour palette
    out[2] = 1;   // run-length coding
    out[3] = 8;   // bits per pixel and plane
    PutWord(out, 8, static_cast<unsigned>(width - 1));    // Xmax; Xmin and Ymin stay 0
    PutWord(out, 10, static_cast<unsigned>(height - 1));  // Ymax
    PutWord(out, 12, 72);                                 // resolution, dots per inch
    PutWord(out, 14, 72);
    for (std::size_t i = 0; i < 48; ++i) out[16 + i] = palette[i];  // first 16 colours, for old readers
    out[65] = 1;  // planes
    PutWord(out, 66, lineBytes);
    PutWord(out, 68, 1);  // colour palette, not grey
    PutWord(out, 70, static_cast<unsigned>(width));   // screen size the picture was made for
    PutWord(out, 72, static_cast<unsigned>(height));

    std::vector<uint8_t> line(lineBytes, 0);
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        const auto row = pixels.subspan(y * static_cast<std::size_t>(width), static_cast<std::size_t>(width));
        std::copy(row.begin(), row.end(), line.begin());
        EncodeLine(out, line);
    }
    out.push_back(PaletteMarker);
    out.insert(out.end(), palette.begin(), palette.end());
    return out;
}

// tests/tools/picture_oracles.cpp: running the outside decoders and the viewer-rule decoder.
#include "tests/tools/picture_oracles.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

// Turns PCX bytes back into pixels by two separate routes and supplies the file and palette
// helpers the comparison needs. DecodeWith has an outside program write a PPM to a scratch file,
// reads that back and parses it, while DecodeAsTheViewer walks the bytes in memory. Both report
// failure through why, which callers must test first, since the other fields may then be partly
// filled. ToRgb brings index pixels into the form DecodeWith returns, so that the two can be
// compared.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path)
{
    // A file that cannot be opened yields an empty vector, which ParsePpm then refuses for lack of
    // the "P6" word.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::filesystem::path ScratchPath(const std::string& name)
{
    return std::filesystem::temp_directory_path() / ("keyzone_" + std::to_string(getpid()) + "_" + name);
}

namespace {

// P6 with a maxval of 255; header words separated by white space, comments allowed.
bool ParsePpm(const std::vector<uint8_t>& data, RgbPicture& out)
{
    std::size_t at = 0;
    // Returns the next header word and leaves at on the white space that ended it. At the end of
    // the data it returns an empty string, which atoi turns into a size of 0, refused below.
    auto word = [&]() {
        std::string w;
        while (at < data.size()) {
            const char c = static_cast<char>(data[at]);
            if (c == '#') {
                while (at < data.size() && data[at] != '\n') ++at;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                if (!w.empty()) break;
                ++at;
            } else {
                w += c;
                ++at;
            }
        }
        return w;
    };
    if (word() != "P6") return false;
    out.width = std::atoi(word().c_str());
    out.height = std::atoi(word().c_str());
    if (word() != "255") return false;
    // Only one byte may be skipped, as a sample of value 10 or 32 would pass for white space. In
    // "P6\n4 2\n255\n" the last word ends at offset 10 and the samples start at 11.
    ++at;  // the single white space before the samples
    const std::size_t bytes = 3u * static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height);
    if (out.width <= 0 || out.height <= 0 || data.size() < at + bytes) return false;
    out.rgb.assign(data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + bytes));
    return true;
}

// Low byte first: 0x2C 0x01 gives 0x012C, or 300. The caller must make sure that at + 1 lies
// inside the file.
unsigned Word(const std::vector<uint8_t>& f, std::size_t at) { return f[at] | f[at + 1] << 8; }

}  // namespace

RgbPicture DecodeWith(const std::string& decoder, const std::filesystem::path& pcx)
{
    RgbPicture picture;
    // The decoder's name is part of the file name, so the outputs of two decoders for one picture
    // stay apart.
    const auto ppm = ScratchPath(pcx.filename().string() + "." + decoder + ".ppm");
    std::string command;
    // pcxtoppm writes to standard output, while the other form names its output file. There
    // "-depth 8" asks for the maxval of 255 that ParsePpm insists on.
    if (decoder == "pcxtoppm")
        command = "pcxtoppm '" + pcx.string() + "' > '" + ppm.string() + "' 2>/dev/null";
    else
        command = decoder + " '" + pcx.string() + "' -depth 8 'ppm:" + ppm.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) {
        picture.why = decoder + " failed (netpbm and imagemagick are in the Makefile's packages)";
    } else if (!ParsePpm(ReadBytes(ppm), picture)) {
        picture.why = decoder + " wrote no 8-bit PPM";
    }
    std::filesystem::remove(ppm);
    return picture;
}

IndexPicture DecodeAsTheViewer(const std::vector<uint8_t>& file)
{
    IndexPicture picture;
    // With 897 bytes present, the header words can be read and the subtraction of 768 below cannot
    // wrap.
    if (file.size() < 128 + 769) {
        picture.why = "file too short";
        return picture;
    }
    const unsigned xmax = Word(file, 8), ymax = Word(file, 10);
    // Lines are padded to an even length: Xmax 4 (5 pixels) gives 6, Xmax 199 (200 pixels) gives
    // 200.
    const unsigned lineWidth = xmax % 2 == 1 ? xmax + 1 : xmax + 2;
    picture.width = static_cast<int>(xmax + 1);
    picture.height = static_cast<int>(ymax + 1);
    const std::size_t paletteAt = file.size() - 768;
    std::size_t at = 128;
    for (unsigned row = 0; row <= ymax; ++row) {
        std::vector<uint8_t> line;
        while (line.size() < lineWidth) {
            // This also covers the second byte of a run: at is below paletteAt here, so after one
            // step it still points into the file.
            if (at >= paletteAt) {
                picture.why = "picture data runs into the palette at row " + std::to_string(row);
                return picture;
            }
            const uint8_t b = file[at++];
            // The top two bits mark a run and the low six hold its length, at most 63: 0xC5 0x09
            // stands for five 9s.
            if (b >= 0xC0) {
                const uint8_t v = file[at++];
                line.insert(line.end(), b & 0x3F, v);
            } else {
                line.push_back(b);
            }
        }
        // The loop ends only at or past lineWidth, so a difference means overshoot: 4 bytes
        // followed by a run of 5 make 9 in a line of 6.
        if (line.size() != lineWidth) {
            picture.why = "a run crosses the end of row " + std::to_string(row);
            return picture;
        }
        picture.pixels.insert(picture.pixels.end(), line.begin(), line.begin() + picture.width);
    }
    // The marker sits just before the palette, and decoding must have stopped exactly on it; stray
    // bytes in between fail here.
    if (at != paletteAt - 1 || file[at] != 0x0C) {
        picture.why = "the palette marker does not follow the picture data";
        return picture;
    }
    std::copy(file.begin() + static_cast<long>(paletteAt), file.end(), picture.palette.begin());
    return picture;
}

std::vector<uint8_t> ToRgb(const std::vector<uint8_t>& pixels, const std::array<uint8_t, 768>& palette)
{
    std::vector<uint8_t> rgb;
    rgb.reserve(3 * pixels.size());
    // 3 * p is computed as int, so index 200 reaches offset 600 instead of wrapping at 256.
    for (const uint8_t p : pixels) rgb.insert(rgb.end(), palette.begin() + 3 * p, palette.begin() + 3 * p + 3);
    return rgb;
}

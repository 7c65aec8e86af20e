// tests/common/pcx_builder.h: PCX files put together byte by byte, so that a test says
// exactly what it feeds in, broken fields included. It owes nothing to the picture tool's
// writer, whose files the tests check.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The 0Ch marker and the palette behind it, as they end an 8-bit file.
inline void AppendPalette(std::vector<uint8_t>& file, const std::vector<uint8_t>& palette)
{
    file.push_back(0x0C);
    file.insert(file.end(), palette.begin(), palette.end());
}

// A 128-byte header with the fields a test sets (any value, meaningful or not; the rest
// stay 0), the coded lines behind it and the palette last. A test that wants a byte no
// field reaches changes it in what Build gives.
struct PcxFile {
    uint8_t manufacturer = 10, version = 5, encoding = 1, bitsPerPixel = 8, planes = 1;
    uint16_t xmax = 0, ymax = 0;
    // Left out: Xmax + 2, which no line has, so that a decoder taking its line length
    // from this field rather than from Xmax goes wrong.
    std::optional<uint16_t> bytesPerLine;
    std::vector<uint8_t> data;                    // the coded lines
    std::optional<std::vector<uint8_t>> palette;  // 768 bytes for 8-bit pictures

    std::vector<uint8_t> Build() const
    {
        // Header and lines sized at once: GCC 12 at -O3 follows an insert behind a 128-byte
        // vector into a reallocation and warns of a copy past its end (-Warray-bounds).
        std::vector<uint8_t> f(128 + data.size(), 0);
        f[0] = manufacturer;
        f[1] = version;
        f[2] = encoding;
        f[3] = bitsPerPixel;
        f[8] = uint8_t(xmax);
        f[9] = uint8_t(xmax >> 8);
        f[10] = uint8_t(ymax);
        f[11] = uint8_t(ymax >> 8);
        f[65] = planes;
        const uint16_t line = bytesPerLine.value_or(uint16_t(xmax + 2));
        f[66] = uint8_t(line);
        f[67] = uint8_t(line >> 8);
        std::copy(data.begin(), data.end(), f.begin() + 128);
        if (palette) AppendPalette(f, *palette);
        return f;
    }
};

// Palette entry i as (i, 255 - i, 4 * i mod 256): every entry and every byte of it differs.
inline std::vector<uint8_t> DistinctPalette()
{
    std::vector<uint8_t> p(768);
    for (int i = 0; i < 256; ++i) {
        p[std::size_t(3 * i)] = uint8_t(i);
        p[std::size_t(3 * i + 1)] = uint8_t(255 - i);
        p[std::size_t(3 * i + 2)] = uint8_t(4 * i);
    }
    return p;
}

// The coded bytes of one line given as plain values, each on its own: a value of C0h or
// more goes as a run of one, as every encoder writes it.
inline void AppendLiterals(std::vector<uint8_t>& out, const std::vector<uint8_t>& values)
{
    for (uint8_t v : values) {
        if (v >= 0xC0) out.push_back(0xC1);
        out.push_back(v);
    }
}

// One line coded as a PC paint program codes it: equal neighbours as runs of at most 63,
// a lone value below C0h as itself.
inline void AppendRuns(std::vector<uint8_t>& out, const std::vector<uint8_t>& values)
{
    for (std::size_t i = 0; i < values.size();) {
        std::size_t n = 1;
        while (i + n < values.size() && n < 63 && values[i + n] == values[i]) ++n;
        if (n == 1 && values[i] < 0xC0) {
            out.push_back(values[i]);
        } else {
            out.push_back(uint8_t(0xC0 | n));
            out.push_back(values[i]);
        }
        i += n;
    }
}

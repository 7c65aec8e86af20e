// tests/fuzz/make_seeds.cpp: the fuzz targets' starting corpus. Pictures from our own
// generator (the real Keyzone.pcx and small ones), broken ones made by hand, each behind
// the four option bytes of the picture target; key byte streams behind the two option
// bytes of the keyboard target. The pictures that ImageMagick and netpbm make come from
// tool_seeds.sh. Usage: make_fuzz_seeds OUT_DIR KEYZONE_PCX
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/common/pcx_builder.h"
#include "tools/keyzone_picture/pcx_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// Set by main before any seed is made, and read only by Save, so Save must not be called earlier.
fs::path Out;

// Writes one seed as a single file, the option bytes first and the body straight behind them. An
// empty body is allowed and leaves a file of option bytes alone. The folder must exist already,
// since ofstream creates none; a failed open or write ends the program with code 1.
void Save(const std::string& folder, const std::string& name, const Bytes& options, const Bytes& body)
{
    Bytes all = options;
    all.insert(all.end(), body.begin(), body.end());
    std::ofstream out(Out / folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(all.data()), std::streamsize(all.size()));
    if (!out) {
        std::fprintf(stderr, "make_fuzz_seeds: cannot write %s\n", name.c_str());
        std::exit(1);
    }
}

// Picture options: byte 0 centring and video, byte 1 heap, bytes 2-3 read fault.
Bytes PictureOptions(bool centre = false, int video = 0, uint8_t heap = 0, uint16_t faultPlusOne = 0)
{
    // Centring sets both direction bits at once, and the shift binds tighter than the or: centre
    // with video 6 gives 3 | 24 = 27. A heap byte n stands for (n - 1) * 40 bytes. The fault goes
    // high byte first: 700 becomes 0x02, 0xBC and means a fault after 699 bytes.
    return {uint8_t((centre ? 3 : 0) | video << 2), heap, uint8_t(faultPlusOne >> 8), uint8_t(faultPlusOne)};
}

// Each row is made of runs of three equal pixels, and salt is the step from one row to the next.
// With salt 5, row 39 starts at 195, which is above 0xBF, so the encoder also meets values that
// PCX can only store as a run.
Bytes Generated(int w, int h, int salt)
{
    Bytes pixels(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels[std::size_t(y * w + x)] = uint8_t((x / 3 + y * salt) % 256);
    const Bytes distinct = DistinctPalette();
    std::array<uint8_t, 768> palette{};
    std::copy(distinct.begin(), distinct.end(), palette.begin());
    return EncodePcx(w, h, pixels, palette);
}

// A header alone, put together field by field; Plus puts data behind it, WithPalette a
// palette.
Bytes Header(uint8_t bits, uint8_t planes, uint16_t xmax, uint16_t ymax, uint8_t maker = 10, uint8_t version = 5,
             uint8_t encoding = 1)
{
    PcxFile f;
    f.manufacturer = maker;
    f.version = version;
    f.encoding = encoding;
    f.bitsPerPixel = bits;
    f.planes = planes;
    f.xmax = xmax;
    f.ymax = ymax;
    f.bytesPerLine = 0;  // the display never reads it
    return f.Build();
}

// Must be the outermost call: the prediction takes the last 768 bytes of the file as the palette,
// so data added behind it would be read as colours.
Bytes WithPalette(Bytes f)
{
    AppendPalette(f, DistinctPalette());
    return f;
}

// Works on its own copy of a, so calls can be nested to build a stream from several pieces in
// order.
Bytes Plus(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void PictureSeeds(const fs::path& keyzonePcx)
{
    std::ifstream in(keyzonePcx, std::ios::binary);
    const Bytes keyzone{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that cannot be opened gives an empty vector, so this one test catches a wrong path as
    // well as a file that is too short.
    if (keyzone.size() < 1000) {
        std::fprintf(stderr, "make_fuzz_seeds: %s is not the keyboard picture\n", keyzonePcx.c_str());
        std::exit(1);
    }
    Save("pcx", "generator-keyzone", PictureOptions(), keyzone);
    Save("pcx", "generator-keyzone-centred-640x480x8", PictureOptions(true, 1), keyzone);
    Save("pcx", "generator-keyzone-320x200x24", PictureOptions(false, 2), keyzone);
    // Heap byte 200 gives 199 * 40 = 7960 bytes, which caps the read buffer well below its usual
    // limit of 65535.
    Save("pcx", "generator-keyzone-small-heap", PictureOptions(false, 0, 200), keyzone);
    Save("pcx", "generator-1x1", PictureOptions(), Generated(1, 1, 1));
    Save("pcx", "generator-3x5", PictureOptions(true), Generated(3, 5, 7));
    Save("pcx", "generator-64x40", PictureOptions(), Generated(64, 40, 5));
    Save("pcx", "generator-64x40-granularity4", PictureOptions(false, 7), Generated(64, 40, 5));
    Save("pcx", "generator-64x40-15bit", PictureOptions(true, 6), Generated(64, 40, 9));
    Save("pcx", "generator-64x40-16bit", PictureOptions(false, 4), Generated(64, 40, 9));
    Save("pcx", "generator-64x40-32bit", PictureOptions(false, 5), Generated(64, 40, 9));
    // Heap byte 8 gives 280 bytes, just above the 256 below which a report is expected, so the
    // file has to be read through many small refills.
    Save("pcx", "generator-64x40-heap-300", PictureOptions(false, 0, 8), Generated(64, 40, 5));
    Save("pcx", "generator-64x40-read-fault", PictureOptions(false, 0, 0, 700), Generated(64, 40, 5));

    // Hand-made: what a file may get wrong.
    Save("pcx", "hand-shorter-than-header", PictureOptions(), Bytes(100, 10));
    // The header passes the format checks, but the file has only 128 bytes, so the run is expected
    // to end in a run-time error when the 768 palette bytes are wanted.
    Save("pcx", "hand-header-only", PictureOptions(), Header(8, 1, 319, 199));
    Save("pcx", "hand-not-zsoft", PictureOptions(), WithPalette(Header(8, 1, 3, 1, 11)));
    Save("pcx", "hand-version-3", PictureOptions(), WithPalette(Header(8, 1, 3, 1, 10, 3)));
    Save("pcx", "hand-not-run-length", PictureOptions(), WithPalette(Header(8, 1, 3, 1, 10, 5, 0)));
    Save("pcx", "hand-one-bit", PictureOptions(), WithPalette(Header(1, 1, 3, 1)));
    // 128 bits times 2 planes is 256, which is 0 in the byte that holds the depth, so the depth is
    // refused.
    Save("pcx", "hand-depth-wraps-to-0", PictureOptions(), WithPalette(Header(128, 2, 3, 1)));
    Save("pcx", "hand-four-bits", PictureOptions(), WithPalette(Plus(Header(4, 1, 3, 1), {1, 2, 3, 4})));
    // Depth 4 passes the depth check, yet no row is drawn for it and the palette is left alone.
    Save("pcx", "hand-one-bit-four-planes", PictureOptions(), Plus(Header(1, 4, 3, 1), {1, 2, 3, 4}));
    Save("pcx", "hand-one-bit-eight-planes", PictureOptions(), WithPalette(Plus(Header(1, 8, 3, 1), {1, 2, 3, 4, 5, 6, 7, 8})));
    // Each row holds its three planes one after the other. The first row is three runs of four,
    // the second is twelve single values.
    Save("pcx", "hand-24-bit", PictureOptions(), Plus(Header(8, 3, 3, 1), {0xC4, 200, 0xC4, 100, 0xC4, 50, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    Save("pcx", "hand-24-bit-one-plane", PictureOptions(false, 3), Plus(Header(24, 1, 1, 2), {0xC2, 9, 0xC2, 8, 0xC2, 7}));
    // Each pair of 0xC3 bytes is a run of three, so 40 bytes give 60 values. Four rows of six
    // pixels need 72, and the data ends after the first plane of the last row.
    Save("pcx", "hand-24-bit-in-24-bit-mode", PictureOptions(true, 2), Plus(Header(8, 3, 5, 3), Bytes(40, 0xC3)));
    // 0xC0 is a run of length 0: its value byte is used up but no pixel is set, so the row is
    // still 1, 2, 3, 4.
    Save("pcx", "hand-zero-length-runs", PictureOptions(), WithPalette(Plus(Header(8, 1, 3, 0), {0xC0, 77, 0xC0, 66, 1, 2, 3, 4})));
    // The run of 63 starts at the third pixel of a row of four. What is left of it is dropped at
    // the row's end, and the next row starts with 5.
    Save("pcx", "hand-run-past-line-end", PictureOptions(), WithPalette(Plus(Header(8, 1, 3, 1), {1, 2, 0xFF, 9, 5, 6, 7, 8})));
    // An even xmax is rounded up to an even width, here 4 to 6. The twelve bytes are six runs of
    // one, enough for the first of the two rows.
    Save("pcx", "hand-odd-xmax", PictureOptions(true), WithPalette(Plus(Header(8, 1, 4, 1), Bytes(12, 0xC1))));
    Save("pcx", "hand-xmax-320", PictureOptions(), WithPalette(Plus(Header(8, 1, 320, 1), {0xFF, 1, 0xFF, 2, 0xFF, 3, 0xFF, 4})));
    Save("pcx", "hand-data-end-early", PictureOptions(), WithPalette(Plus(Header(8, 1, 63, 63), {0xC5, 30})));
    // The last byte announces a run of nine whose value is missing; the prediction takes 0 for it.
    Save("pcx", "hand-data-end-in-run", PictureOptions(), Plus(Header(8, 1, 7, 0), {3, 0xC9}));
    Save("pcx", "hand-smaller-than-palette", PictureOptions(), Plus(Header(8, 1, 3, 1), Bytes(200, 4)));
    // Width 30002 is more than the 29184 bytes of the line buffer, so values past its end must be
    // decoded without being stored.
    Save("pcx", "hand-wider-than-buffer", PictureOptions(), WithPalette(Plus(Header(8, 1, 30000, 1), {0xFF, 12, 0xFF, 13})));
    Save("pcx", "hand-wider-than-buffer-24-bit", PictureOptions(false, 3), Plus(Header(8, 3, 10000, 0), {0xFF, 12}));
    Save("pcx", "hand-wide-8-bit-in-24-bit-mode", PictureOptions(false, 2), WithPalette(Plus(Header(8, 1, 12000, 0), {0xFF, 12})));
    // Sixteen-bit wrap decides this one: on 200 lines, 200 - 65535 wraps to 201, so the top row is
    // 100 and the last row is 99, and nothing is drawn.
    Save("pcx", "hand-last-row-past-65535", PictureOptions(true), WithPalette(Plus(Header(8, 1, 3, 65535), {1, 2, 3, 4})));
    Save("pcx", "hand-taller-than-screen-centred", PictureOptions(true), WithPalette(Plus(Header(8, 1, 3, 400), {7, 7})));
    // 65534 + 2 wraps to a width of 0, so the rows take no data at all.
    Save("pcx", "hand-huge-and-empty", PictureOptions(), Header(8, 1, 65534, 65534));
    Save("pcx", "hand-heap-40", PictureOptions(false, 0, 2), WithPalette(Plus(Header(8, 1, 3, 1), {1, 2, 3, 4})));
    Save("pcx", "hand-heap-240", PictureOptions(false, 0, 7), WithPalette(Plus(Header(8, 1, 3, 1), {1, 2, 3, 4})));
    Save("pcx", "hand-fault-in-header", PictureOptions(false, 0, 0, 50), WithPalette(Header(8, 1, 3, 1)));
    Save("pcx", "hand-fault-in-palette", PictureOptions(false, 0, 0, 500), WithPalette(Plus(Header(8, 1, 3, 1), {1, 2, 3, 4})));
    Save("pcx", "hand-empty", PictureOptions(), {});
}

// Key options: byte 0 BIOS flags, byte 1 pacing.
Bytes KeyOptions(uint8_t biosFlags = 0x20, uint8_t pacing = 0)
{
    return {biosFlags, pacing};
}

// Make then break of each key, as a typist's keyboard sends them.
Bytes Type(const Bytes& makes)
{
    Bytes out;
    for (uint8_t m : makes) {
        out.push_back(m);
        out.push_back(uint8_t(m | 0x80));
    }
    return out;
}

void KeySeeds()
{
    const Bytes azerty = Type({0x10, 0x11, 0x12, 0x13, 0x14, 0x15});
    Save("keyboard", "type-azerty", KeyOptions(), azerty);
    Save("keyboard", "type-azerty-one-a-frame", KeyOptions(0x20, 0x40), azerty);
    Save("keyboard", "type-azerty-slow", KeyOptions(0x20, 0x30), azerty);
    Save("keyboard", "shift-and-caps", KeyOptions(), Plus(Plus({0x2A}, Type({0x10, 0x03})), Plus({0xAA, 0x3A, 0xBA}, Type({0x11, 0x3A, 0x12}))));
    // In the BIOS flags 0x40 is Caps Lock and 0x20 Num Lock, so both are on before the first key.
    Save("keyboard", "caps-from-bios", KeyOptions(0x60), Type({0x10, 0x47, 0x49}));
    Save("keyboard", "dead-keys", KeyOptions(), Plus(Type({0x1A, 0x12, 0x1A, 0x39}), Plus({0x2A, 0x1A, 0xAA}, Type({0x15, 0x1A, 0x1A, 0x10}))));
    Save("keyboard", "altgr-tilde", KeyOptions(), Plus({0xE0, 0x38, 0x03, 0x83, 0xE0, 0xB8}, Type({0x31, 0x04, 0x0B})));
    Save("keyboard", "keypad-and-num-lock", KeyOptions(0x00), Type({0x47, 0x4C, 0x45, 0x47, 0x4C, 0x52, 0x53, 0x37, 0x4A, 0x4E}));
    Save("keyboard", "extended-keys", KeyOptions(), {0xE0, 0x1C, 0xE0, 0x9C, 0xE0, 0x47, 0xE0, 0xC7, 0xE0, 0x35, 0xE0, 0xB5, 0xE0, 0x5B, 0xE0, 0xDB});
    // Print Screen wraps itself in a false shift, 0xE0 0x2A and 0xE0 0xAA. The plain key behind it
    // shows whether that shift was taken for a real one.
    Save("keyboard", "print-screen", KeyOptions(), {0xE0, 0x2A, 0xE0, 0x37, 0xE0, 0xB7, 0xE0, 0xAA, 0x10, 0x90});
    Save("keyboard", "pause-twice", KeyOptions(), {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5, 0x10, 0x90, 0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5});
    Save("keyboard", "insert-toggles", KeyOptions(), {0xE0, 0x52, 0xE0, 0xD2, 0xE0, 0x52, 0xE0, 0x52, 0xE0, 0xD2});
    Save("keyboard", "locks", KeyOptions(0xF0), Type({0x45, 0x46, 0x45, 0x46, 0x46}));
    Save("keyboard", "function-keys", KeyOptions(), Type({0x3B, 0x3C, 0x44, 0x57, 0x58, 0x29, 0x0E, 0x0F, 0x1C}));
    Save("keyboard", "overrun-then-key", KeyOptions(), Plus(Type({0x10, 0x11}), {0xFF, 0x10, 0x90, 0x12, 0x92}));
    Save("keyboard", "overrun-then-prefix", KeyOptions(), {0x10, 0xFF, 0xE0, 0x48, 0xE0, 0xC8, 0x11, 0x91});
    Save("keyboard", "overrun-in-a-burst", KeyOptions(0x20, 0x0F), Plus(Type({0x10, 0x11, 0x12, 0x13}), Plus({0xFF}, Type({0x14, 0x15}))));
    Save("keyboard", "repeats", KeyOptions(), {0x10, 0x10, 0x10, 0x10, 0x10, 0x90, 0x45, 0x45, 0x45, 0xC5});
    Save("keyboard", "ctrl-letters", KeyOptions(), Plus({0x1D}, Plus(Type({0x2E, 0x10}), {0x9D, 0xE0, 0x1D, 0xE0, 0x9D})));
    Save("keyboard", "escape", KeyOptions(), Plus(Type({0x10, 0x11}), {0x01, 0x81}));
    Save("keyboard", "escape-held", KeyOptions(0x20, 0x40), Plus(Type({0x10}), {0x01}));

    // Fast typing that fills the buffer: 200 letters in batches of 16, no pause between.
    Bytes flood;
    // Make codes only, 0x10 to 0x19 in turn, so each byte is a key press.
    for (int i = 0; i < 200; ++i) flood.push_back(uint8_t(0x10 + i % 10));
    Save("keyboard", "flood-fills-the-buffer", KeyOptions(0x20, 0x0F), flood);
    Save("keyboard", "flood-with-inserts", KeyOptions(0x20, 0x0F), Plus(flood, {0xE0, 0x52, 0xE0, 0x52, 0xFF, 0x10}));
    Save("keyboard", "every-byte", KeyOptions(0x20, 0x07), [] {
        Bytes all;
        // Starts at 2, which leaves out 0x01, the make code of Escape.
        for (int b = 2; b < 256; ++b) all.push_back(uint8_t(b));
        return all;
    }());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_fuzz_seeds OUT_DIR KEYZONE_PCX\n");
        return 2;
    }
    Out = argv[1];
    // Both folders must be there before the first Save; ones that already exist are no error.
    fs::create_directories(Out / "pcx");
    fs::create_directories(Out / "keyboard");
    PictureSeeds(argv[2]);
    KeySeeds();
    return 0;
}

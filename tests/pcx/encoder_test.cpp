// tests/pcx/encoder_test.cpp: pictures written at test time by encoders of other people
// (netpbm and ImageMagick) from pixels we chose, decoded and compared pixel by pixel: an
// 8-bit picture in mode 13h through its palette, a 24-bit one in a 24-bit VBE mode.
#include <cstdlib>

#include "pcx_fixture.h"

namespace {

// A case prints as its name when a check fails.
template <class Case>
    requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

constexpr int Width = 320, Height = 200;

struct Rgb {
    uint8_t r, g, b;
};

// 240 colours whose red bytes all differ, so that no two of them meet in the palette.
Rgb PaletteColour(int k) { return {uint8_t(k * 53), uint8_t(k * 97 + 31), uint8_t(k * 29 + 200)}; }

// Bands of long runs (longer than one run code holds), a stretch where every pixel
// differs from its neighbour, and noise from a fixed generator.
int ColourNumber(int x, int y)
{
    if (y < 60) return (x / 70 + y / 10) % 240;
    if (y < 120) return (x * 7 + y * 3) % 240;
    uint32_t s = uint32_t(x * 7919 + y * 104729);
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return int(s % 240);
}

Rgb TrueColour(int x, int y)
{
    if (y < 50) return {uint8_t(x / 80 * 60), 0xC8, uint8_t(255 - y / 25)};
    if (y < 100) return {uint8_t(x), uint8_t(y * 2), uint8_t(x ^ y)};
    uint32_t s = uint32_t(x * 2654435761u + y * 40503u);
    s ^= s >> 15;
    return {uint8_t(s), uint8_t(s >> 8), uint8_t(s >> 16)};
}

using Picture = std::vector<Rgb>;

Picture PalettedPicture()
{
    Picture p;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) p.push_back(PaletteColour(ColourNumber(x, y)));
    return p;
}

Picture TrueColourPicture()
{
    Picture p;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) p.push_back(TrueColour(x, y));
    return p;
}

struct EncoderCase {
    const char* name;
    const char* command;  // {in} and {out} stand for the two files
    bool trueColour;
};
const EncoderCase EncoderCases[] = {
    {"Netpbm8Bit", "ppmtopcx -8bit {in} > {out}", false},
    {"ImageMagick8Bit", "convert {in} -type Palette {out}", false},
    {"Netpbm24Bit", "ppmtopcx -24bit {in} > {out}", true},
    {"ImageMagick24Bit", "convert {in} -type TrueColor {out}", true},
};

std::string Replace(std::string s, const std::string& what, const std::string& with)
{
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
    return s;
}

// Built by appending: GCC 12 at -O3 takes "'" + s for an overlapping copy (-Wrestrict).
std::string ShellQuoted(const std::string& s)
{
    std::string q = "'";
    q += s;
    q += '\'';
    return q;
}

class EncoderTest : public PcxTest, public testing::WithParamInterface<EncoderCase> {
protected:
    // Writes the picture as a binary PPM and has the encoder turn it into PIC.PCX.
    void Encode(const Picture& picture)
    {
        Bytes ppm;
        const std::string head = "P6\n" + std::to_string(Width) + " " + std::to_string(Height) + "\n255\n";
        ppm.assign(head.begin(), head.end());
        for (const Rgb& c : picture) ppm.insert(ppm.end(), {c.r, c.g, c.b});
        WriteFile("source.ppm", ppm);
        const std::string in = ShellQuoted((Dir() / "source.ppm").string());
        const std::string out = ShellQuoted((Dir() / "pic.pcx").string());
        const std::string command = Replace(Replace(GetParam().command, "{in}", in), "{out}", out) + " 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // The header fields the encoder chose, so that a change of its mind shows as such.
    void ExpectHeader(uint8_t depth)
    {
        std::ifstream f(Dir() / "pic.pcx", std::ios::binary);
        Bytes h(128);
        f.read(reinterpret_cast<char*>(h.data()), 128);
        ASSERT_EQ(h[0], 10);
        ASSERT_EQ(h[1], 5);
        ASSERT_EQ(h[2], 1);
        ASSERT_EQ(uint8_t(h[3] * h[65]), depth);
        ASSERT_EQ(h[8] | h[9] << 8, Width - 1);
        ASSERT_EQ(h[10] | h[11] << 8, Height - 1);
    }
};

TEST_P(EncoderTest, DecodesEveryPixel)
{
    const bool trueColour = GetParam().trueColour;
    const Picture picture = trueColour ? TrueColourPicture() : PalettedPicture();
    Encode(picture);
    ExpectHeader(trueColour ? 24 : 8);

    if (trueColour) {
        MachineProfile profile;
        profile.startMode = 0x10F;  // 320 x 200, 24 bits
        Boot(profile);
    } else {
        BootMode13();
    }
    const auto end = EndOf([] { ShowPcxImage(0, 0, "PIC"_cp); });
    ASSERT_FALSE(end) << end->message;

    const std::span<const uint8_t> vram = Vram();
    const uint8_t* dac = M().VgaState().Dac();
    for (int i = 0; i < Width * Height; ++i) {
        const Rgb want = picture[i];
        if (trueColour) {
            const Bytes got(vram.begin() + 3 * i, vram.begin() + 3 * i + 3);
            ASSERT_EQ(got, (Bytes{want.b, want.g, want.r})) << "x " << i % Width << " y " << i / Width;
        } else {
            const uint8_t* entry = dac + 3 * vram[i];
            const Bytes got(entry, entry + 3);
            ASSERT_EQ(got, (Bytes{uint8_t(want.r >> 2), uint8_t(want.g >> 2), uint8_t(want.b >> 2)}))
                << "x " << i % Width << " y " << i / Width << " index " << int(vram[i]);
        }
    }
    EXPECT_FALSE(ReaderFile.open);
}

INSTANTIATE_TEST_SUITE_P(Pcx, EncoderTest, testing::ValuesIn(EncoderCases),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// tests/pcx/decode_test.cpp: the line decoder as the screen shows it: the width taken from
// Xmax, runs (empty ones, ones past the width), the depths and their plane order, data
// that end early, pictures whose last row lies past 65535, and the palette.
#include "pcx_fixture.h"

namespace {

// A case prints as its name when a check fails.
template <class Case>
    requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// Palette index j of row r of a hand-made picture: never 0, never C0h or above, so every
// value is one byte and a pixel that was not written shows.
uint8_t Index(int r, int j) { return uint8_t(1 + (r * 37 + j) % 191); }

Bytes IndexRow(int r, int width)
{
    Bytes row(width);
    for (int j = 0; j < width; ++j) row[j] = Index(r, j);
    return row;
}

MachineProfile StartIn(uint16_t mode)
{
    MachineProfile p;
    p.startMode = mode;
    return p;
}

constexpr uint16_t Mode640x480x8 = 0x101;
constexpr uint16_t Mode320x200x24 = 0x10F;

Bytes ShiftedPalette()
{
    Bytes dac = DistinctPalette();
    for (uint8_t& v : dac) v = uint8_t(v >> 2);
    return dac;
}

// Three rows, each coded with exactly W values as an encoder that agrees with us on W
// writes them. In a 640-pixel mode, row r starts at 640 r and the pixel at W stays 0.
struct WidthCase {
    const char* name;
    uint16_t xmax;
    int width;
};
const WidthCase WidthCases[] = {
    {"EvenXmaxRoundsUp", 318, 320},
    {"OddXmaxPlusOne", 319, 320},
    {"EvenXmaxPlusTwo", 320, 322},
};

class WidthTest : public PcxTest, public testing::WithParamInterface<WidthCase> {};

TEST_P(WidthTest, DecodesAndWritesWPixelsPerRow)
{
    const WidthCase& c = GetParam();
    Boot(StartIn(Mode640x480x8));
    PcxFile p;
    p.xmax = c.xmax;
    p.ymax = 2;
    for (int r = 0; r < 3; ++r) AppendLiterals(p.data, IndexRow(r, c.width));
    p.palette = DistinctPalette();
    WriteFile("PIC.PCX", p.Build());

    ShowPcxImage(0, 0, "pic"_cp);
    for (int r = 0; r < 3; ++r) {
        for (int j = 0; j < c.width; ++j) ASSERT_EQ(Vram()[640 * r + j], Index(r, j)) << "row " << r << " pixel " << j;
        EXPECT_EQ(Vram()[640 * r + c.width], 0) << "row " << r;
    }
    EXPECT_EQ(Vram()[640 * 3], 0);
}

INSTANTIATE_TEST_SUITE_P(Pcx, WidthTest, testing::ValuesIn(WidthCases),
    [](const auto& info) { return std::string(info.param.name); });

// Only the product of the two fields, in one byte, decides: all three are one plane of
// palette indices per line with the palette at the end, and the picture is given back.
struct EightBitCase {
    const char* name;
    uint8_t bitsPerPixel, planes;
};
const EightBitCase EightBitCases[] = {
    {"EightBitsOnePlane", 8, 1},
    {"OneBitEightPlanes", 1, 8},
    {"ProductModulo256", 8, 33},
};

class EightBitTest : public PcxTest, public testing::WithParamInterface<EightBitCase> {};

TEST_P(EightBitTest, DecodesOnePlaneAndLoadsThePaletteShifted)
{
    Boot(StartIn(Mode640x480x8));
    PcxFile p;
    p.bitsPerPixel = GetParam().bitsPerPixel;
    p.planes = GetParam().planes;
    p.xmax = 5;
    p.ymax = 1;
    AppendLiterals(p.data, IndexRow(0, 6));
    AppendLiterals(p.data, IndexRow(1, 6));
    p.palette = DistinctPalette();
    WriteFile("PIC.PCX", p.Build());
    const uint32_t heapBefore = MemAvail();

    ShowPcxImage(0, 0, "PIC.PCX"_cp);
    EXPECT_EQ(Bytes(Vram().begin(), Vram().begin() + 6), IndexRow(0, 6));
    EXPECT_EQ(Bytes(Vram().begin() + 640, Vram().begin() + 646), IndexRow(1, 6));
    EXPECT_EQ(DacBytes(), ShiftedPalette());
    EXPECT_FALSE(ReaderFile.open);
    EXPECT_EQ(MemAvail(), heapBefore);
}

INSTANTIATE_TEST_SUITE_P(Pcx, EightBitTest, testing::ValuesIn(EightBitCases),
    [](const auto& info) { return std::string(info.param.name); });

// One coded line followed by a plain one: the first must show as expected, and the second
// must start with its own first byte, whatever the first did at its end.
struct RunCase {
    const char* name;
    uint16_t xmax;
    Bytes coded;
    Bytes shown;
};
Bytes Literals318ThenRunOf5()
{
    Bytes coded;
    AppendLiterals(coded, IndexRow(0, 318));
    coded.push_back(0xC5);
    coded.push_back(0x77);
    return coded;
}
Bytes Shown318ThenRun()
{
    Bytes shown = IndexRow(0, 318);
    shown.push_back(0x77);
    shown.push_back(0x77);
    return shown;
}
const RunCase RunCases[] = {
    {"EmptyRunUsesItsValueByte", 3, {0x05, 0xC0, 0x63, 0x06, 0x07, 0x08}, {5, 6, 7, 8}},
    {"EmptyRunsBackToBack", 3, {0xC0, 0x01, 0xC0, 0xC0, 0x09, 0xC4, 0x30}, {9, 0x30, 0x30, 0x30}},
    {"RunOfOneCarriesAHighValue", 3, {0xC1, 0xC0, 0xC1, 0xFF, 0x10, 0x11}, {0xC0, 0xFF, 0x10, 0x11}},
    {"RunPastTheWidthIsNotCarriedOver", 3, {0x01, 0x02, 0xC5, 0x09}, {1, 2, 9, 9}},
    {"LongestRunFillsTheLine", 3, {0xFF, 0x2A}, {42, 42, 42, 42}},
    {"RunOf5At318Of320", 319, Literals318ThenRunOf5(), Shown318ThenRun()},
};

class RunTest : public PcxTest, public testing::WithParamInterface<RunCase> {};

TEST_P(RunTest, ShowsTheLineAndStartsTheNextAfresh)
{
    const RunCase& c = GetParam();
    const int width = int(c.shown.size());
    Boot(StartIn(Mode640x480x8));
    PcxFile p;
    p.xmax = c.xmax;
    p.ymax = 1;
    p.data = c.coded;
    AppendLiterals(p.data, IndexRow(1, width));
    p.palette = DistinctPalette();
    WriteFile("PIC.PCX", p.Build());

    ShowPcxImage(0, 0, "PIC.PCX"_cp);
    EXPECT_EQ(Bytes(Vram().begin(), Vram().begin() + width), c.shown);
    // What a run stored past the width is not shown.
    EXPECT_EQ(Bytes(Vram().begin() + width, Vram().begin() + width + 8), Bytes(8, 0));
    EXPECT_EQ(Bytes(Vram().begin() + 640, Vram().begin() + 640 + width), IndexRow(1, width));
}

INSTANTIATE_TEST_SUITE_P(Pcx, RunTest, testing::ValuesIn(RunCases),
    [](const auto& info) { return std::string(info.param.name); });

// Red, green and blue planes into blue, green, red pixels, in a mode that takes them as
// they stand. The first row's red plane ends in a run past the width, which the green
// plane must not see.
struct TrueColourCase {
    const char* name;
    uint8_t bitsPerPixel, planes;
};
const TrueColourCase TrueColourCases[] = {
    {"EightBitsThreePlanes", 8, 3},
    {"TwentyFourBitsOnePlane", 24, 1},
};

class TrueColourTest : public PcxTest, public testing::WithParamInterface<TrueColourCase> {};

TEST_P(TrueColourTest, StoresEachPixelAsBlueGreenRed)
{
    Boot(StartIn(Mode320x200x24));
    PcxFile p;
    p.bitsPerPixel = GetParam().bitsPerPixel;
    p.planes = GetParam().planes;
    p.xmax = 3;
    p.ymax = 1;
    p.data = {0x10, 0x11, 0xC5, 0x12,  0x20, 0x21, 0x22, 0x23,  0xC1, 0xF0, 0x31, 0x32, 0x33,
              0x40, 0x41, 0x42, 0x43,  0xC4, 0x50,              0x60, 0x61, 0x62, 0x63};
    WriteFile("PIC.PCX", p.Build());

    ShowPcxImage(0, 0, "PIC.PCX"_cp);
    const Bytes row0 = {0xF0, 0x20, 0x10,  0x31, 0x21, 0x11,  0x32, 0x22, 0x12,  0x33, 0x23, 0x12};
    const Bytes row1 = {0x60, 0x50, 0x40,  0x61, 0x50, 0x41,  0x62, 0x50, 0x42,  0x63, 0x50, 0x43};
    EXPECT_EQ(Bytes(Vram().begin(), Vram().begin() + 12), row0);
    EXPECT_EQ(Vram()[12], 0);
    EXPECT_EQ(Bytes(Vram().begin() + 960, Vram().begin() + 972), row1);
    // No palette for a true-colour picture; the buffer keeps the last line.
    EXPECT_EQ(PeekB(PcxLineBuffer.Ptr() + 0), 0x60);
    EXPECT_EQ(PeekB(PcxLineBuffer.Ptr() + 11), 0x43);
}

INSTANTIATE_TEST_SUITE_P(Pcx, TrueColourTest, testing::ValuesIn(TrueColourCases),
    [](const auto& info) { return std::string(info.param.name); });

// The reader stops where the palette begins: the 0Ch marker before it still comes out as
// picture data, the palette never does. What is missing after that is drawn as index 0,
// and the palette still comes from the end of the file.
TEST_F(PcxTest, DataThatEndEarlyGiveIndex0)
{
    BootMode13();
    const std::span<uint8_t> vram = M().Bus().Vram();
    std::fill(vram.begin(), vram.begin() + 64000, 0xAA);
    PcxFile p;
    p.xmax = 3;
    p.ymax = 3;
    p.data = {1, 2, 3, 4, 5, 6};
    // Small values that would show as pixels if the reader went on into the palette.
    Bytes palette(768);
    for (int i = 0; i < 768; ++i) palette[i] = uint8_t(100 + i % 80);
    p.palette = palette;
    WriteFile("PIC.PCX", p.Build());

    ShowPcxImage(0, 0, "PIC.PCX"_cp);
    EXPECT_EQ(Bytes(vram.begin(), vram.begin() + 4), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(Bytes(vram.begin() + 320, vram.begin() + 324), (Bytes{5, 6, 0x0C, 0}));
    EXPECT_EQ(Bytes(vram.begin() + 640, vram.begin() + 644), Bytes(4, 0));
    EXPECT_EQ(Bytes(vram.begin() + 960, vram.begin() + 964), Bytes(4, 0));
    EXPECT_EQ(vram[964], 0xAA);
    EXPECT_EQ(vram[1280], 0xAA);
    for (uint8_t& v : palette) v = uint8_t(v >> 2);
    EXPECT_EQ(DacBytes(), palette);
}

// The last row is y + Ymax in 16 bits. Past 65535 it wraps below y and no row is drawn;
// exactly 65535 draws every row down to it and still comes back.
struct LastRowCase {
    const char* name;
    int16_t y;
    uint16_t ymax;
    bool drawn;
};
const LastRowCase LastRowCases[] = {
    {"LastRowWrapsPast65535", 100, 65500, false},
    {"LastRowJustPast65535", 1, 65535, false},
    {"LastRowIs65535", 0, 65535, true},
};

class LastRowTest : public PcxTest, public testing::WithParamInterface<LastRowCase> {};

TEST_P(LastRowTest, DrawsAllRowsOrNone)
{
    const LastRowCase& c = GetParam();
    BootMode13();
    const std::span<uint8_t> vram = M().Bus().Vram();
    std::fill(vram.begin(), vram.begin() + 64000, 0xAA);
    PcxFile p;
    p.xmax = 3;
    p.ymax = c.ymax;
    p.data = {1, 2, 3, 4, 5, 6, 7, 8};
    p.palette = DistinctPalette();
    WriteFile("PIC.PCX", p.Build());

    const auto end = EndOf([&] { ShowPcxImage(0, c.y, "PIC.PCX"_cp); });
    ASSERT_FALSE(end) << end->message;
    const int top = c.y;
    if (c.drawn) {
        EXPECT_EQ(Bytes(vram.begin(), vram.begin() + 4), (Bytes{1, 2, 3, 4}));
        EXPECT_EQ(Bytes(vram.begin() + 320, vram.begin() + 324), (Bytes{5, 6, 7, 8}));
        EXPECT_EQ(Bytes(vram.begin() + 199 * 320, vram.begin() + 199 * 320 + 4), Bytes(4, 0));
    } else {
        for (int i = 0; i < 64000; ++i) ASSERT_EQ(vram[i], 0xAA) << "offset " << i << ", picture at row " << top;
    }
    EXPECT_EQ(DacBytes(), ShiftedPalette());
    EXPECT_FALSE(ReaderFile.open);
}

INSTANTIATE_TEST_SUITE_P(Pcx, LastRowTest, testing::ValuesIn(LastRowCases),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// tests/pcx/placement_test.cpp: where the picture lands: centring with its unsigned
// halving, a picture larger than the screen with centring asked for, and lines wider than
// the line buffer holds.
#include "pcx_fixture.h"

namespace {

// A case prints as its name when a check fails.
template <class Case>
    requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

uint8_t Index(int r, int j) { return uint8_t(1 + (r * 37 + j) % 191); }

MachineProfile StartIn(uint16_t mode)
{
    MachineProfile p;
    p.startMode = mode;
    return p;
}

// An 8-bit picture of W x (Ymax + 1) palette indices, each line coded with W values.
PcxFile IndexPicture(uint16_t xmax, uint16_t ymax)
{
    PcxFile p;
    p.xmax = xmax;
    p.ymax = ymax;
    const int width = (xmax & 1) ? xmax + 1 : xmax + 2;
    for (int r = 0; r <= ymax; ++r) {
        Bytes row(width);
        for (int j = 0; j < width; ++j) row[j] = Index(r, j);
        AppendLiterals(p.data, row);
    }
    p.palette = DistinctPalette();
    return p;
}

// In the 320 x 200 mode: the whole frame compared with the picture placed at left, top.
struct CentringCase {
    const char* name;
    uint16_t xmax, ymax;
    int16_t x, y;
    int left, top;
};
const CentringCase CentringCases[] = {
    {"BothAxes", 199, 99, -1, -1, 60, 50},
    {"VerticalUsesYmaxNotRowCount", 199, 100, -1, -1, 60, 50},  // 101 rows: 49 if counted
    {"WidthNotXmax", 200, 9, -1, 0, 59, 0},                      // W = 202
    {"OnlyX", 199, 99, -1, 7, 60, 7},
    {"OnlyY", 199, 99, 5, -1, 5, 50},
    {"AnyNegativeMeansCentre", 199, 99, -32768, -2, 60, 50},
};

class CentringTest : public PcxTest, public testing::WithParamInterface<CentringCase> {};

TEST_P(CentringTest, PlacesThePicture)
{
    const CentringCase& c = GetParam();
    BootMode13();
    WriteFile("PIC.PCX", IndexPicture(c.xmax, c.ymax).Build());

    ShowPcxImage(c.x, c.y, "PIC.PCX"_cp);
    const int width = (c.xmax & 1) ? c.xmax + 1 : c.xmax + 2;
    Bytes expected(64000, 0);
    for (int r = 0; r <= c.ymax; ++r)
        for (int j = 0; j < width; ++j) expected[(c.top + r) * 320 + c.left + j] = Index(r, j);
    const Bytes frame(Vram().begin(), Vram().begin() + 64000);
    for (int i = 0; i < 64000; ++i)
        ASSERT_EQ(frame[i], expected[i]) << "row " << i / 320 << " column " << i % 320;
}

INSTANTIATE_TEST_SUITE_P(Pcx, CentringTest, testing::ValuesIn(CentringCases),
    [](const auto& info) { return std::string(info.param.name); });

// 400 x 250 centred on 320 x 200: the unsigned halving puts it at (32728, 32743), whose
// rows lie some 10 MiB into a video memory of 4. Nothing may be written anywhere, and the
// palette is still loaded.
TEST_F(PcxTest, CentringALargerPictureWritesNothing)
{
    BootMode13();
    WriteFile("PIC.PCX", IndexPicture(399, 249).Build());

    const auto end = EndOf([] { ShowPcxImage(-1, -1, "PIC.PCX"_cp); });
    ASSERT_FALSE(end) << end->message;
    const std::span<const uint8_t> vram = Vram();
    EXPECT_EQ(std::count(vram.begin(), vram.end(), 0), std::ptrdiff_t(vram.size()));
    EXPECT_EQ(PeekB(PcxLineBuffer.Ptr() + 3), DistinctPalette()[3] >> 2);
    EXPECT_EQ(M().VgaState().Dac()[3], DistinctPalette()[3] >> 2);
}

// Lines wider than PcxLineBuffer: every value of a line is still taken from the file, so
// the next line starts at its own bytes, but only the part that the buffer holds is kept
// and written, and nothing lands behind the buffer.
struct WideCase {
    const char* name;
    uint16_t mode, xmax;
    uint8_t bitsPerPixel, planes;
    int shownPixels, bytesPerPixel, screenWidth;
};
const WideCase WideCases[] = {
    {"PalettedLineOf30000", 0x107, 29999, 8, 1, 29184, 1, 1280},
    {"PalettedLineOf29186", 0x107, 29185, 8, 1, 29184, 1, 1280},
    {"TrueColourLineOf10000", 0x11B, 9999, 8, 3, 9728, 3, 1280},
};

// Value j of plane p of row r: never 0, below C0h, and different in every plane.
uint8_t PlaneValue(int r, int p, int j) { return uint8_t(1 + (j * (p + 1) + 11 * r + 5 * p) % 191); }

class WideLineTest : public PcxTest, public testing::WithParamInterface<WideCase> {};

TEST_P(WideLineTest, KeepsWhatTheBufferHoldsAndStaysInStep)
{
    const WideCase& c = GetParam();
    Boot(StartIn(c.mode));
    const int width = c.xmax + 1;
    const int planes = c.bytesPerPixel;
    PcxFile p;
    p.bitsPerPixel = c.bitsPerPixel;
    p.planes = c.planes;
    p.xmax = c.xmax;
    p.ymax = 1;
    for (int r = 0; r < 2; ++r)
        for (int pl = 0; pl < planes; ++pl) {
            Bytes values(width);
            for (int j = 0; j < width; ++j) values[j] = PlaneValue(r, pl, j);
            AppendLiterals(p.data, values);
        }
    if (c.bitsPerPixel * c.planes == 8) p.palette = DistinctPalette();
    WriteFile("PIC.PCX", p.Build());

    const auto end = EndOf([] { ShowPcxImage(0, 0, "PIC.PCX"_cp); });
    ASSERT_FALSE(end) << end->message;

    // Byte b of pixel j of row r as the screen takes it: blue, green, red for true colour.
    auto screenByte = [&](int r, int j, int b) { return PlaneValue(r, planes - 1 - b, j); };
    // The rows overlap: row 1 starts one screen line in and is written over row 0.
    const int rowBytes = c.shownPixels * c.bytesPerPixel;
    const int lineBytes = c.screenWidth * c.bytesPerPixel;
    for (int i = 0; i < lineBytes; ++i)
        ASSERT_EQ(Vram()[i], screenByte(0, i / c.bytesPerPixel, i % c.bytesPerPixel)) << "row 0 byte " << i;
    for (int i = 0; i < rowBytes; ++i)
        ASSERT_EQ(Vram()[lineBytes + i], screenByte(1, i / c.bytesPerPixel, i % c.bytesPerPixel)) << "row 1 byte " << i;
    EXPECT_EQ(Vram()[lineBytes + rowBytes], 0);

    // What the buffer would have held past its end, had it been larger.
    Bytes overflow;
    for (int at = PcxLineBufferBytes; at < width * c.bytesPerPixel; ++at)
        overflow.push_back(screenByte(1, at / c.bytesPerPixel, at % c.bytesPerPixel));
    Bytes behind;
    const uint32_t bufferEnd = PcxLineBuffer.Ptr().Linear() + PcxLineBufferBytes;
    for (std::size_t k = 0; k < overflow.size(); ++k) behind.push_back(M().Peek(bufferEnd + uint32_t(k)));
    EXPECT_NE(behind, overflow);
}

INSTANTIATE_TEST_SUITE_P(Pcx, WideLineTest, testing::ValuesIn(WideCases),
    [](const auto& info) { return std::string(info.param.name); });

// An 8-bit picture in a true-colour mode: the row writer takes three bytes a pixel from the
// buffer, so a line is cut to the 9728 pixels whose bytes the buffer holds, not to its
// 29184 indices; nothing from behind the buffer reaches the screen.
TEST_F(PcxTest, PalettedLineInATrueColourModeStaysInsideTheBuffer)
{
    Boot(StartIn(0x112));  // 640 x 480, 24 bits
    const std::span<uint8_t> vram = M().Bus().Vram();
    std::fill(vram.begin(), vram.begin() + 65536, 0xAA);
    PcxFile p;
    p.xmax = 11999;
    p.ymax = 0;
    Bytes values(12000);
    for (int j = 0; j < 12000; ++j) values[j] = Index(0, j);
    AppendLiterals(p.data, values);
    p.palette = DistinctPalette();
    WriteFile("PIC.PCX", p.Build());

    const auto end = EndOf([] { ShowPcxImage(0, 0, "PIC.PCX"_cp); });
    ASSERT_FALSE(end) << end->message;
    // The buffer holds the line's 12000 indices and, behind them, the zeros it started with.
    for (int i = 0; i < 12000; ++i) ASSERT_EQ(vram[i], Index(0, i)) << "byte " << i;
    for (int i = 12000; i < 9728 * 3; ++i) ASSERT_EQ(vram[i], 0) << "byte " << i;
    for (int i = 9728 * 3; i < 12000 * 3; ++i) ASSERT_EQ(vram[i], 0xAA) << "byte " << i;
}

// Rows that start below the screen are never seen and are not drawn: a header that claims
// 65536 rows of 65534 pixels, with no data behind it, is done once the screen's 200 rows
// are, instead of writing zeros for hours where nothing shows.
struct BelowScreenCase {
    const char* name;
    uint16_t xmax;
    Bytes data;    // the first rows' values; every row after them is index 0
    int rowBytes;  // what each row writes from its start
};
const BelowScreenCase BelowScreenCases[] = {
    {"NarrowPicture", 3, {1, 2, 3, 4, 5, 6, 7, 8}, 4},
    {"WiderThanTheBufferWithoutData", 65533, {}, 29184},
};

class BelowScreenTest : public PcxTest, public testing::WithParamInterface<BelowScreenCase> {};

TEST_P(BelowScreenTest, StopsAtTheScreensLastRow)
{
    const BelowScreenCase& c = GetParam();
    BootMode13();
    const std::span<uint8_t> vram = M().Bus().Vram();
    std::fill(vram.begin(), vram.begin() + (1 << 20), 0xAA);
    PcxFile p;
    p.xmax = c.xmax;
    p.ymax = 65535;
    p.data = c.data;
    WriteFile("PIC.PCX", p.Build());  // no palette: the file is shorter than one

    const auto end = EndOf([] { ShowPcxImage(0, 0, "PIC.PCX"_cp); });
    ASSERT_TRUE(end);
    EXPECT_EQ(end->kind, EndKind::RunTimeError) << end->message;  // the palette read
    Bytes expected(1 << 20, 0xAA);
    for (int r = 0; r < 200; ++r)
        for (int j = 0; j < c.rowBytes; ++j) {
            const std::size_t k = std::size_t(r * c.rowBytes + j);
            expected[std::size_t(r * 320 + j)] = k < c.data.size() ? c.data[k] : 0;
        }
    for (int i = 0; i < (1 << 20); ++i) ASSERT_EQ(vram[i], expected[i]) << "byte " << i;
}

INSTANTIATE_TEST_SUITE_P(Pcx, BelowScreenTest, testing::ValuesIn(BelowScreenCases),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

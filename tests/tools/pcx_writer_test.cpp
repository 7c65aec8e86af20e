// tests/tools/pcx_writer_test.cpp: the PCX writer on small pictures that show its hard
// cases (long runs, values that look like run counts, odd widths), read back by netpbm,
// ImageMagick and the viewer's line rules.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/tools/picture_oracles.h"
#include "tools/keyzone_picture/pcx_writer.h"

namespace {

// Every index its own colour, so that any pixel read back with the wrong index shows.
std::array<uint8_t, 768> TestPalette()
{
    std::array<uint8_t, 768> p{};
    // The first byte alone tells all 256 entries apart; the other two vary as well, so swapped
    // channels show too. The cast keeps the low 8 bits: entry 100 is (100, 155, 188), since 700 -
    // 512 = 188.
    for (unsigned i = 0; i < 256; ++i) {
        p[3 * i] = static_cast<uint8_t>(i);
        p[3 * i + 1] = static_cast<uint8_t>(255 - i);
        p[3 * i + 2] = static_cast<uint8_t>(i * 7);
    }
    return p;
}

struct RoundTripCase {
    const char* name;
    int width, height;
    std::vector<uint8_t> pixels;
};
// GoogleTest finds this by argument lookup and prints the case name in its messages instead of a
// dump of the struct's bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

// Lays the runs end to end without regard to rows. At width 200, {200, 9}, {130, 0xC5}, {70, 3}
// gives one row of 9s, then a row that changes value at column 130.
std::vector<uint8_t> Repeat(std::initializer_list<std::pair<int, uint8_t>> runs)
{
    std::vector<uint8_t> v;
    for (auto [n, value] : runs) v.insert(v.end(), static_cast<std::size_t>(n), value);
    return v;
}

std::vector<uint8_t> Ramp(int n)
{
    std::vector<uint8_t> v;
    for (int i = 0; i < n; ++i) v.push_back(static_cast<uint8_t>(i));
    return v;
}

// Each pixel list must hold width * height entries. A run count has six bits, so 200 equal pixels
// need at least four runs (3 * 63 + 11). A lone value from 0xC0 up would read as a count, so it
// has to be coded as a run of one: 0xC1 0xC0.
const RoundTripCase RoundTripCases[] = {
    {"OddWidthIsPadded", 5, 3, {1, 2, 3, 4, 5, 6, 6, 6, 6, 6, 0xC0, 0xC1, 7, 0xFF, 0xFF}},
    {"RunsLongerThan63AreSplit", 200, 2, Repeat({{200, 9}, {130, 0xC5}, {70, 3}})},
    {"EveryValueAloneOnce", 256, 1, Ramp(256)},
    {"RunOfTheHighestValue", 64, 2, Repeat({{128, 0xFF}})},
    {"RunsStopAtTheEndOfEachLine", 10, 3, Repeat({{30, 17}})},
    {"OnePixelThatLooksLikeACount", 1, 1, {0xC0}},
};

class PcxRoundTripTest : public testing::TestWithParam<RoundTripCase> {};

TEST_P(PcxRoundTripTest, ReadsBackToTheSamePixels)
{
    const RoundTripCase& c = GetParam();
    const auto palette = TestPalette();
    const auto file = EncodePcx(c.width, c.height, c.pixels, palette);

    const IndexPicture viewer = DecodeAsTheViewer(file);
    // Checked first because a failed decode can leave the pixels half filled.
    ASSERT_EQ(viewer.why, "");
    EXPECT_EQ(viewer.pixels, c.pixels);
    EXPECT_EQ(viewer.palette, palette);

    const auto path = ScratchPath(std::string(c.name) + ".pcx");
    WriteBytes(path, file);
    for (const char* decoder : {"pcxtoppm", "convert"}) {
        SCOPED_TRACE(decoder);
        const RgbPicture seen = DecodeWith(decoder, path);
        ASSERT_EQ(seen.why, "");
        EXPECT_EQ(seen.width, c.width);
        EXPECT_EQ(seen.height, c.height);
        EXPECT_EQ(seen.rgb, ToRgb(c.pixels, palette));
    }
    std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Writer, PcxRoundTripTest, testing::ValuesIn(RoundTripCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PcxWriterTest, HeaderIsTheOneTheViewerAccepts)
{
    const auto palette = TestPalette();
    const auto file = EncodePcx(5, 3, std::vector<uint8_t>(15, 1), palette);
    // Header, marker and palette take 897 bytes. The fixed offsets and the subtractions from the
    // end below rely on this, and the strict comparison also demands at least one byte of picture
    // data.
    ASSERT_GT(file.size(), 128u + 769u);
    EXPECT_EQ(file[0], 10);  // Zsoft
    EXPECT_EQ(file[1], 5);   // version
    EXPECT_EQ(file[2], 1);   // run-length coding
    EXPECT_EQ(file[3], 8);   // bits per pixel
    for (int at : {4, 5, 6, 7, 9, 11}) EXPECT_EQ(file[at], 0) << "offset " << at;  // Xmin, Ymin, high bytes
    EXPECT_EQ(file[8], 4);   // Xmax
    EXPECT_EQ(file[10], 2);  // Ymax
    EXPECT_EQ(file[65], 1);  // one plane
    EXPECT_EQ(file[66], 6);  // bytes per line: 5 made even
    EXPECT_EQ(file[67], 0);
    EXPECT_EQ(file[file.size() - 769], 0x0C);
    EXPECT_TRUE(std::equal(palette.begin(), palette.end(), file.end() - 768));
}

struct BadSizeCase {
    const char* name;
    int width, height;
    std::size_t pixels;
};
void PrintTo(const BadSizeCase& c, std::ostream* os) { *os << c.name; }
// The first three cases give exactly width * height pixels, so only the dimensions can cause the
// refusal. The last two miss 4 * 4 = 16 by one on either side.
const BadSizeCase BadSizeCases[] = {
    {"NoColumns", 0, 4, 0},
    {"NoRows", 4, 0, 0},
    {"WiderThanAWord", 65536, 1, 65536},
    {"PixelMissing", 4, 4, 15},
    {"PixelTooMany", 4, 4, 17},
};
class PcxBadSizeTest : public testing::TestWithParam<BadSizeCase> {};

TEST_P(PcxBadSizeTest, IsRefused)
{
    const BadSizeCase& c = GetParam();
    // The parentheses matter: braces would make a vector of two elements instead of c.pixels
    // elements of value 1.
    EXPECT_THROW(EncodePcx(c.width, c.height, std::vector<uint8_t>(c.pixels, 1), TestPalette()),
                 std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(Writer, PcxBadSizeTest, testing::ValuesIn(BadSizeCases),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

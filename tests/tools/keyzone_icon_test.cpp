// tests/tools/keyzone_icon_test.cpp: the desktop icons that the build drew, read back from
// their PNG files and held against the Keyzone.pcx of the same build, decoded as the viewer
// decodes it: pixel for pixel at 48, and scaled without losing or doubling any of the crop
// at the larger sizes.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <map>
#include <set>

#include "app/viewer_colours.h"
#include "tests/tools/picture_oracles.h"
#include "tools/keyzone_picture/icon.h"
#include "tools/keyzone_picture/layout.h"

namespace {

struct Rgb {
    uint8_t r, g, b;
    friend bool operator==(Rgb, Rgb) = default;
};

struct Icon {
    int size = 0;
    std::vector<uint8_t> rgb;
    Rgb At(int x, int y) const
    {
        const std::size_t i = std::size_t((y * size + x) * 3);
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

Icon ReadIcon(int size)
{
    const std::string path = std::string(KEYZONE_ICONS_DIR) + "/hicolor/" + std::to_string(size) + "x" +
                             std::to_string(size) + "/apps/" + KEYZONE_APP_ID + ".png";
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Icon icon;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return icon;
    EXPECT_EQ(image.width, image.height) << path;
    image.format = PNG_FORMAT_RGB;
    icon.rgb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, icon.rgb.data(), 0, nullptr)) icon.size = int(image.width);
    return icon;
}

const IndexPicture& Picture()
{
    static const IndexPicture picture = DecodeAsTheViewer(ReadBytes(KEYZONE_PCX_PATH));
    return picture;
}

uint8_t IndexAt(int x, int y) { return Picture().pixels[std::size_t(y * 320 + x)]; }

// What the crop shows at (x, y): the picture's colour, but the viewer's green on the key
// that the icon shows held.
Rgb CropColour(const PixelRect& crop, int x, int y)
{
    const uint8_t index = IndexAt(crop.x + x, crop.y + y);
    if (index == IconHeldKey)
        return {uint8_t(KeyHeldColour.red * 255 / 63), uint8_t(KeyHeldColour.green * 255 / 63),
                uint8_t(KeyHeldColour.blue * 255 / 63)};
    const auto& p = Picture().palette;
    return {p[3u * index], p[3u * index + 1], p[3u * index + 2]};
}

const PixelRect Crop = IconCrop(KeyzoneLayout());

TEST(Icon, At48ItIsTheCropPixelForPixel)
{
    ASSERT_TRUE(Picture().why.empty()) << Picture().why;
    const Icon icon = ReadIcon(48);
    ASSERT_EQ(icon.size, 48);
    ASSERT_EQ(Crop.w, 48);
    int held = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            ASSERT_EQ(icon.At(x, y), CropColour(Crop, x, y)) << x << "," << y;
            held += IndexAt(Crop.x + x, Crop.y + y) == IconHeldKey;
        }
    EXPECT_GT(held, 100) << "the held key hardly shows";
}

// Small enough to read at 48: whole keys with their legends, the held one among them, not
// the whole picture squeezed.
TEST(Icon, TheCropHoldsWholeKeys)
{
    std::map<uint8_t, int> inside, everywhere;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const uint8_t index = IndexAt(x, y);
            if (index < FirstKeyIndex || index > LastKeyIndex) continue;
            ++everywhere[index];
            if (Crop.Contains(x, y)) ++inside[index];
        }
    std::set<uint8_t> whole;
    for (const auto& [index, count] : inside)
        if (count == everywhere[index]) whole.insert(index);
    EXPECT_GE(whole.size(), 8u);  // three rows of letter keys, the lower ones staggered
    EXPECT_LE(whole.size(), 16u);
    EXPECT_TRUE(whole.count(IconHeldKey));
    EXPECT_TRUE(whole.count(IconAnchorKey));
}

class LargeIconTest : public testing::TestWithParam<int> {};

// Where an icon pixel lies inside one pixel of the crop it is that pixel's colour; and
// each colour keeps its share of the whole, so no row or column of the crop was dropped
// or doubled.
TEST_P(LargeIconTest, KeepsEveryPixelsShare)
{
    const int size = GetParam();
    const Icon icon = ReadIcon(size);
    ASSERT_EQ(icon.size, size);
    const double scale = double(Crop.w) / size;
    double iconSum[3] = {}, cropSum[3] = {};
    int exact = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Rgb c = icon.At(x, y);
            iconSum[0] += c.r, iconSum[1] += c.g, iconSum[2] += c.b;
            const int sx = int(std::floor(x * scale)), sy = int(std::floor(y * scale));
            if (std::floor((x + 1) * scale - 1e-9) == sx && std::floor((y + 1) * scale - 1e-9) == sy) {
                ++exact;
                ASSERT_EQ(c, CropColour(Crop, sx, sy)) << x << "," << y;
            }
        }
    for (int y = 0; y < Crop.h; ++y)
        for (int x = 0; x < Crop.w; ++x) {
            const Rgb c = CropColour(Crop, x, y);
            cropSum[0] += c.r, cropSum[1] += c.g, cropSum[2] += c.b;
        }
    EXPECT_GT(exact, size * size / 2);
    for (int ch = 0; ch < 3; ++ch)
        EXPECT_NEAR(iconSum[ch] / (size * size), cropSum[ch] / (Crop.w * Crop.h), 0.5) << "channel " << ch;
}

INSTANTIATE_TEST_SUITE_P(Icon, LargeIconTest, testing::Values(128, 256),
    [](const auto& info) { return std::to_string(info.param) + "Pixels"; });

}  // namespace

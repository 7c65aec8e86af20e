// tests/tools/keyzone_picture_test.cpp: the Keyzone.pcx that the build made, looked at as
// the viewer and its user will: it decodes the same everywhere, every key of a French
// 105-key keyboard is there in its own palette entry and in its place, every key but the
// space bar carries a legend that stays on it and reads in each of its colours, the places
// of the viewer's texts are left free, and those texts read on the picture's colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "app/viewer_colours.h"
#include "tests/tools/legend_font_fixture.h"
#include "tests/tools/picture_oracles.h"
#include "tools/keyzone_picture/layout.h"
#include "tools/keyzone_picture/palette.h"
#include "tools/keyzone_picture/picture.h"

namespace {

const std::filesystem::path PicturePath = KEYZONE_PCX_PATH;

const IndexPicture& Picture()
{
    static const IndexPicture picture = DecodeAsTheViewer(ReadBytes(PicturePath));
    return picture;
}

uint8_t At(int x, int y) { return Picture().pixels[static_cast<std::size_t>(y * 320 + x)]; }

bool IsKeyIndex(uint8_t v) { return v >= 1 && v <= 222; }

// The scan index of every key of the French 105-key keyboard, by set-1 make code (plus 128
// behind E0h), and 100 for Pause.
const std::vector<uint8_t> FrenchKeyboard = {
    1, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 87, 88, 183, 70, 100,
    41, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 210, 199, 201, 69, 181, 55, 74,
    15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 211, 207, 209, 71, 72, 73, 78,
    58, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 43, 75, 76, 77,
    42, 86, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 200, 79, 80, 81, 156,
    29, 219, 56, 57, 184, 220, 221, 157, 203, 208, 205, 82, 83,
};

struct Box {
    int left = 320, top = 200, right = -1, bottom = -1;  // inclusive
    int pixels = 0;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

const std::map<uint8_t, Box>& KeyBoxes()
{
    static const std::map<uint8_t, Box> boxes = [] {
        std::map<uint8_t, Box> b;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) {
                const uint8_t v = At(x, y);
                if (!IsKeyIndex(v)) continue;
                Box& k = b[v];
                k.left = std::min(k.left, x), k.right = std::max(k.right, x);
                k.top = std::min(k.top, y), k.bottom = std::max(k.bottom, y);
                ++k.pixels;
            }
        return b;
    }();
    return boxes;
}

class KeyzonePictureTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(Picture().why, "") << PicturePath; }
};

TEST_F(KeyzonePictureTest, IsTheDrawnKeyboardAtTheScreenSize)
{
    const auto file = ReadBytes(PicturePath);
    EXPECT_EQ(Picture().width, 320);
    EXPECT_EQ(Picture().height, 200);
    EXPECT_EQ(file[3], 8);                     // bits per pixel
    EXPECT_EQ(file[65], 1);                    // planes
    EXPECT_EQ(file[66] | file[67] << 8, 320);  // bytes per line
    EXPECT_EQ(Picture().pixels, DrawKeyzonePicture(KeyzoneLayout(), ShippedLegendFont()));
}

class OutsideDecoderTest : public KeyzonePictureTest, public testing::WithParamInterface<const char*> {};

TEST_P(OutsideDecoderTest, SeesTheSamePixels)
{
    const RgbPicture seen = DecodeWith(GetParam(), PicturePath);
    ASSERT_EQ(seen.why, "");
    EXPECT_EQ(seen.width, 320);
    EXPECT_EQ(seen.height, 200);
    EXPECT_EQ(seen.rgb, ToRgb(DrawKeyzonePicture(KeyzoneLayout(), ShippedLegendFont()), KeyzonePalette()));
}

INSTANTIATE_TEST_SUITE_P(Keyzone, OutsideDecoderTest, testing::Values("pcxtoppm", "convert"),
    [](const auto& info) { return std::string(info.param); });

TEST_F(KeyzonePictureTest, KeysStartInTheViewersKeyUpColours)
{
    // As the viewer loads it: each byte shifted right by 2 into the DAC's 6 bits.
    const auto& p = Picture().palette;
    for (int i = 1; i <= 222; ++i) {
        const int r = p[3 * i] >> 2, g = p[3 * i + 1] >> 2, b = p[3 * i + 2] >> 2;
        if (i == 100)
            EXPECT_TRUE(r == 63 && g == 63 && b == 0) << "Pause " << r << "," << g << "," << b;
        else
            EXPECT_TRUE(r == 63 && g == 0 && b == 0) << "entry " << i << ": " << r << "," << g << "," << b;
    }
}

TEST_F(KeyzonePictureTest, EveryKeyHasItsIndexAndNothingElseUsesOne)
{
    ASSERT_EQ(FrenchKeyboard.size(), 105u);
    std::vector<uint8_t> used;
    for (const auto& [index, box] : KeyBoxes()) used.push_back(index);
    std::vector<uint8_t> expected = FrenchKeyboard;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(used, expected);
    // Enough of each key shows its colour for a press to be seen: at least 8 by 8.
    for (const auto& [index, box] : KeyBoxes()) EXPECT_GE(box.pixels, 64) << "key " << int(index);
}

TEST_F(KeyzonePictureTest, KeyPixelsLieOnlyOnTheirKey)
{
    // A key's index elsewhere would light up a second place when the key is pressed.
    for (const auto& [index, box] : KeyBoxes()) {
        const int area = box.Width() * box.Height();
        if (index == 28) {
            EXPECT_LT(box.pixels, area) << "Enter should be an L";  // its foot is narrower
        } else {
            int other = 0;  // pixels of another key or of the background inside its box
            for (int y = box.top; y <= box.bottom; ++y)
                for (int x = box.left; x <= box.right; ++x)
                    if (At(x, y) != index && At(x, y) != LegendColour) ++other;
            EXPECT_EQ(other, 0) << "key " << int(index) << " is not one rectangle";
        }
    }
}

TEST_F(KeyzonePictureTest, LeavesTheTextPlacesFree)
{
    for (int y = 96; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_FALSE(IsKeyIndex(At(x, y))) << "key index at " << x << "," << y;
    // Labels, lock values and the character line are drawn here, transparently in part:
    // one plain colour under them reads the same everywhere.
    const uint8_t background = At(0, 110);
    for (int y = 110; y <= 191; ++y)
        for (int x = 0; x <= 175; ++x) ASSERT_EQ(At(x, y), background) << x << "," << y;
}

// Keys in the order a row of the keyboard shows them, left to right, or a column, top to
// bottom: each must clear the one before it and share its row (or column) with it.
struct PlaceCase {
    const char* name;
    bool across;
    std::vector<uint8_t> keys;
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }
const PlaceCase PlaceCases[] = {
    {"FunctionRow", true, {1, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 87, 88, 183, 70, 100}},
    {"NumberRow", true, {41, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 210, 199, 201, 69, 181, 55, 74}},
    {"AzertyRow", true, {15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 211, 207, 209, 71, 72, 73, 78}},
    {"QsdfRow", true, {58, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 43, 75, 76, 77}},
    {"WxcvRow", true, {42, 86, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 200, 79, 80, 81, 156}},
    {"SpaceRow", true, {29, 219, 56, 57, 184, 220, 221, 157, 203, 208, 205, 82, 83}},
    {"LeftEdge", false, {1, 41, 15, 58, 42, 29}},
    {"ACornerOfTheLetters", false, {16, 30, 44}},
    {"EnterBesideItsKeys", false, {14, 28, 54}},
    {"InsertOverDelete", false, {210, 211}},
    {"UpOverDown", false, {200, 208}},
    {"KeypadLeftColumn", false, {69, 71, 75, 79, 82}},
    {"KeypadRightColumn", false, {74, 78, 156}},
};

class KeyPlaceTest : public KeyzonePictureTest, public testing::WithParamInterface<PlaceCase> {};

TEST_P(KeyPlaceTest, FollowsTheFrenchKeyboard)
{
    const PlaceCase& c = GetParam();
    const auto& boxes = KeyBoxes();
    for (std::size_t i = 1; i < c.keys.size(); ++i) {
        ASSERT_TRUE(boxes.contains(c.keys[i - 1]) && boxes.contains(c.keys[i]));
        const Box& a = boxes.at(c.keys[i - 1]);
        const Box& b = boxes.at(c.keys[i]);
        if (c.across) {
            EXPECT_LT(a.right, b.left) << int(c.keys[i - 1]) << " before " << int(c.keys[i]);
            EXPECT_TRUE(a.top <= b.bottom && b.top <= a.bottom) << int(c.keys[i]) << " left its row";
        } else {
            EXPECT_LT(a.bottom, b.top) << int(c.keys[i - 1]) << " over " << int(c.keys[i]);
            EXPECT_TRUE(a.left <= b.right && b.left <= a.right) << int(c.keys[i]) << " left its column";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Keyzone, KeyPlaceTest, testing::ValuesIn(PlaceCases),
    [](const auto& info) { return std::string(info.param.name); });

// Sizes in letter keys, as on the keyboard: a key n keys wide spans n steps of the grid
// less the gap, so (width + gap) / (letter width + gap) is n.
struct SizeCase {
    const char* name;
    uint8_t index;
    double across, down;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }
const SizeCase SizeCases[] = {
    {"Backspace", 14, 2, 1},     {"Tab", 15, 1.5, 1},       {"Enter", 28, 1.5, 2},
    {"CapsLock", 58, 1.75, 1},   {"LeftShift", 42, 1.25, 1}, {"RightShift", 54, 2.75, 1},
    {"LeftCtrl", 29, 1.25, 1},   {"Space", 57, 6.25, 1},    {"KeypadPlus", 78, 1, 2},
    {"KeypadEnter", 156, 1, 2},  {"KeypadZero", 82, 2, 1},  {"Escape", 1, 1, 1},
};

class KeySizeTest : public KeyzonePictureTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(KeySizeTest, MatchesTheKeyboard)
{
    const SizeCase& c = GetParam();
    const Box& letter = KeyBoxes().at(16);  // A
    const Box& z = KeyBoxes().at(17);
    const Box& q = KeyBoxes().at(30);
    const double stepAcross = z.left - letter.left, stepDown = q.top - letter.top;
    const double gapAcross = stepAcross - letter.Width(), gapDown = stepDown - letter.Height();
    ASSERT_TRUE(KeyBoxes().contains(c.index));
    const Box& key = KeyBoxes().at(c.index);
    EXPECT_NEAR((key.Width() + gapAcross) / stepAcross, c.across, 0.1);
    EXPECT_NEAR((key.Height() + gapDown) / stepDown, c.down, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Keyzone, KeySizeTest, testing::ValuesIn(SizeCases),
    [](const auto& info) { return std::string(info.param.name); });

// WCAG's relative luminance of a VGA colour given as 0 to 63.
double Luminance(int r, int g, int b)
{
    auto linear = [](int v) {
        const double c = v / 63.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

double EntryLuminance(uint8_t index)
{
    const auto& p = Picture().palette;
    return Luminance(p[3 * index] >> 2, p[3 * index + 1] >> 2, p[3 * index + 2] >> 2);
}

TEST_F(KeyzonePictureTest, TheViewersTextsRead)
{
    // The glyphs are bold 8x8 cells; 4 to 1 keeps every text comfortable to read.
    constexpr double Enough = 4.0;
    const double background = EntryLuminance(At(0, 110));  // where the labels go
    const struct {
        const char* what;
        double text, behind;
    } texts[] = {
        {"labels on the picture", EntryLuminance(254), background},
        {"prompt on the picture", EntryLuminance(0), background},
        {"ON on its box", EntryLuminance(253), EntryLuminance(255)},
        {"off and the character line on their box", EntryLuminance(254), EntryLuminance(255)},
        {"TAMPON PLEIN on its box", EntryLuminance(254), EntryLuminance(0)},
    };
    for (const auto& t : texts) EXPECT_GE(Contrast(t.text, t.behind), Enough) << t.what;
}

// The legends, found in the file as what is neither a key nor the case nor the background
// above the viewer's texts, in groups of touching pixels (diagonals count). Each group is
// told by the one key it lies on: every pixel around it must be that key's.
struct LegendBlob {
    uint8_t key = 0;           // 0 when the blob touches anything but one key
    std::set<uint8_t> around;  // the values of the pixels around it
    std::set<uint8_t> inks;    // the palette entries it is drawn in
    int pixels = 0;
};

const std::vector<LegendBlob>& LegendBlobs()
{
    static const std::vector<LegendBlob> blobs = [] {
        auto isLegend = [](int x, int y) {
            const uint8_t v = At(x, y);
            return y < 96 && !IsKeyIndex(v) && v != CaseColour && v != BackgroundColour;
        };
        std::vector<LegendBlob> found;
        std::vector<bool> seen(320 * 96, false);
        for (int y0 = 0; y0 < 96; ++y0)
            for (int x0 = 0; x0 < 320; ++x0) {
                if (!isLegend(x0, y0) || seen[static_cast<std::size_t>(y0 * 320 + x0)]) continue;
                LegendBlob blob;
                std::vector<std::pair<int, int>> todo{{x0, y0}};
                seen[static_cast<std::size_t>(y0 * 320 + x0)] = true;
                while (!todo.empty()) {
                    const auto [x, y] = todo.back();
                    todo.pop_back();
                    ++blob.pixels;
                    blob.inks.insert(At(x, y));
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int nx = x + dx, ny = y + dy;
                            if (nx < 0 || nx >= 320 || ny < 0 || ny >= 200) {
                                blob.around.insert(0);  // the screen's edge is no key
                            } else if (!isLegend(nx, ny)) {
                                blob.around.insert(At(nx, ny));
                            } else if (!seen[static_cast<std::size_t>(ny * 320 + nx)]) {
                                seen[static_cast<std::size_t>(ny * 320 + nx)] = true;
                                todo.emplace_back(nx, ny);
                            }
                        }
                }
                if (blob.around.size() == 1 && IsKeyIndex(*blob.around.begin())) blob.key = *blob.around.begin();
                found.push_back(blob);
            }
        return found;
    }();
    return blobs;
}

TEST_F(KeyzonePictureTest, EveryKeyButTheSpaceBarCarriesALegendThatStaysOnIt)
{
    std::map<uint8_t, int> legendPixels;
    for (const LegendBlob& blob : LegendBlobs()) {
        // On one key, with a pixel of its colour all round: never on the case, another key
        // or the background.
        EXPECT_NE(blob.key, 0) << blob.pixels << " legend pixels touch " << blob.around.size() << " kinds of pixel";
        if (blob.key != 0) legendPixels[blob.key] += blob.pixels;
    }
    for (const uint8_t key : FrenchKeyboard) {
        if (key == 57)
            EXPECT_FALSE(legendPixels.contains(key)) << "the space bar is blank on the keycap";
        else
            EXPECT_TRUE(legendPixels.contains(key)) << "key " << int(key) << " has no legend";
    }
}

// WCAG's relative luminance of a colour as the viewer's DAC shows it: 6-bit values widened
// to 8 bits as v << 2 | v >> 4.
double DacLuminance(DacTriple c)
{
    auto linear = [](uint8_t v) {
        const double s = (v << 2 | v >> 4) / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

TEST_F(KeyzonePictureTest, LegendsReadInEveryColourOfTheirKey)
{
    // The viewer sets entries 1 to 222 on every pass and draws its texts in 0 and 253 to
    // 255: a legend in one of them would change colour or clash with them.
    const std::set<uint8_t> viewerTexts = {PromptInk, OverrunPaper, LockOnInk, LabelInk, ValuePaper};
    const auto& p = Picture().palette;
    for (const LegendBlob& blob : LegendBlobs()) {
        if (blob.key == 0) continue;  // reported above
        // Pause shows the pause toggle, yellow or white; every other key is red or green.
        const std::vector<DacTriple> states = blob.key == PauseColourIndex
                                                  ? std::vector{PauseOffColour, PauseOnColour}
                                                  : std::vector{KeyUpColour, KeyHeldColour};
        for (const uint8_t ink : blob.inks) {
            EXPECT_FALSE(IsKeyIndex(ink) || viewerTexts.contains(ink)) << "legend on key " << int(blob.key)
                                                                        << " in entry " << int(ink);
            // The DAC takes the file's bytes shifted right by 2.
            const DacTriple inkColour{uint8_t(p[3 * ink] >> 2), uint8_t(p[3 * ink + 1] >> 2), uint8_t(p[3 * ink + 2] >> 2)};
            for (const DacTriple state : states) {
                const double ratio = Contrast(DacLuminance(inkColour), DacLuminance(state));
                EXPECT_GE(ratio, 4.5) << "legend on key " << int(blob.key) << " against " << int(state.red) << ","
                                      << int(state.green) << "," << int(state.blue);
            }
        }
    }
}

}  // namespace

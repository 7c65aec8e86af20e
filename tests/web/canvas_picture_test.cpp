// The canvas's picture: RGBA pixels as the window's renderer colours them, and the
// rectangle that a new screen changes, which is all the page draws.
#include <gtest/gtest.h>

#include <functional>

#include "host/common/screen_render.h"
#include "host/web/canvas_picture.h"

void PrintTo(const DirtyRect& r, std::ostream* out) { *out << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}"; }

namespace {

ScreenState Mode13()
{
    ScreenState s;
    s.mode = GraphicsMode13;
    s.shown.assign(Mode13Bytes, 0);
    return s;
}

void Put(ScreenState& s, int x, int y, uint8_t index) { s.shown[std::size_t(y * Mode13Width + x)] = index; }

struct DirtyCase {
    const char* name;
    std::function<void(ScreenState&)> change;
    DirtyRect expected;
};
const DirtyCase DirtyCases[] = {
    {"NothingChanged", [](ScreenState&) {}, {}},
    {"OnePixel", [](ScreenState& s) { Put(s, 319, 199, 4); }, {319, 199, 1, 1}},
    {"TwoPixelsSpanARectangle", [](ScreenState& s) { Put(s, 10, 50, 4); Put(s, 30, 20, 4); }, {10, 20, 21, 31}},
    // Index 5 is painted at two places below; its new colour changes both, nothing else.
    {"DacEntryOfAKey", [](ScreenState& s) { s.dac[5 * 3] = 63; }, {100, 40, 21, 11}},
    {"DacEntryNoPixelUses", [](ScreenState& s) { s.dac[200 * 3 + 1] = 63; }, {}},
    {"PixelMaskFoldsEntries", [](ScreenState& s) { s.pixelMask = 0xFE; }, {100, 40, 21, 11}},
    {"NewValueSameColour", [](ScreenState& s) { Put(s, 3, 3, 6); }, {}},
    {"TextModeIsAWholeNewPicture", [](ScreenState& s) { s.mode = 3; s.shown.assign(TextCellBytes, 0); },
     {0, 0, TextPictureWidth, TextPictureHeight}},
};
class DirtyTest : public testing::TestWithParam<DirtyCase> {};

TEST_P(DirtyTest, CoversEveryChangedPixelAndNoMore)
{
    ScreenState s = Mode13();
    Put(s, 100, 40, 5);
    Put(s, 120, 50, 5);
    // Entries 0 and 6 are the same black; entry 4 is red, what 5 shows under a mask of FEh.
    s.dac[4 * 3 + 0] = 63;
    CanvasPicture canvas;
    EXPECT_EQ(canvas.Update(s), (DirtyRect{0, 0, Mode13Width, Mode13Height})) << "the first picture is drawn whole";
    const DirtyCase& c = GetParam();
    c.change(s);
    EXPECT_EQ(canvas.Update(s), c.expected);
}

INSTANTIATE_TEST_SUITE_P(CanvasPicture, DirtyTest, testing::ValuesIn(DirtyCases),
    [](const auto& info) { return std::string(info.param.name); });

// Every pixel against the window's own renderer, RGB, in both modes.
TEST(CanvasPicture, PixelsAreTheWindowsColoursOpaque)
{
    ScreenState s = Mode13();
    for (int i = 0; i < Mode13Bytes; ++i) s.shown[std::size_t(i)] = uint8_t(i * 7);
    for (int i = 0; i < 768; ++i) s.dac[std::size_t(i)] = uint8_t(i % 64);
    for (const uint8_t mode : {GraphicsMode13, uint8_t(3)}) {
        s.mode = mode;
        if (mode != GraphicsMode13) s.shown.resize(TextCellBytes);
        CanvasPicture canvas;
        (void)canvas.Update(s);
        int width = 0, height = 0;
        const std::vector<uint8_t> rgb = RenderRgb(s, width, height);
        ASSERT_EQ(canvas.Width(), width);
        ASSERT_EQ(canvas.Height(), height);
        ASSERT_EQ(canvas.Rgba().size(), rgb.size() / 3 * 4);
        for (std::size_t p = 0; p < rgb.size() / 3; ++p) {
            ASSERT_EQ(canvas.Rgba()[p * 4], rgb[p * 3]) << "mode " << int(mode) << " pixel " << p;
            ASSERT_EQ(canvas.Rgba()[p * 4 + 1], rgb[p * 3 + 1]) << "mode " << int(mode) << " pixel " << p;
            ASSERT_EQ(canvas.Rgba()[p * 4 + 2], rgb[p * 3 + 2]) << "mode " << int(mode) << " pixel " << p;
            ASSERT_EQ(canvas.Rgba()[p * 4 + 3], 0xFF);
        }
    }
}

}  // namespace

// What the emulated display shows, as captured from the machine: the palette through the
// pixel mask, snapshots written and read back with libpng, and when a present is due.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>

#include "host/common/present_gate.h"
#include "host/common/screen_render.h"
#include "host/common/screen_state.h"
#include "host/common/snapshot_png.h"
#include "platform/interrupts.h"
#include "pc/test_machine.h"
#include "platform/ports.h"
#include "tests/common/result_check.h"

namespace {

constexpr uint32_t Vram13 = 0xA0000, Text = 0xB8000;

void SetMode(uint8_t mode)
{
    Regs r;
    r.AX = mode;
    Intr(0x10, r);
}

void SetDac(uint8_t index, uint8_t red, uint8_t green, uint8_t blue)
{
    outb(0x3C8, index);
    outb(0x3C9, red);
    outb(0x3C9, green);
    outb(0x3C9, blue);
}

struct ReadPng {
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0;
    std::vector<png_color> palette;
    std::vector<std::vector<uint8_t>> rows;
};

// libpng reports errors by longjmp: only plain locals live here, the picture is the caller's.
bool ReadInto(std::FILE* f, ReadPng& out)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    png_get_IHDR(png, info, &out.width, &out.height, &out.depth, &out.colourType, nullptr, nullptr, nullptr);
    png_colorp palette = nullptr;
    int entries = 0;
    if (png_get_PLTE(png, info, &palette, &entries)) out.palette.assign(palette, palette + entries);
    out.rows.assign(out.height, std::vector<uint8_t>(png_get_rowbytes(png, info)));
    for (auto& row : out.rows) png_read_row(png, row.data(), nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

ReadPng Read(const std::string& path)
{
    ReadPng out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    const bool read = ReadInto(f, out);
    std::fclose(f);
    return read ? out : ReadPng{};
}

class ScreenOutputTest : public testing::Test {
protected:
    void SetUp() override { machine.StartProgram(); }
    void TearDown() override { std::filesystem::remove(path); }
    TestMachine machine;
    // One file per test: ctest runs the tests of this binary in parallel processes.
    std::string path = testing::TempDir() + "keyzone_" +
                       testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
};

TEST_F(ScreenOutputTest, Mode13SnapshotIsIndexedWithTheMaskedWidenedDac)
{
    SetMode(0x13);
    SetDac(0, 1, 2, 3);
    SetDac(1, 63, 32, 16);
    SetDac(0x81, 0, 0, 0);
    SetDac(0x80, 10, 20, 30);
    outb(0x3C6, 0x7F);  // pixel value 81h shows register 01h, 80h shows 00h
    machine.Poke(Vram13 + 0, 0x81);
    machine.Poke(Vram13 + 319, 0x80);
    machine.Poke(Vram13 + 199 * 320 + 319, 0x01);
    machine.Poke(Vram13 + 64000, 0x55);  // past the picture: not shown
    ASSERT_TRUE(Succeeded(WriteSnapshotPng(path, CaptureScreen(machine))));

    const ReadPng png = Read(path);
    EXPECT_EQ(png.width, 320u);
    EXPECT_EQ(png.height, 200u);
    EXPECT_EQ(png.depth, 8);
    EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_PALETTE);
    ASSERT_EQ(png.palette.size(), 256u);
    ASSERT_EQ(png.rows.size(), 200u);
    EXPECT_EQ(png.rows[0][0], 0x81);  // the pixel keeps its value; the palette applies the mask
    EXPECT_EQ(png.rows[0][319], 0x80);
    EXPECT_EQ(png.rows[199][319], 0x01);
    auto colour = [&](int i) { return std::vector<int>{png.palette[i].red, png.palette[i].green, png.palette[i].blue}; };
    EXPECT_EQ(colour(0x81), (std::vector<int>{255, 130, 65}));  // 63, 32, 16 as v << 2 | v >> 4
    EXPECT_EQ(colour(0x01), (std::vector<int>{255, 130, 65}));
    EXPECT_EQ(colour(0x80), (std::vector<int>{4, 8, 12}));      // register 0: 1, 2, 3
}

TEST_F(ScreenOutputTest, TextSnapshotIsRgbWithTheFontAndTextColours)
{
    machine.Poke(Text, 0xDB);          // full block, yellow on blue
    machine.Poke(Text + 1, 0x1E);
    machine.Poke(Text + 2, 0x20);      // space, light grey on red
    machine.Poke(Text + 3, 0x47);
    machine.Poke(Text + 24 * 160 + 79 * 2, 0xDB);  // last cell, white
    machine.Poke(Text + 24 * 160 + 79 * 2 + 1, 0x0F);
    ASSERT_TRUE(Succeeded(WriteSnapshotPng(path, CaptureScreen(machine))));

    const ReadPng png = Read(path);
    EXPECT_EQ(png.width, 640u);
    EXPECT_EQ(png.height, 400u);
    EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_RGB);
    ASSERT_EQ(png.rows.size(), 400u);
    auto pixel = [&](int x, int y) {
        const uint8_t* p = &png.rows[std::size_t(y)][std::size_t(x) * 3];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(0, 0), (std::vector<int>{0xFF, 0xFF, 0x55}));
    EXPECT_EQ(pixel(7, 15), (std::vector<int>{0xFF, 0xFF, 0x55}));
    EXPECT_EQ(pixel(8, 0), (std::vector<int>{0xAA, 0x00, 0x00}));
    EXPECT_EQ(pixel(15, 15), (std::vector<int>{0xAA, 0x00, 0x00}));
    EXPECT_EQ(pixel(16, 0), (std::vector<int>{0, 0, 0}));  // the blank screen of power-on
    EXPECT_EQ(pixel(639, 399), (std::vector<int>{0xFF, 0xFF, 0xFF}));
}

TEST_F(ScreenOutputTest, UnwritableSnapshotSaysWhy)
{
    const Status written = WriteSnapshotPng("/nonexistent-dir/x.png", CaptureScreen(machine));
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().find("/nonexistent-dir/x.png"), std::string::npos) << written.error();
}

TEST_F(ScreenOutputTest, PresentIsDueOnlyWhenWhatIsShownChangedValue)
{
    SetMode(0x13);
    PresentGate gate;
    EXPECT_TRUE(gate.Due(machine));  // nothing presented yet
    gate.Presented();
    EXPECT_FALSE(gate.Due(machine));
    EXPECT_EQ(gate.Current(), CaptureScreen(machine));

    machine.Poke(Vram13 + 100, 0);        // the same value again
    SetDac(5, machine.VgaState().Dac()[15], machine.VgaState().Dac()[16], machine.VgaState().Dac()[17]);
    machine.Poke(Text, 'X');              // text cells behind mode 13h are not shown
    machine.Poke(Vram13 + 64000, 9);      // nor is video memory past the picture
    EXPECT_FALSE(gate.Due(machine));

    machine.Poke(Vram13 + 63999, 1);
    EXPECT_TRUE(gate.Due(machine));
    EXPECT_EQ(gate.Current(), CaptureScreen(machine));
    gate.Presented();
    SetDac(200, 1, 0, 0);
    EXPECT_TRUE(gate.Due(machine));
    gate.Presented();
    outb(0x3C6, 0x0F);
    EXPECT_TRUE(gate.Due(machine));
    gate.Presented();

    // Changed and changed back before the next look: nothing to present.
    machine.Poke(Vram13 + 40000, 3);
    machine.Poke(Vram13 + 40000, 0);
    EXPECT_FALSE(gate.Due(machine));
    // Changed, looked at without a present, changed back: still the presented picture.
    machine.Poke(Vram13 + 200, 5);
    EXPECT_TRUE(gate.Due(machine));
    machine.Poke(Vram13 + 200, 0);
    EXPECT_FALSE(gate.Due(machine));

    gate.Invalidate();  // exposed or resized
    EXPECT_TRUE(gate.Due(machine));
    gate.Presented();
    EXPECT_FALSE(gate.Due(machine));

    SetMode(0x03);
    EXPECT_TRUE(gate.Due(machine));
    gate.Presented();
    machine.Poke(Vram13 + 5, 7);          // video memory is not shown in text mode
    EXPECT_FALSE(gate.Due(machine));
    machine.Poke(Text + 3999, 0x1F);      // the last attribute is
    EXPECT_TRUE(gate.Due(machine));
    EXPECT_EQ(gate.Current(), CaptureScreen(machine));
}

// The program writes the window straight, past the PC; its writes must count all the same.
TEST_F(ScreenOutputTest, WritesStraightToTheWindowCountToo)
{
    SetMode(0x13);
    PresentGate gate;
    EXPECT_TRUE(gate.Due(machine));
    gate.Presented();
    PokeB(FarPtr{0xA000, 64000 - 1}, 0x42);
    PokeD(FarPtr{0xA000, 4094}, 0x01020304);  // across two pages
    EXPECT_TRUE(gate.Due(machine));
    EXPECT_EQ(gate.Current(), CaptureScreen(machine));
    gate.Presented();
    EXPECT_FALSE(gate.Due(machine));
}

}  // namespace

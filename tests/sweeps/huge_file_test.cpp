// tests/sweeps/huge_file_test.cpp: the picture path on files of every size class DOS can
// hand out, up to and past 4 GiB, as sparse files: a small 8-bit picture at the start and
// its palette at the end. DOS keeps sizes and positions in 32 bits and the file layer
// gives them out as signed, so from 2 GiB on the size reads as negative; the program's
// arithmetic on it must wrap as the PC's does, never overflow.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/common/pcx_builder.h"
#include "tests/fuzz/picture_machine.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int Width = 8, Height = 2;
constexpr uint64_t GiB = 1ull << 30;

uint8_t Pixel(int x, int y) { return uint8_t(1 + x + y * Width); }

// The picture at the start, the palette marker and a palette at the end, nothing between.
void WriteSparsePicture(const std::string& path, uint64_t size)
{
    PcxFile picture;
    picture.xmax = Width - 2;  // Xmax of an even width
    picture.ymax = Height - 1;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) AppendLiterals(picture.data, {Pixel(x, y)});
    const Bytes head = picture.Build();
    Bytes tail;
    AppendPalette(tail, DistinctPalette());
    const int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, head.data(), head.size(), 0), ssize_t(head.size()));
    ASSERT_EQ(::ftruncate(fd, off_t(size)), 0);
    ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), off_t(size - tail.size())), ssize_t(tail.size()));
    ::close(fd);
}

// The 768 bytes at a position, read straight from the file.
Bytes BytesAt(const std::string& path, uint64_t at)
{
    Bytes b(768, 0);
    const int fd = ::open(path.c_str(), O_RDONLY);
    EXPECT_EQ(::pread(fd, b.data(), b.size(), off_t(at)), ssize_t(b.size()));
    ::close(fd);
    return b;
}

struct SizeCase {
    const char* name;
    uint64_t size;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }
const SizeCase SizeCases[] = {
    {"JustBelowTwoGiB", 2 * GiB - 1},
    {"TwoGiB", 2 * GiB},
    {"TwoGiBAndAPaletteLessOne", 2 * GiB + 767},
    {"TwoGiBAndAPalette", 2 * GiB + 768},
    {"JustBelowFourGiB", 4 * GiB - 1},
    {"FourGiB", 4 * GiB},
    {"PastFourGiB", 4 * GiB + 1000},
    {"SixGiBAndALittle", 6 * GiB + 100},
};
class HugeFileTest : public testing::TestWithParam<SizeCase> {};

// Where the size as DOS gives it, less the palette, is a positive 32-bit number the data
// run up to it and the picture is drawn; where it is negative there are no data and every
// row is left as it was. Either way the palette comes from that 32-bit position, where DOS
// seeks for it.
TEST_P(HugeFileTest, WorksTheSizeInDosThirtyTwoBits)
{
    const uint64_t size = GetParam().size;
    const std::string path = ProcessPictureFolder() + "/Keyzone.pcx";
    WriteSparsePicture(path, size);
    const uint32_t palette = uint32_t(size) - 768;  // the size as DOS gives it, less the palette
    const Bytes paletteBytes = BytesAt(path, palette);
    PictureMachine pc(PictureProfile(VideoChoices[0], DefaultHeapBytes, std::nullopt));
    ASSERT_FALSE(pc.Boot());
    const std::optional<ProgramEnd> end = pc.Show(0, 0);
    ::unlink(path.c_str());
    ASSERT_FALSE(end) << end->message;

    const bool dataBeforePalette = int32_t(palette) >= 0;
    const std::span<const uint8_t> vram = pc.M().Vram();
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            ASSERT_EQ(vram[std::size_t(y * 320 + x)], dataBeforePalette ? Pixel(x, y) : 0) << x << "," << y;
    const Bytes dac = pc.Dac();
    for (std::size_t i = 0; i < 768; ++i) ASSERT_EQ(dac[i], paletteBytes[i] >> 2) << "DAC byte " << i;
}

INSTANTIATE_TEST_SUITE_P(Sweep, HugeFileTest, testing::ValuesIn(SizeCases),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

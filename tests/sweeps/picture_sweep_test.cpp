// tests/sweeps/picture_sweep_test.cpp: the picture path under every failure a small file
// can meet: the disk going bad after each of its bytes in turn, and every heap size from
// nothing up past what the read buffer needs. Each run must end in its French report, its
// run-time error or the whole picture, and never leave a half-drawn row.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime.h"
#include "tests/common/pcx_builder.h"
#include "tests/fuzz/picture_machine.h"
#include "text/cp850.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int ReadFaultResult = 161;
constexpr int ReadPastEnd = 100;

std::string Cp850(const CountedString& s) { return std::string(reinterpret_cast<const char*>(s.chars), s.length); }

// Pixel (x, y) of plane p: never 0, so that an undrawn pixel shows, and below C0h, so
// that each is one byte in the file.
uint8_t Value(int x, int y, int p) { return uint8_t(1 + (x * 7 + y * 13 + p * 29) % 191); }

// A picture of width x height, one plane for 8 bits (with its palette) or three for 24;
// each line coded as plain values, so the file's size is known by hand.
struct Picture {
    int width, height, planes;
    Bytes file;
};

Picture MakePicture(int width, int height, int planes)
{
    PcxFile f;
    f.xmax = uint16_t(width - 2);  // an even width: Xmax = width - 2 gives W = width
    f.ymax = uint16_t(height - 1);
    f.planes = uint8_t(planes);
    f.bytesPerLine = 0;  // the display never reads it
    for (int y = 0; y < height; ++y)
        for (int pl = 0; pl < planes; ++pl) {
            Bytes values;
            for (int x = 0; x < width; ++x) values.push_back(Value(x, y, pl));
            AppendLiterals(f.data, values);
        }
    if (planes == 1) {
        f.palette = Bytes(768);
        for (int i = 0; i < 768; ++i) (*f.palette)[std::size_t(i)] = uint8_t(i * 5);
    }
    return {width, height, planes, f.Build()};
}

// Byte b of pixel x of row y as the 320x200x8 screen shows it: for 24 bits, the row
// writer takes the blue-green-red bytes of the line one per pixel.
uint8_t Shown(const Picture& p, int x, int y)
{
    if (p.planes == 1) return Value(x, y, 0);
    return Value(x / 3, y, 2 - x % 3);
}

struct Outcome {
    std::optional<ProgramEnd> end;
    int rowsDrawn = -1;  // -1: the frame is not the picture's first rows and blanks
    Bytes dac, dacBefore;
    uint32_t freeAfter = 0;
    std::string report[3];
    Bytes frame;  // the 320x200 screen
};

Outcome ShowWith(const Picture& p, uint32_t heapBytes, std::optional<uint32_t> readFault)
{
    WritePicture(p.file.data(), p.file.size());
    PictureMachine pc(PictureProfile(VideoChoices[0], heapBytes, readFault));
    EXPECT_FALSE(pc.Boot());
    Outcome run;
    run.dacBefore = pc.Dac();
    run.end = pc.Show(0, 0);
    run.dac = pc.Dac();
    run.freeAfter = MemAvail();
    for (int r = 0; r < 3; ++r) run.report[r] = pc.TextRow(r);
    // How many rows from the top are the picture's, with nothing anywhere else.
    const std::span<const uint8_t> vram = pc.M().Vram();
    run.frame.assign(vram.begin(), vram.begin() + 64000);
    int rows = 0;
    while (rows < p.height) {
        bool drawn = true;
        for (int x = 0; x < p.width && drawn; ++x) drawn = vram[std::size_t(rows * 320 + x)] == Shown(p, x, rows);
        if (!drawn) break;
        ++rows;
    }
    Bytes expected(64000, 0);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < p.width; ++x) expected[std::size_t(y * 320 + x)] = Shown(p, x, y);
    if (std::equal(expected.begin(), expected.end(), vram.begin())) run.rowsDrawn = rows;
    return run;
}

struct FaultCase {
    const char* name;
    int width, height, planes;
    uint32_t heapBytes;
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
const FaultCase FaultCases[] = {
    {"OneFill", 16, 6, 1, DefaultHeapBytes},
    {"FillsOf256Bytes", 24, 20, 1, 256},
    {"TrueColourFillsOf300Bytes", 10, 12, 3, 300},
};

class ReadFaultSweep : public testing::TestWithParam<FaultCase> {};

// The disk fails once it has delivered n bytes, for every n up to the file's size. Before
// that the run ends with the read fault and the rows drawn so far are whole rows from the
// top; from n = size on, the whole picture. A fault in the palette read leaves every row
// drawn and the palette as it was.
TEST_P(ReadFaultSweep, EndsInTheReadFaultOrThePicture)
{
    const FaultCase& c = GetParam();
    const Picture p = MakePicture(c.width, c.height, c.planes);
    const uint32_t size = uint32_t(p.file.size());
    const uint32_t dataEnd = c.planes == 1 ? size - 768 : size;
    int rowsBefore = 0;
    for (uint32_t n = 0; n <= size + 1; ++n) {
        SCOPED_TRACE("fault after " + std::to_string(n) + " of " + std::to_string(size) + " bytes");
        const Outcome run = ShowWith(p, c.heapBytes, n);
        ASSERT_GE(run.rowsDrawn, 0) << "the frame holds something else than whole rows from the top";
        ASSERT_GE(run.rowsDrawn, rowsBefore) << "a later fault drew fewer rows";
        rowsBefore = run.rowsDrawn;
        if (n < size) {
            ASSERT_TRUE(run.end);
            ASSERT_EQ(run.end->kind, EndKind::RunTimeError) << run.end->message;
            ASSERT_EQ(run.end->code, ReadFaultResult);
            if (n < 128) {
                ASSERT_EQ(run.rowsDrawn, 0);
            }
            if (n >= dataEnd) {
                ASSERT_EQ(run.rowsDrawn, c.height);
            }
            ASSERT_EQ(run.dac, run.dacBefore);
        } else {
            ASSERT_FALSE(run.end) << run.end->message;
            ASSERT_EQ(run.rowsDrawn, c.height);
            ASSERT_EQ(run.freeAfter, c.heapBytes);
            if (c.planes == 1) {
                for (int i = 0; i < 768; ++i) ASSERT_EQ(run.dac[std::size_t(i)], uint8_t(i * 5) >> 2) << "DAC byte " << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sweep, ReadFaultSweep, testing::ValuesIn(FaultCases),
    [](const auto& info) { return std::string(info.param.name); });

// Every heap size from 0 to past the file's size: below 256 bytes the report that names
// what is missing, from 256 on the whole picture with the heap given back.
TEST(HeapSweep, EndsInTheReportOrThePicture)
{
    const Picture p = MakePicture(16, 6, 1);
    const uint32_t size = uint32_t(p.file.size());
    for (uint32_t heap = 0; heap <= size + 64; ++heap) {
        SCOPED_TRACE("heap of " + std::to_string(heap) + " bytes for a file of " + std::to_string(size));
        const Outcome run = ShowWith(p, heap, std::nullopt);
        if (heap < 256) {
            ASSERT_TRUE(run.end);
            ASSERT_EQ(run.end->kind, EndKind::Exit) << run.end->message;
            ASSERT_EQ(run.end->code, 1);
            ASSERT_EQ(run.report[0], Cp850("Erreur lors de l'allouage du tampon de lecture dans le fichier :"_cp));
            ASSERT_EQ(run.report[1], Cp850("└> Mémoire libre insuffisante."_cp));
            ASSERT_EQ(run.report[2], "(manque:" + std::to_string(256 - heap) + " octets)");
        } else {
            ASSERT_FALSE(run.end) << run.end->message;
            ASSERT_EQ(run.rowsDrawn, p.height);
            ASSERT_EQ(run.freeAfter, heap);
        }
    }
}

// A file cut short before its palette, at every length from a header with no data on:
// the values there are drawn, index 0 where they are missing, and then the palette read
// runs past the end of the file.
TEST(ShortFileSweep, DrawsWhatIsThereThenEndsInTheRunTimeError)
{
    const Picture whole = MakePicture(16, 6, 1);
    for (std::size_t length = 128; length < 768; ++length) {
        SCOPED_TRACE("file of " + std::to_string(length) + " bytes");
        Picture p = whole;
        p.file.resize(length);
        const Outcome run = ShowWith(p, DefaultHeapBytes, std::nullopt);
        ASSERT_TRUE(run.end);
        ASSERT_EQ(run.end->kind, EndKind::RunTimeError) << run.end->message;
        ASSERT_EQ(run.end->code, ReadPastEnd);
        Bytes expected(64000, 0);
        for (std::size_t k = 0; k < std::min<std::size_t>(length - 128, 16 * 6); ++k)
            expected[k / 16 * 320 + k % 16] = Value(int(k % 16), int(k / 16), 0);
        ASSERT_EQ(run.frame, expected);
        ASSERT_EQ(run.dac, run.dacBefore);
    }
}

}  // namespace

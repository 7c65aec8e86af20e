// tests/bench/picture_bench.cpp: how fast the program shows a picture, against a plain
// reference decoder of our own on the same files. Pictures of 8 and 24 bits from 320x200
// to 1280x1024 are written to a scratch folder; the program shows each in a VBE mode that
// holds it whole (so that every row is decoded and written), timed inside the process
// around ShowPcxImage alone, its second call on the machine; the reference reads the same file and decodes it into a
// frame buffer of its own. Each figure is the median of the rounds, with [min, max].
// Usage: picture_bench [ROUNDS]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/program.h"
#include "gfx13/screen13.h"
#include "pc/test_machine.h"
#include "pcx/pcx_image.h"
#include "tests/common/pcx_builder.h"
#include "text/cp850.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

struct Size {
    int width, height;
    uint16_t mode8, mode24;  // VBE modes that hold the picture whole; 0: the program's own choice
};
constexpr Size Sizes[] = {
    {320, 200, 0, 0x10F}, {640, 480, 0x101, 0x112}, {800, 600, 0x103, 0x115},
    {1024, 768, 0x105, 0x118}, {1280, 1024, 0x107, 0x11B},
};

// Something like a photograph: smooth ramps with noise, so that runs are short but not absent.
uint8_t Sample(int x, int y, int plane, uint32_t& seed)
{
    seed = seed * 1103515245u + 12345u;
    const int noise = (seed >> 16) % 4 == 0 ? int((seed >> 20) % 7) : 0;
    return uint8_t((x / 3 + y / 5 + plane * 40 + noise) % 256);
}

Bytes MakePicture(int width, int height, int planes)
{
    PcxFile f;
    f.xmax = uint16_t(width - 1);
    f.ymax = uint16_t(height - 1);
    f.planes = uint8_t(planes);
    f.bytesPerLine = uint16_t(width);
    uint32_t seed = 7;
    Bytes line(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y)
        for (int p = 0; p < planes; ++p) {
            for (int x = 0; x < width; ++x) line[std::size_t(x)] = Sample(x, y, p, seed);
            AppendRuns(f.data, line);
        }
    if (planes == 1) f.palette = DistinctPalette();
    return f.Build();
}

Bytes ReadWhole(const std::string& path)
{
    Bytes data;
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) std::exit(2);
    uint8_t buffer[1 << 16];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) data.insert(data.end(), buffer, buffer + n);
    ::close(fd);
    return data;
}

// The reference: the file read whole, its lines decoded and laid out as the program lays
// them out (an 8-bit pixel a byte; a 24-bit pixel as blue, green, red), the palette taken.
// Returns a checksum so that nothing is optimised away.
uint32_t ReferenceDecode(const std::string& path, std::vector<uint8_t>& frame, uint8_t palette[768])
{
    const Bytes file = ReadWhole(path);
    const int width = (file[8] | file[9] << 8) + 1, height = (file[10] | file[11] << 8) + 1;
    const int planes = file[65], line = file[66] | file[67] << 8;
    const std::size_t end = planes == 1 ? file.size() - 769 : file.size();
    std::vector<uint8_t> row(std::size_t(line) * planes);
    std::size_t at = 128;
    for (int y = 0; y < height; ++y) {
        for (std::size_t i = 0; i < row.size();) {
            uint8_t b = at < end ? file[at++] : 0, count = 1;
            if (b >= 0xC0) count = b & 0x3F, b = at < end ? file[at++] : 0;
            while (count-- && i < row.size()) row[i++] = b;
        }
        uint8_t* out = &frame[std::size_t(y) * std::size_t(width) * std::size_t(planes)];
        if (planes == 1) {
            std::copy(row.begin(), row.begin() + width, out);
        } else {
            for (int x = 0; x < width; ++x) {
                out[3 * x] = row[std::size_t(2 * line + x)];
                out[3 * x + 1] = row[std::size_t(line + x)];
                out[3 * x + 2] = row[std::size_t(x)];
            }
        }
    }
    if (planes == 1)
        for (int i = 0; i < 768; ++i) palette[i] = uint8_t(file[file.size() - 768 + std::size_t(i)] >> 2);
    return frame[frame.size() / 2] + palette[5];
}

struct Figure {
    std::vector<double> values;
    double Median() const
    {
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    double Min() const { return *std::min_element(values.begin(), values.end()); }
    double Max() const { return *std::max_element(values.begin(), values.end()); }
};

// The second display of the picture in folder on a fresh machine started in mode; ns.
double ShowOnce(const std::string& folder, uint16_t mode)
{
    MachineProfile profile;
    profile.directory = folder;
    if (mode) profile.startMode = mode;
    TestMachine machine(profile);
    double ns = 0;
    const ProgramEnd end = machine.Run(Program{ClearKeyzoneState, [&] {
        StartUp();
        SetGraphicsMode();
        // Once untimed, so that the timed display finds the machine's memory and the
        // picture's file warm, as the reference finds its frame buffer: what is timed is
        // the display, not the first touch of a fresh process's pages.
        ShowPcxImage(0, 0, "Keyzone.pcx"_cp);
        const auto start = Clock::now();
        ShowPcxImage(0, 0, "Keyzone.pcx"_cp);
        ns = double(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count());
    }});
    if (end.kind != EndKind::Exit || end.code != 0) {
        std::fprintf(stderr, "picture bench: the display ended: %s\n", end.message.c_str());
        std::exit(1);
    }
    return ns;
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("keyzone-picture-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "Keyzone.pcx").string();
    std::printf("picture display against the reference decoder, %d rounds; median [min, max]\n", rounds);
    std::printf("  %-14s %12s %12s %22s %22s %16s\n", "picture", "MB decoded", "file KB", "program ns/byte",
                "reference ns/byte", "speed vs ref");
    for (const Size& size : Sizes)
        for (int planes : {1, 3}) {
            const Bytes file = MakePicture(size.width, size.height, planes);
            {
                std::FILE* out = std::fopen(path.c_str(), "wb");
                std::fwrite(file.data(), 1, file.size(), out);
                std::fclose(out);
            }
            const double decoded = double(size.width) * size.height * planes;
            const uint16_t mode = planes == 1 ? size.mode8 : size.mode24;
            Figure ours, reference, ratio;
            std::vector<uint8_t> frame(static_cast<std::size_t>(decoded));
            uint8_t palette[768] = {};
            uint32_t check = 0;
            for (int r = 0; r < rounds; ++r) {
                const double oursNs = ShowOnce(folder.string(), mode);
                const auto start = Clock::now();
                check += ReferenceDecode(path, frame, palette);
                const double refNs =
                    double(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count());
                ours.values.push_back(oursNs / decoded);
                reference.values.push_back(refNs / decoded);
                ratio.values.push_back(refNs / oursNs);
            }
            const bool met = ratio.Median() >= 0.5 && ratio.Min() >= 0.5;
            char name[32];
            std::snprintf(name, sizeof name, "%dx%dx%d", size.width, size.height, planes * 8);
            std::printf("  %-14s %12.2f %12.1f %8.2f [%5.2f, %5.2f] %8.2f [%5.2f, %5.2f] %6.2f [%4.2f, %4.2f]  goal >= 0.5: %s%s\n",
                        name, decoded / 1e6, double(file.size()) / 1024, ours.Median(), ours.Min(), ours.Max(),
                        reference.Median(), reference.Min(), reference.Max(), ratio.Median(), ratio.Min(),
                        ratio.Max(), met ? "met" : "MISSED", check == 0xFFFFFFFF ? " " : "");
        }
    std::filesystem::remove_all(folder);
    return 0;
}

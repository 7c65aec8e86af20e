// tests/fuzz/replay_main.cpp: a fuzz target as a plain program, for the builds without
// libFuzzer: every file named, and every file in every folder named, goes once through
// the target's entry point. A finding aborts, as it does under libFuzzer.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace {

void RunFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.good() && !in.eof()) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::exit(2);
    }
    std::fprintf(stderr, "%s\n", path.c_str());
    // A copy of its own, exactly as long as the input, so that a read past its end is seen.
    std::vector<uint8_t> input(bytes.begin(), bytes.end());
    const auto start = std::chrono::steady_clock::now();
    LLVMFuzzerTestOneInput(input.data(), input.size());
    // KEYZONE_REPLAY_TIMES=1 tells how long each input took, to see where a corpus spends.
    if (std::getenv("KEYZONE_REPLAY_TIMES"))
        std::fprintf(stderr, "%.3f ms\n",
                     std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
}

}  // namespace

int main(int argc, char** argv)
{
    std::size_t runs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path arg = argv[i];
        std::vector<std::filesystem::path> files;
        if (!std::filesystem::exists(arg)) {
            // A folder of regression inputs that has none yet is left out of git.
            continue;
        }
        if (std::filesystem::is_directory(arg)) {
            for (const auto& entry : std::filesystem::directory_iterator(arg))
                if (entry.is_regular_file()) files.push_back(entry.path());
            std::sort(files.begin(), files.end());
        } else {
            files.push_back(arg);
        }
        for (const auto& f : files) RunFile(f);
        runs += files.size();
    }
    std::printf("%zu inputs replayed, no finding\n", runs);
    return runs == 0 ? 2 : 0;
}

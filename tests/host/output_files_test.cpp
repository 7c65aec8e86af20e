// The files a run names: two names of one file refused before anything runs, and every
// failed write said with the system's reason, never lost.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "host/common/line_file.h"
#include "host/common/output_files.h"
#include "host/common/run_end.h"
#include "tests/common/result_check.h"

namespace {

namespace fs = std::filesystem;

// Checks the rules for the files a run names, using real files in a temporary folder that is built
// anew for each fixture test and removed after it. The folder holds a file, a subfolder and links,
// one of them dangling, so that different paths can lead to one file. The tests cover comparing
// names, judging an output before the run, and reporting a write that fails. The last test needs
// no folder: it checks how an exception leaving the run becomes a line on stderr and an exit
// status.
class OutputFilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("keyzone-outputs-" + std::to_string(getpid()));
        fs::create_directories(dir / "sub");
        std::ofstream(dir / "exists") << "x";
        fs::create_symlink(dir / "exists", dir / "link");
        // The target is never created here, so this link names a file that only a write through it
        // would make.
        fs::create_symlink(dir / "target", dir / "dangling");
        // A relative target is resolved from the link's own folder: sub/relative leads to
        // dangling, which leads on to the missing target.
        fs::create_symlink("../dangling", dir / "sub" / "relative");
    }
    // remove_all deletes symbolic links themselves and does not follow them.
    void TearDown() override { fs::remove_all(dir); }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    fs::path dir;
};

TEST_F(OutputFilesTest, TwoNamesOfOneFileAreRefused)
{
    const std::vector<std::vector<NamedFile>> same = {
        {{"--trace", Path("exists")}, {"--key-log", Path("exists")}},
        {{"--final-state", Path("link")}, {"--vram", Path("exists")}},
        {{"--keys", Path("exists")}, {"--snapshot", Path("sub/../exists")}},
        {{"--snapshot", Path("new.png")}, {"--snapshot", Path("sub/../new.png")}},
        {{"--final-state", Path("new.json")}, {"--vram", Path("link/../new.json")}},
        // A link to a file not there yet is the file it would create.
        {{"--snapshot", Path("dangling")}, {"--final-state", Path("target")}},
        {{"--snapshot", Path("sub/relative")}, {"--final-state", Path("target")}},
    };
    for (const std::vector<NamedFile>& files : same) {
        const std::string error = FailureOf(CheckDistinctFiles(files));
        // The message must name both options, so the user can see which two collide.
        EXPECT_NE(error.find(files[0].option), std::string::npos) << error;
        EXPECT_NE(error.find(files[1].option), std::string::npos) << error;
        EXPECT_NE(error.find("name the same file"), std::string::npos) << error;
    }
}

TEST_F(OutputFilesTest, DistinctFilesAndCharacterDevicesPass)
{
    EXPECT_TRUE(Succeeded(CheckDistinctFiles({{"--trace", Path("exists")}, {"--key-log", Path("new")}})));
    // A character device may be named twice, as two outputs sent to /dev/null do not overwrite
    // each other.
    EXPECT_TRUE(Succeeded(CheckDistinctFiles({{"--trace", "/dev/null"}, {"--key-log", "/dev/null"}})));
    EXPECT_TRUE(Succeeded(CheckDistinctFiles({})));
}

// An output is judged before the run without being created or truncated.
TEST_F(OutputFilesTest, OutputsAreCheckedWithoutBeingTouched)
{
    const struct {
        std::string path;
        const char* reason;  // nullptr: writable
    } cases[] = {
        {Path("exists"), nullptr},
        {Path("new"), nullptr},
        {Path("dangling"), nullptr},
        {"/dev/null", nullptr},
        {Path("nowhere/x"), "(No such file or directory)"},
        {Path("exists/x"), "(Not a directory)"},
        {Path("sub"), "(Is a directory)"},
        {Path("dangling/x"), "(No such file or directory)"},
    };
    for (const auto& c : cases) {
        const Status checked = CheckOutputFile({"--trace", c.path});
        if (!c.reason) {
            EXPECT_TRUE(Succeeded(checked)) << c.path;
            continue;
        }
        const std::string error = FailureOf(checked);
        // rfind with position 0 matches only at the start, so the message must begin with the
        // option and the path.
        EXPECT_EQ(error.rfind("--trace " + c.path + ": cannot write the file ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    EXPECT_FALSE(fs::exists(dir / "new"));
    // A check that opened the dangling link for writing would have created this file.
    EXPECT_FALSE(fs::exists(dir / "target"));
    std::ifstream kept(dir / "exists");
    // The one byte from SetUp is still there, so the check did not truncate the file.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "x");
}

TEST_F(OutputFilesTest, FailedWritesSayWhy)
{
    // /dev/full opens normally but fails writes with ENOSPC, so this failure comes after a
    // successful open.
    const std::string full = FailureOf(WriteWholeFile("/dev/full", "abc", 3));
    EXPECT_NE(full.find("/dev/full: cannot write the file (No space left on device)"), std::string::npos) << full;
    const std::string missing = FailureOf(WriteWholeFile(Path("nowhere/x"), "abc", 3));
    EXPECT_NE(missing.find("(No such file or directory)"), std::string::npos) << missing;
    EXPECT_TRUE(Succeeded(WriteWholeFile(Path("written"), "abc", 3)));
    EXPECT_EQ(fs::file_size(dir / "written"), 3u);
}

TEST_F(OutputFilesTest, LineFileKeepsItsFirstFailureForTheClose)
{
    LineFile full;
    // Opening must succeed here; the lack of space shows only once data is written out.
    ASSERT_TRUE(Succeeded(full.Open("/dev/full")));
    full.WriteLine("E0 2A E0 37");
    full.WriteLine("01");
    // The WriteLine calls are not checked, so Close is where the caller learns that a line was
    // lost.
    const std::string error = FailureOf(full.Close());
    EXPECT_NE(error.find("/dev/full: cannot write the file (No space left on device)"), std::string::npos) << error;

    LineFile good;
    ASSERT_TRUE(Succeeded(good.Open(Path("lines"))));
    good.WriteLine("1E");
    good.WriteLine("9E");
    // Closing comes before the file is read back, so that no line is still held in a buffer.
    EXPECT_TRUE(Succeeded(good.Close()));
    std::ifstream in(dir / "lines");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text, "1E\n9E\n");
}

TEST(LastHandler, AnExceptionBecomesOneLineAndTheHostFailureStatus)
{
    testing::internal::CaptureStderr();
    const int status = WithLastHandler("keyzone-sim", []() -> int { throw std::runtime_error("bad \x1b[2J thing"); });
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, HostFailureStatus);
    // The ESC byte comes out as the four characters \x1b, so a terminal shows the text instead of
    // obeying it.
    EXPECT_EQ(said, "keyzone-sim: internal error: bad \\x1b[2J thing\n");
    testing::internal::CaptureStderr();
    // Running out of memory has its own wording, without "internal error", but ends with the same
    // status.
    EXPECT_EQ(WithLastHandler("keyzone", []() -> int { throw std::bad_alloc(); }), HostFailureStatus);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "keyzone: out of memory\n");
    // Without an exception, the function's own result passes through unchanged.
    EXPECT_EQ(WithLastHandler("keyzone", [] { return 7; }), 7);
}

}  // namespace

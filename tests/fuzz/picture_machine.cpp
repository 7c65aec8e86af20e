// tests/fuzz/picture_machine.cpp: the run of one picture, and the process's own folder.
#include "tests/fuzz/picture_machine.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/program.h"
#include "gfx13/screen13.h"
#include "pcx/pcx_image.h"
#include "text/cp850.h"
#include "vesa2/vesa2.h"

namespace {

// The process number in the name keeps fuzzers running side by side out of each other's pictures.
// Whatever an earlier process with the same number left there is deleted first.
std::filesystem::path MakeFolder()
{
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    const auto folder = base / ("keyzone-hardening-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

std::string FolderPath;

// Runs at exit, where an escaping exception would end the process abruptly, so errors go into ec
// and are ignored.
void RemoveFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(FolderPath, ec);
}

}  // namespace

const std::string& ProcessPictureFolder()
{
    if (FolderPath.empty()) {
        FolderPath = MakeFolder().string();
        // Registered once, and after FolderPath was constructed, so the handler runs before that
        // string is destroyed.
        std::atexit(RemoveFolder);
    }
    return FolderPath;
}

// Replaces the previous run's picture. O_TRUNC matters: without it a shorter file would keep the
// tail of a longer one.
void WritePicture(const uint8_t* data, std::size_t size)
{
    const std::string path = ProcessPictureFolder() + "/Keyzone.pcx";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::perror(path.c_str());
        std::abort();
    }
    std::size_t done = 0;
    while (done < size) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) {
            std::perror(path.c_str());
            std::abort();
        }
        done += std::size_t(n);
    }
    ::close(fd);
}

// Every depth the row writer knows, at the screen's size and beyond it, and a window
// that moves in 4 KiB steps so that banks change inside the first 64 KiB.
const VideoChoice VideoChoices[8] = {
    {"Text3To320x200x8", 3, false, 64},
    {"Mode640x480x8", 0x101, false, 64},
    {"Mode320x200x24", 0x10F, false, 64},
    {"Mode640x480x24", 0x112, false, 64},
    {"Mode320x200x16", 0x10E, false, 64},
    {"Mode320x200x32", 0x151, true, 64},
    {"Mode640x480x15", 0x110, false, 64},
    {"Mode640x480x8Granularity4", 0x101, false, 4},
};

MachineProfile PictureProfile(const VideoChoice& video, uint32_t heapBytes, std::optional<uint32_t> readFault)
{
    MachineProfile p;
    p.startMode = video.startMode;
    if (video.list32BitMode) p.modes.push_back(0x151);
    p.granularityKiB = video.granularityKiB;
    p.heapBytes = heapBytes;
    p.readFault = readFault;
    p.directory = ProcessPictureFolder();
    return p;
}

PictureMachine::PictureMachine(MachineProfile profile) : machine_(std::move(profile)) {}

// Must come before Show. A program end is thrown as ProgramEnd and handed back as a value; nullopt
// means the program is still running, now in graphics mode.
std::optional<ProgramEnd> PictureMachine::Boot()
{
    try {
        machine_.StartProgram(ClearKeyzoneState);
        StartUp();
        SetGraphicsMode();
    } catch (const ProgramEnd& end) {
        return end;
    }
    return std::nullopt;
}

std::optional<ProgramEnd> PictureMachine::Show(int16_t x, int16_t y)
{
    try {
        ShowPcxImage(x, y, "Keyzone.pcx"_cp);
    } catch (const ProgramEnd& end) {
        return end;
    }
    return std::nullopt;
}

// Returns a copy, so the palette taken before a picture can be compared with the one after it.
std::vector<uint8_t> PictureMachine::Dac() const
{
    const uint8_t* dac = machine_.VgaState().Dac();
    return {dac, dac + 768};
}

std::string PictureMachine::TextRow(int row) const
{
    std::string s;
    // A row is 160 bytes, each character followed by its attribute, which is skipped.
    for (int c = 0; c < 80; ++c) s += char(machine_.TextMemory()[std::size_t(row * 160 + c * 2)]);
    // On a blank row the search gives npos, and npos + 1 is 0, so the whole string is erased.
    return s.erase(s.find_last_not_of(' ') + 1);
}

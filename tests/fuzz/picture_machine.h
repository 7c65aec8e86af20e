// tests/fuzz/picture_machine.h: one picture through the real display path on a fresh
// emulated PC: the file in a host folder of this process's own, the program's start-up
// steps, mode 13h, then ShowPcxImage. Shared by the fuzz targets and the sweeps.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pc/test_machine.h"

// A folder that lives as long as the process, under /dev/shm when there is one, so that
// writing a picture per run costs no disk traffic. Removed at exit.
const std::string& ProcessPictureFolder();
// Writes the bytes as Keyzone.pcx into the process folder.
void WritePicture(const uint8_t* data, std::size_t size);

// The video hardware a run can meet: the start-up mode and what goes with it.
struct VideoChoice {
    const char* name;
    uint16_t startMode;     // 3: the program finds its 320x200x8 mode itself
    bool list32BitMode;     // the BIOS's 32-bit mode is listed only when asked
    uint16_t granularityKiB;
};
extern const VideoChoice VideoChoices[8];

MachineProfile PictureProfile(const VideoChoice& video, uint32_t heapBytes, std::optional<uint32_t> readFault);

class PictureMachine {
public:
    explicit PictureMachine(MachineProfile profile);
    // The start-up steps and mode 13h, as the program runs them before its picture. Returns
    // the end when start-up already ended the program (a mode the BIOS refuses).
    std::optional<ProgramEnd> Boot();
    // ShowPcxImage on Keyzone.pcx; the end of the program, or nothing when it returned.
    std::optional<ProgramEnd> Show(int16_t x, int16_t y);

    TestMachine& M() { return machine_; }
    std::vector<uint8_t> Dac() const;
    // A text row as code page 850 bytes, trailing blanks dropped.
    std::string TextRow(int row) const;

private:
    TestMachine machine_;
};

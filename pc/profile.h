// pc/profile.h: the hardware a machine is built with, so that every path of the
// program, the fatal ones included, can be run end to end.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/result.h"
#include "platform/loader.h"  // MaxHeapBytes: the heap lies from 3000:0000 to 9FFF:000F

// The standard VESA modes 100h to 11Bh, then this BIOS's own 320x200x8 mode 150h.
std::vector<uint16_t> DefaultModeList();

constexpr uint32_t DefaultHeapBytes = 409600;
// The mode list lives in the video ROM with room for this many numbers and its FFFFh.
constexpr std::size_t MaxListedModes = 1024;
// Far more than the longest profile says (every key, 1024 modes); a longer text is no
// profile, and is refused before it is read.
constexpr std::size_t MaxProfileText = 65'536;

// 256 glyphs of 8 rows, a byte a row, bit 7 the leftmost pixel: what INT 10h 1130h BH=03h
// points at, so that a dump of another BIOS's font can stand in for ours.
constexpr std::size_t RomFontBytes = 256 * 8;
struct RomFontFile {
    std::string path;  // as given, so that the profile's text names it again
    std::array<uint8_t, RomFontBytes> glyphs{};
};

struct MachineProfile {
    uint16_t vbeVersion = 0x0200;          // 0 for no VBE; high byte major, low byte minor
    std::vector<uint16_t> modes = DefaultModeList();
    uint16_t startMode = 3;                // what 4F03h reports at power-on
    uint32_t heapBytes = DefaultHeapBytes;
    uint8_t biosFlags = 0x20;              // 0040:0017 at power-on
    std::optional<uint32_t> readFault;     // bytes readable before every further read fails
    std::optional<uint8_t> openError;      // I/O result of every open
    std::optional<uint16_t> refusedMode;   // 4F01h answers 0100h for this mode
    std::string directory = ".";           // host directory that DOS sees as its current one
    // The VBE windows, the same for every mode.
    uint16_t granularityKiB = 64;          // WinGranularity
    uint8_t windowA = 0x07;                // WinAAttributes: exists, readable, writeable
    uint8_t windowB = 0x00;                // WinBAttributes: no window B
    bool windowFunction = true;            // false: WinFuncPtr is 0000:0000
    std::optional<RomFontFile> romFont;    // the ROM's 8x8 font instead of our own
};

// Applies "key=value,key=value" to profile, entries in order. A failure names the first bad
// key or value in one line, and profile is then left partly set; a text longer than
// MaxProfileText is refused whole. rom-font reads its file here, so that a bad one is
// refused before any machine is built.
Status ApplyProfileText(MachineProfile& profile, std::string_view text);

// The whole profile as ApplyProfileText reads it, every key written, so that it means the
// same to a later version whose defaults changed.
std::string ProfileText(const MachineProfile& profile);

// True when DOS, given directory as its drive C:, finds a file by that name there (code page
// 850, in any case, as its own lookups go): for a frontend choosing that directory.
bool DosFindsFile(const std::string& directory, std::string_view name);
// The host file that DOS would open by that name, if any.
std::optional<std::string> DosFilePath(const std::string& directory, std::string_view name);

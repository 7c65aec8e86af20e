// host/common/recording.cpp: the recording's header and the checks before a replay.
#include "host/common/recording.h"

#include <array>
#include <cstdio>
#include <fstream>

#include "host/common/options.h"
#include "support/input_text.h"

namespace {

// Names a picture by a checksum text, writes that text with the version and the machine profile
// into a recording's opening lines, and compares it again before a replay. PictureChecksum reads
// the picture; the header, the warnings and the choice of drive go by the text it returns. Within
// that text "none" stands for a picture that is not found or does not open, so two runs without a
// picture agree.
constexpr const char* PictureName = "Keyzone.pcx";

// CRC-32 as zip and PNG compute it (reflected, polynomial EDB88320h), so that the page, which
// has no zlib, names a picture as the window does.
constexpr std::array<uint32_t, 256> CrcTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

uint32_t Crc32(uint32_t crc, const char* bytes, std::size_t count)
{
    // The inversions on entry and exit let a file be summed in pieces: the result of one call is
    // passed in for the next, and a first call with 0 starts from FFFFFFFFh.
    crc = ~crc;
    for (std::size_t i = 0; i < count; ++i) crc = CrcTable[(crc ^ uint8_t(bytes[i])) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

}  // namespace

std::string PictureChecksum(const std::string& drive, const std::function<bool()>& stop)
{
    const std::optional<std::string> path = DosFilePath(drive, PictureName);
    if (!path) return "none";
    std::ifstream in(*path, std::ios::binary);
    if (!in) return "none";
    uint32_t crc = 0;
    char buffer[1 << 16];
    // The last read usually comes up short and fails, yet gcount still holds its bytes. A file of
    // 70000 bytes gives 65536, then 4464 from the failed read, then 0, which ends the loop;
    // without the second test the tail would not be summed.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        // An empty function is legal here and would throw if called, hence the test before the
        // call.
        if (stop && stop()) return UnknownPicture;
        crc = Crc32(crc, buffer, std::size_t(in.gcount()));
    }
    char text[16];
    // The text takes 14 characters and its end mark. An empty file gives crc32:00000000, which
    // stays distinct from "none".
    std::snprintf(text, sizeof text, "crc32:%08X", unsigned(crc));
    return text;
}

std::vector<std::string> RecordingHeaderLines(const MachineProfile& profile, const std::string& drive,
                                              const std::function<bool()>& stop)
{
    return {
        "# keyzone recording: keyzone-sim --keys FILE plays it back",
        "# lines: FRAME [@WAIT] HH ... (the wait of the frame in which the program took the bytes)",
        "# keyzone-end FRAME closes it: the frame the run ended in",
        "# keyzone-version " + std::string(KeyzoneVersion()),
        "# keyzone-picture " + PictureChecksum(drive, stop),
        "# keyzone-machine " + ProfileText(profile),
    };
}

std::vector<std::string> ReplayWarnings(const RecordingHeader& recording, const std::string& drive)
{
    std::vector<std::string> warnings;
    if (recording.version && *recording.version != KeyzoneVersion())
        warnings.push_back("the recording was made by keyzone " + Quoted(*recording.version) + ", this is " +
                           std::string(KeyzoneVersion()) + ": the replay may differ");
    // A picture the run never read whole is no picture to compare.
    if (recording.picture && *recording.picture != UnknownPicture) {
        // No stop is passed, so this text cannot be UnknownPicture.
        const std::string here = PictureChecksum(drive);
        if (*recording.picture != here)
            warnings.push_back("the recording was made with another picture (" + Quoted(*recording.picture) +
                               ") than this Keyzone.pcx (" + Quoted(here) + "): the replay may differ");
    }
    if (!recording.busyFrames.empty())
        warnings.push_back("the program was busy across the start of frame " + std::to_string(recording.busyFrames.front()) +
                           " when this was recorded: the replay is exact only up to it");
    // Zero means no such line. endFrame is read without a test, so a nonzero lineAfterEnd requires
    // it to be set.
    if (recording.lineAfterEnd)
        warnings.push_back("line " + std::to_string(recording.lineAfterEnd) + " comes after the recording's end (line " +
                           std::to_string(recording.endLine) + ", frame " + std::to_string(*recording.endFrame) +
                           "): nothing after frame " + std::to_string(*recording.endFrame) + " is played");
    return warnings;
}

ReplayDrive ReplayDriveFor(const RecordingHeader& recording, const std::string& current, const std::string& installed)
{
    // A picture in the current folder wins whatever its checksum; the installed one is not even
    // read then.
    if (!recording.picture || installed.empty() || DosFindsFile(current, PictureName)) return {current, {}};
    const std::optional<std::string> picture = DosFilePath(installed, PictureName);
    if (!picture || PictureChecksum(installed) != *recording.picture) return {current, {}};
    return {installed, "no Keyzone.pcx here: the replay takes " + PrintablePath(*picture) +
                           ", the installed picture, whose checksum is the recording's"};
}

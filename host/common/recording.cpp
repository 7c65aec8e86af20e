// host/common/recording.cpp: the recording's header and the checks before a replay.
#include "host/common/recording.h"

#include <array>
#include <cstdio>
#include <fstream>

#include "host/common/options.h"

namespace {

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
    crc = ~crc;
    for (std::size_t i = 0; i < count; ++i) crc = CrcTable[(crc ^ uint8_t(bytes[i])) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

}  // namespace

std::string PictureChecksum(const std::string& drive)
{
    const std::optional<std::string> path = DosFilePath(drive, PictureName);
    if (!path) return "none";
    std::ifstream in(*path, std::ios::binary);
    if (!in) return "none";
    uint32_t crc = 0;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) crc = Crc32(crc, buffer, std::size_t(in.gcount()));
    char text[16];
    std::snprintf(text, sizeof text, "crc32:%08X", unsigned(crc));
    return text;
}

std::vector<std::string> RecordingHeaderLines(const MachineProfile& profile, const std::string& drive)
{
    return {
        "# keyzone recording: keyzone-sim --keys FILE plays it back",
        "# lines: FRAME [@WAIT] HH ... (the wait of the frame in which the program took the bytes)",
        "# keyzone-end FRAME closes it: the frame the run ended in",
        "# keyzone-version " + std::string(KeyzoneVersion()),
        "# keyzone-picture " + PictureChecksum(drive),
        "# keyzone-machine " + ProfileText(profile),
    };
}

std::vector<std::string> ReplayWarnings(const RecordingHeader& recording, const std::string& drive)
{
    std::vector<std::string> warnings;
    if (recording.version && *recording.version != KeyzoneVersion())
        warnings.push_back("the recording was made by keyzone " + *recording.version + ", this is " +
                           std::string(KeyzoneVersion()) + ": the replay may differ");
    if (recording.picture && *recording.picture != PictureChecksum(drive))
        warnings.push_back("the recording was made with another picture than this Keyzone.pcx: the replay may differ");
    if (!recording.busyFrames.empty())
        warnings.push_back("the program was busy across the start of frame " + std::to_string(recording.busyFrames.front()) +
                           " when this was recorded: the replay is exact only up to it");
    return warnings;
}

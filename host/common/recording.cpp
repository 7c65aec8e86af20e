// host/common/recording.cpp: the recording's header and the checks before a replay.
#include "host/common/recording.h"

#include <zlib.h>

#include <cstdio>
#include <fstream>

#include "host/common/options.h"

namespace {

constexpr const char* PictureName = "Keyzone.pcx";

}  // namespace

std::string PictureChecksum(const std::string& drive, const std::function<bool()>& stop)
{
    const std::optional<std::string> path = DosFilePath(drive, PictureName);
    if (!path) return "none";
    std::ifstream in(*path, std::ios::binary);
    if (!in) return "none";
    uLong crc = crc32(0, nullptr, 0);
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        if (stop && stop()) return UnknownPicture;
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer), uInt(in.gcount()));
    }
    char text[16];
    std::snprintf(text, sizeof text, "crc32:%08lX", crc);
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
        warnings.push_back("the recording was made by keyzone " + *recording.version + ", this is " +
                           std::string(KeyzoneVersion()) + ": the replay may differ");
    if (recording.picture && *recording.picture != PictureChecksum(drive))
        warnings.push_back("the recording was made with another picture than this Keyzone.pcx: the replay may differ");
    if (!recording.busyFrames.empty())
        warnings.push_back("the program was busy across the start of frame " + std::to_string(recording.busyFrames.front()) +
                           " when this was recorded: the replay is exact only up to it");
    return warnings;
}

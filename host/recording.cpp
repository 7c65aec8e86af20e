// host/recording.cpp: the recording's header, its lines, and the checks before a replay.
#include "host/recording.h"

#include <zlib.h>

#include <cstdio>
#include <fstream>

#include "host/options.h"

namespace {

constexpr const char* PictureName = "Keyzone.pcx";
// A line is "FRAME @WAIT " and three characters a byte: well within the script's bound.
constexpr std::size_t BytesPerLine = (MaxKeyScriptLine - 64) / 3;

}  // namespace

std::string PictureChecksum(const std::string& drive)
{
    const std::optional<std::string> path = DosFilePath(drive, PictureName);
    if (!path) return "none";
    std::ifstream in(*path, std::ios::binary);
    if (!in) return "none";
    // An empty file keeps this start value and gives "crc32:00000000", which stays distinct from
    // "none" for a picture that cannot be opened.
    uLong crc = crc32(0, nullptr, 0);
    char buffer[1 << 16];
    // A short last block makes read fail but still leaves its bytes in gcount: 70000 bytes come as
    // 65536, then 4464. Without the second test that tail would be left out.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer), uInt(in.gcount()));
    char text[16];
    std::snprintf(text, sizeof text, "crc32:%08lX", crc);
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
    // A header without the field gives no warning, here and for the picture below.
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

void Recorder::Header(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) file_.WriteLine(line);
}

void Recorder::WriteLine()
{
    if (pending_.empty()) return;
    static const char Digits[] = "0123456789ABCDEF";
    std::string line = std::to_string(frame_);
    if (wait_ > 0) {
        line += " @";
        line += std::to_string(wait_);
    }
    for (uint8_t b : pending_) {
        line += ' ';
        line += Digits[b >> 4];
        line += Digits[b & 15];
    }
    if (inRetrace_) line += "  # in the retrace";
    file_.WriteLine(line);
    pending_.clear();
}

void Recorder::FrameStarted(uint64_t frame)
{
    WriteLine();
    started_ = true;
    frame_ = frame;
    wait_ = 0;
    inRetrace_ = false;
}

void Recorder::WaitStarted(uint64_t frame, uint32_t wait, bool inRetrace)
{
    WriteLine();
    frame_ = frame;
    wait_ = wait;
    inRetrace_ = inRetrace;
}

void Recorder::BusyAcrossFrameStart(uint64_t frame)
{
    WriteLine();
    file_.WriteLine("# keyzone-busy " + std::to_string(frame));
}

void Recorder::Taken(uint8_t b)
{
    pending_.push_back(b);
    // A burst longer than a line may be goes on in a line of the same wait.
    if (pending_.size() == BytesPerLine) WriteLine();
}

Status Recorder::Close()
{
    if (!file_.IsOpen()) return {};
    WriteLine();
    // The last frame that began is the one the run ended in, as a replay counts frames: a
    // frame start the program was busy across in the window would have come in a wait.
    if (started_) file_.WriteLine("# keyzone-end " + std::to_string(frame_));
    return file_.Close();
}

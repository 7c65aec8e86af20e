// host/common/recorder.cpp: the recording's lines, one for the bytes of each wait.
#include "host/common/recorder.h"

#include <algorithm>

#include "host/common/key_script.h"
#include "support/hex_text.h"

namespace {

// A line is "FRAME @WAIT " and three characters a byte: well within the script's bound.
constexpr std::size_t BytesPerLine = (MaxKeyScriptLine - 64) / 3;

}  // namespace

void Recorder::Header(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) file_.WriteLine(line);
}

void Recorder::WriteLine()
{
    if (pending_.empty()) return;
    std::string line = std::to_string(frame_);
    if (wait_ > 0) {
        line += " @";
        line += std::to_string(wait_);
    }
    line += ' ';
    line += HexLine(pending_);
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
    lastBusy_ = frame;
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
    // The run ended in the last frame that began, in a wait or while the program ran.
    if (started_) file_.WriteLine("# keyzone-end " + std::to_string(std::max(frame_, lastBusy_)));
    return file_.Close();
}

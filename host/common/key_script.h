// host/common/key_script.h: the key script of keyzone-sim. Each line is
// "FRAME [@WAIT] HH HH ...": a decimal frame number, optionally the program's wait within
// that frame from which on the bytes go out (0, the default, is the frame's start), and at
// least one hexadecimal byte (any case); frames, and waits within a frame, never decrease;
// "#" starts a comment. Lines end in LF or CR LF; a line holds at most MaxKeyScriptLine
// characters. A recording made by keyzone says in comments of its own ("# keyzone-...")
// what it was made with.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/result.h"

// The largest frame a script, --frames or --snapshot may name: far beyond any run, and
// small enough that its start in nanoseconds cannot overflow.
constexpr uint64_t MaxFrame = 1'000'000'000;
// Far more than any burst of bytes a frame needs; a longer line is no key script.
constexpr std::size_t MaxKeyScriptLine = 65'536;

// Far more waits than a frame of the viewer holds.
constexpr uint32_t MaxWait = 1'000'000;

struct KeyScriptLine {
    uint64_t frame = 0;
    uint32_t wait = 0;
    std::vector<uint8_t> bytes;
    friend bool operator==(const KeyScriptLine&, const KeyScriptLine&) = default;
};

// A line is due once the program has begun its wait of its frame, or any later frame: the
// rule by which every replay hands its bytes to the keyboard.
constexpr bool DueBy(const KeyScriptLine& line, uint64_t frame, uint32_t wait)
{
    return line.frame < frame || (line.frame == frame && line.wait <= wait);
}

// What a recording's header says; all empty for a script written by hand.
struct RecordingHeader {
    std::optional<std::string> version;       // "# keyzone-version 1.0.0"
    std::optional<std::string> picture;       // "# keyzone-picture crc32:XXXXXXXX" or "none"
    std::optional<std::string> machine;       // "# keyzone-machine KEY=VALUE,..."
    std::vector<uint64_t> busyFrames;         // "# keyzone-busy FRAME"
    std::optional<uint64_t> endFrame;         // "# keyzone-end FRAME": the frame the run ended in
    std::size_t endLine = 0;                  // the line of the end, when there is one
    std::size_t lineAfterEnd = 0;             // the first line of bytes after it, when there is one
    friend bool operator==(const RecordingHeader&, const RecordingHeader&) = default;
};

struct KeyScript {
    std::vector<KeyScriptLine> lines;
    RecordingHeader recording;
};

// Reads a script as it comes, piece by piece, keeping only what it has parsed: a line is
// judged as soon as its end arrives, and one that grows past the bound at once.
class KeyScriptReader {
public:
    // Fails with "line N: what is wrong" at the first bad line; nothing more may be fed then.
    Status Feed(std::string_view piece);
    // The end of the text: the last line needs no line end.
    Result<std::vector<KeyScriptLine>> Finish();
    const RecordingHeader& Recording() const { return recording_; }

private:
    Status EndLine(bool lineFeed);
    void TakeComment(std::string_view comment);

    std::vector<KeyScriptLine> lines_;
    RecordingHeader recording_;
    std::string line_;          // the line so far, without its end
    std::size_t number_ = 1;    // of the line being read
};

// The whole script from text.
Result<std::vector<KeyScriptLine>> ParseKeyScript(std::string_view text);
// The script in the file at path, read as a stream, so that a pipe or a FIFO works and a
// file of any size costs no more memory than its lines. A failure names the file.
Result<KeyScript> ReadKeyScript(const std::string& path);

// host/key_script.h: the key script of keyzone-sim. Each line is "FRAME HH HH ...": a
// decimal frame number and at least one hexadecimal byte (any case) that the keyboard
// sends from the start of that frame on; frames never decrease; "#" starts a comment.
// Lines end in LF or CR LF; a line holds at most MaxKeyScriptLine characters.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/result.h"

// The largest frame a script, --frames or --snapshot may name: far beyond any run, and
// small enough that its start in nanoseconds cannot overflow.
constexpr uint64_t MaxFrame = 1'000'000'000;
// Far more than any burst of bytes a frame needs; a longer line is no key script.
constexpr std::size_t MaxKeyScriptLine = 65'536;

struct KeyScriptLine {
    uint64_t frame = 0;
    std::vector<uint8_t> bytes;
    friend bool operator==(const KeyScriptLine&, const KeyScriptLine&) = default;
};

// Reads a script as it comes, piece by piece, keeping only what it has parsed: a line is
// judged as soon as its end arrives, and one that grows past the bound at once.
class KeyScriptReader {
public:
    // Fails with "line N: what is wrong" at the first bad line; nothing more may be fed then.
    Status Feed(std::string_view piece);
    // The end of the text: the last line needs no line end.
    Result<std::vector<KeyScriptLine>> Finish();

private:
    Status EndLine(bool lineFeed);

    std::vector<KeyScriptLine> lines_;
    std::string line_;          // the line so far, without its end
    std::size_t number_ = 1;    // of the line being read
};

// The whole script from text.
Result<std::vector<KeyScriptLine>> ParseKeyScript(std::string_view text);
// The script in the file at path, read as a stream, so that a pipe or a FIFO works and a
// file of any size costs no more memory than its lines. A failure names the file.
Result<std::vector<KeyScriptLine>> ReadKeyScript(const std::string& path);

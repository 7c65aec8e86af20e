// host/key_script.h: the key script of keyzone-sim. Each line is "FRAME HH HH ...": a
// decimal frame number and at least one hexadecimal byte (any case) that the keyboard
// sends from the start of that frame on; frames never decrease; "#" starts a comment.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/result.h"

// The largest frame a script, --frames or --snapshot may name: far beyond any run, and
// small enough that its start in nanoseconds cannot overflow.
constexpr uint64_t MaxFrame = 1'000'000'000;

struct KeyScriptLine {
    uint64_t frame = 0;
    std::vector<uint8_t> bytes;
    friend bool operator==(const KeyScriptLine&, const KeyScriptLine&) = default;
};

// The whole script, or "line N: what is wrong" for its first bad line.
Result<std::vector<KeyScriptLine>> ParseKeyScript(std::string_view text);

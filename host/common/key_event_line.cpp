// host/common/key_event_line.cpp: the live key log's line.
#include "host/common/key_event_line.h"

#include <cstdio>
#include <vector>

#include "host/common/final_state_json.h"
#include "support/hex_text.h"

namespace {

// Formats one key event as a log line, joining its fields with two spaces; the action words are
// padded to seven characters so that what follows them lines up.
const char* ActionWord(KeyAction action)
{
    switch (action) {
    case KeyAction::Press: return "press  ";
    case KeyAction::Repeat: return "repeat ";
    case KeyAction::Release: return "release";
    }
    return "?      ";
}

}  // namespace

std::string KeyEventLine(const KeyEventFacts& e)
{
    char time[32];
    std::snprintf(time, sizeof time, "%9.1f ms", double(e.ns) / 1e6);
    std::string line = time;
    line += "  ";
    line += ActionWord(e.action);
    line += "  ";
    // A null name must not reach JsonString, whose std::string parameter cannot be made from a
    // null pointer.
    line += e.name ? JsonString(e.name) : std::string("no PC key");
    line += "  ";
    line += e.hostCode;
    line += "  ";
    // Copied because HexLine takes a vector and the event holds a span.
    line += e.bytes.empty() ? std::string("none") : HexLine(std::vector<uint8_t>(e.bytes.begin(), e.bytes.end()));
    line += "  held ";
    line += std::to_string(e.verdict.heldNow);
    if (e.verdict.chatter) line += "  chatter";
    if (e.verdict.stuck) line += "  stuck";
    return line;
}

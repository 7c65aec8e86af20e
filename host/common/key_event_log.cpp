// host/common/key_event_log.cpp: a key event's line and its JSON.
#include "host/common/key_event_log.h"

#include <cstdio>

#include "host/common/final_state_json.h"
#include "support/hex_text.h"

namespace {

// Renders a KeyLogEntry either as a line of text or as a JSON object. Both forms take their
// numbers from Ms and their action from ActionWord, so they agree on wording and rounding. Flags
// adds the verdict to the text line, while the JSON carries it as fields of its own.
std::string Formatted(const char* format, double value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Nanoseconds to milliseconds: 28600000 with "%.1f" gives 28.6.
std::string Ms(uint64_t ns, const char* format) { return Formatted(format, double(ns) / 1e6); }

const char* ActionWord(const KeyLogEntry& entry)
{
    // Tested first because a stuck notice is no key event, so its action field says nothing.
    if (entry.stuckNotice) return "stuck";
    switch (entry.action) {
    case KeyAction::Press: return "press";
    case KeyAction::Repeat: return "repeat";
    case KeyAction::Release: return "release";
    }
    return "press";
}

// At most one chatter text appears, as chatter holds a single value; the stuck text is independent
// and may follow it. A heldNs of 5000000000 prints as 5.0 s.
std::string Flags(const KeyJudgement& judged)
{
    std::string flags;
    if (judged.chatter == Chatter::PressedSoonAfterRelease)
        flags += "  CHATTER: pressed again " + Ms(judged.gapNs, "%.1f") + " ms after its release";
    if (judged.chatter == Chatter::ReleasedSoonAfterPress)
        flags += "  CHATTER: let go " + Ms(judged.gapNs, "%.1f") + " ms after its press";
    if (judged.stuck) flags += "  STUCK: held " + Formatted("%.1f", double(judged.heldNs) / 1e9) + " s";
    return flags;
}

}  // namespace

std::string KeyLogLine(const KeyLogEntry& entry)
{
    std::string line = Ms(entry.ns, "%10.1f") + " ms  ";
    line += entry.key ? std::string("«") + entry.key->name + "»" : std::string("-");
    line += "  " + (entry.hostName.empty() ? std::string("(no code)") : entry.hostName);
    line += "  " + std::string(ActionWord(entry)) + "  ";
    // The missing key is tested first, so it is reported even on a stuck notice. A known key can
    // also send nothing, as Pause does on release, and then reads "nothing sent".
    if (!entry.key) {
        line += "nothing sent: no such key on a PC keyboard";
    } else if (entry.stuckNotice) {
        line += "-";
    } else {
        line += entry.bytes.empty() ? std::string("nothing sent") : HexLine(entry.bytes);
    }
    line += "  held " + std::to_string(entry.heldNow);
    return line + Flags(entry.judgement);
}

std::string KeyLogJson(const KeyLogEntry& entry)
{
    const KeyJudgement& judged = entry.judgement;
    // Stays the bare JSON null, without quotes, unless there is chatter to describe.
    std::string chatter = "null";
    if (judged.chatter != Chatter::None)
        chatter = std::string("{\"kind\": \"") +
                  (judged.chatter == Chatter::PressedSoonAfterRelease ? "pressed-again" : "let-go") +
                  "\", \"gap_ms\": " + Ms(judged.gapNs, "%.1f") + "}";
    // The names go through JsonString because they may hold characters that need escaping; the
    // action words are fixed and need none. An entry without bytes gives an empty string here, not
    // null.
    return "{\"t_ms\": " + Ms(entry.ns, "%.1f") + ", \"name\": " + (entry.key ? JsonString(entry.key->name) : "null") +
           ", \"code\": " + JsonString(entry.hostName) + ", \"action\": \"" + ActionWord(entry) +
           "\", \"bytes\": " + JsonString(HexLine(entry.bytes)) + ", \"held\": " + std::to_string(entry.heldNow) +
           ", \"chatter\": " + chatter + ", \"stuck\": " + (judged.stuck ? "true" : "false") + "}";
}

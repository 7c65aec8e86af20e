// host/web/key_panel.cpp: the panel beside the picture as JSON.
#include "host/web/key_panel.h"

#include "host/common/final_state_json.h"
#include "support/keyboard_keys.h"

namespace {

// Builds the page's JSON by hand: text goes through JsonString for quoting, while scan indices are
// written as decimal numbers, and an empty list comes out as "[]".
std::string Indices(const std::vector<uint8_t>& indices)
{
    std::string list = "[";
    for (std::size_t i = 0; i < indices.size(); ++i) list += (i ? ", " : "") + std::to_string(indices[i]);
    return list + "]";
}

}  // namespace

std::string KeyPanelJson(const KeyPanel& panel)
{
    std::string entries;
    // Entries keep the panel's order, and one without a key gets a null index, so its line still
    // reaches the page.
    for (const KeyLogEntry& e : panel.entries) {
        if (!entries.empty()) entries += ",\n";
        entries += "{\"line\": " + JsonString(KeyLogLine(e)) +
                   ", \"index\": " + (e.key ? std::to_string(e.key->scanIndex) : std::string("null")) +
                   ", \"event\": " + KeyLogJson(e) + "}";
    }
    return "{\"entries\": [" + entries + "], \"held\": " + Indices(panel.held) + ", \"chattered\": " +
           Indices(panel.chattered) + ", \"stuck\": " + Indices(panel.stuck) +
           ", \"most_held\": " + std::to_string(panel.mostHeld) + "}";
}

std::string KeyboardKeysJson()
{
    std::string keys = "[";
    for (const KeyboardKey& k : KeyboardKeys()) {
        // The text starts with the bracket alone, so a length above 1 means a key is already there
        // and needs a comma after it.
        if (keys.size() > 1) keys += ",\n";
        keys += "{\"index\": " + std::to_string(k.scanIndex) + ", \"name\": " + JsonString(k.name) +
                ", \"code\": " + JsonString(k.code) + "}";
    }
    return keys + "]";
}

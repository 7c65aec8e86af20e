// host/web/key_panel.h: what the page shows beside the picture, brought up to date with the
// canvas: the key log's new lines, and for the map of tested keys the keys held now, those
// that chattered and those held too long, with the most held at once. The page's script
// takes it as one JSON object.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/common/key_event_log.h"

struct KeyPanel {
    std::vector<KeyLogEntry> entries;  // logged since the last time, oldest first
    std::vector<uint8_t> held;         // scan indices, in the order they went down
    std::vector<uint8_t> chattered;    // by the report's threshold now, keyboard order
    std::vector<uint8_t> stuck;        // held past StuckAfterMs now
    std::size_t mostHeld = 0;
};

// {"entries": [{"line": KeyLogLine, "index": scan index or null, "event": KeyLogJson}, ...],
//  "held": [...], "chattered": [...], "stuck": [...], "most_held": n}
std::string KeyPanelJson(const KeyPanel& panel);
// The keyboard's 105 keys for the page's map, in keyboard order:
// [{"index": 1, "name": "Échap", "code": "Escape"}, ...].
std::string KeyboardKeysJson();

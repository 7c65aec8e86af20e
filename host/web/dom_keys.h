// host/web/dom_keys.h: the page's key events, at the positions their KeyboardEvent.code
// names, as set-1 bytes through the table the window shares. A page is told no modifier
// state that it could trust across layouts, so the modifiers that Print Screen and Pause
// look at are read off the keys this keyboard holds; and every key held can be let go at
// once, for when the page loses the focus and would never hear their releases.
#pragma once
#include <cstdint>
#include <vector>

#include "host/common/key_positions.h"

class DomKeyboard {
public:
    // A keydown (repeat: one of the browser's typematic repeats) or a keyup of the key at
    // that position (KeyPositionOfCode of the event's code).
    std::vector<uint8_t> Down(const KeyPosition& key, bool repeat);
    std::vector<uint8_t> Up(const KeyPosition& key);
    // The breaks of every key held, one event each, the last pressed first, so that a key
    // whose bytes hang on the modifiers is let go under the modifiers it was pressed with.
    // A key whose release sends nothing (Pause) is there too, with no bytes.
    struct Release {
        const KeyPosition* key;
        std::vector<uint8_t> bytes;
    };
    std::vector<Release> ReleaseAll();

    std::size_t Held() const { return held_.size(); }
    // The keys held, in the order they went down.
    const std::vector<const KeyPosition*>& HeldKeys() const { return held_; }

private:
    KeyModifiers Modifiers() const;

    std::vector<const KeyPosition*> held_;  // in the order they went down
};

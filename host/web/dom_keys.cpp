// host/web/dom_keys.cpp: key events by DOM code, and the keys they leave held.
#include "host/web/dom_keys.h"

#include <algorithm>

namespace {

constexpr uint8_t LeftShift = 0x2A, RightShift = 0x36, Ctrl = 0x1D, Alt = 0x38;

}  // namespace

KeyModifiers DomKeyboard::Modifiers() const
{
    KeyModifiers mods;
    for (const KeyPosition* key : held_) {
        if (key->rule != KeyRule::Plain) continue;
        mods.shift = mods.shift || (!key->extended && (key->make == LeftShift || key->make == RightShift));
        mods.ctrl = mods.ctrl || key->make == Ctrl;
        mods.alt = mods.alt || key->make == Alt;
    }
    return mods;
}

std::vector<uint8_t> DomKeyboard::Down(const KeyPosition& key, bool repeat)
{
    // A key held when the page got the focus shows up as repeats: it is held from then on.
    if (std::find(held_.begin(), held_.end(), &key) == held_.end()) held_.push_back(&key);
    return KeyPositionBytes(key, repeat ? KeyAction::Repeat : KeyAction::Press, Modifiers());
}

std::vector<uint8_t> DomKeyboard::Up(const KeyPosition& key)
{
    // The modifiers as they are while the key is still down: a Shift let go first has
    // already changed what Print Screen's break is.
    std::vector<uint8_t> bytes = KeyPositionBytes(key, KeyAction::Release, Modifiers());
    held_.erase(std::remove(held_.begin(), held_.end(), &key), held_.end());
    return bytes;
}

std::vector<DomKeyboard::Release> DomKeyboard::ReleaseAll()
{
    std::vector<Release> events;
    while (!held_.empty()) {
        const KeyPosition* key = held_.back();
        events.push_back({key, KeyPositionBytes(*key, KeyAction::Release, Modifiers())});
        held_.pop_back();
    }
    return events;
}

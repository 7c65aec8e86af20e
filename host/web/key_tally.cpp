// host/web/key_tally.cpp: counting held keys from set-1 bytes.
#include "host/web/key_tally.h"

#include "support/hex_text.h"

namespace {

constexpr uint8_t Extended = 0xE0, PausePrefix = 0xE1, BreakBit = 0x80;
constexpr uint16_t ExtendedKey = 0x100;
constexpr uint8_t LeftShift = 0x2A, RightShift = 0x36;

}  // namespace

void KeyTally::Take(const std::vector<uint8_t>& bytes)
{
    if (bytes.empty()) return;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        uint16_t key = bytes[i];
        if (key == PausePrefix) {
            // E1 and the two bytes after it are half of Pause, which is never held.
            i += 2;
            continue;
        }
        if (key == Extended) {
            if (++i == bytes.size()) break;
            const uint8_t code = bytes[i] & ~BreakBit;
            // The shifts a keyboard fakes around Print Screen and the E0 keys are no key.
            if (code == LeftShift || code == RightShift) continue;
            key = uint16_t(ExtendedKey | bytes[i]);
        }
        // 00h and FFh are the controller's errors, not keys.
        if ((key & 0xFF) == 0x00 || (key & 0xFF) == 0xFF) continue;
        if (key & BreakBit) {
            held_.erase(uint16_t(key & ~BreakBit));
        } else {
            held_.insert(key);
            if (held_.size() > mostHeld_) mostHeld_ = held_.size();
        }
    }
    lines_.push_back(HexLine(bytes));
    while (lines_.size() > keptLines_) lines_.pop_front();
}

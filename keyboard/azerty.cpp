// keyboard/azerty.cpp: key presses to code page 850 characters, dead keys applied.
#include "keyboard/azerty.h"

#include "keyboard/azerty_tables.h"
#include "keyboard/kbd_driver.h"

static uint8_t BaseChar(const KeyLayout& key)
{
    switch (key.kind) {
    case KeyKind::Shifted: return UpperCase != 0 ? key.upper : key.plain;
    case KeyKind::AltGr:
        if (AltDown != 0) return key.alt;
        return UpperCase != 0 ? key.upper : key.plain;
    case KeyKind::Keypad: return NumLockOn != 0 ? key.numLock : key.plain;
    case KeyKind::Fixed: return key.plain;
    case KeyKind::None: break;
    }
    return 0;
}

// A pair that does not compose gives the accent alone and loses the base character,
// upper-case letters included.
static uint8_t Compose(uint8_t deadKey, uint8_t base)
{
    for (const Composition& pair : Compositions)
        if (pair.deadKey == deadKey && pair.base == base) return pair.result;
    return deadKey;
}

uint8_t TranslateScan(uint8_t scanIndex)
{
    const uint8_t c = BaseChar(AzertyLayout[scanIndex]);
    // Modifiers, locks and the dead keys give nothing and leave the dead key pending.
    if (DeadKey == 0 || c == 0) return c;
    const uint8_t result = Compose(DeadKey, c);
    DeadKey = 0;
    return result;
}

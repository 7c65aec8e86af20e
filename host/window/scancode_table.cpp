// host/window/scancode_table.cpp: SDL's key positions into the shared table. SDL numbers its
// scancodes by USB HID usage, which is how the table names each position.
#include "host/window/scancode_table.h"

static_assert(SDL_SCANCODE_A == 0x04 && SDL_SCANCODE_NONUSHASH == 0x32 && SDL_SCANCODE_NONUSBACKSLASH == 0x64 &&
                  SDL_SCANCODE_SYSREQ == 0x9A && SDL_SCANCODE_RGUI == 0xE7,
              "SDL's scancodes are USB HID usages");

const KeyPosition* ScancodePosition(SDL_Scancode key) { return KeyPositionOfUsage(uint16_t(key)); }

std::vector<uint8_t> KeyBytes(const KeyPosition& key, KeyAction action, uint16_t mods)
{
    const KeyModifiers held{(mods & KMOD_SHIFT) != 0, (mods & KMOD_CTRL) != 0, (mods & KMOD_ALT) != 0};
    return KeyPositionBytes(key, action, held);
}

uint8_t BiosLockFlags(uint16_t mods)
{
    uint8_t flags = 0;
    if (mods & KMOD_CAPS) flags |= 0x40;
    if (mods & KMOD_NUM) flags |= 0x20;
    if (mods & KMOD_SCROLL) flags |= 0x10;
    return flags;
}

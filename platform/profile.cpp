// platform/profile.cpp: placeholder until the profiles land.
#include "platform/profile.h"

std::vector<uint16_t> DefaultModeList()
{
    std::vector<uint16_t> modes;
    for (uint16_t m = 0x100; m <= 0x11B; ++m) modes.push_back(m);
    modes.push_back(0x150);
    return modes;
}

std::string ApplyProfileSpec(MachineProfile&, std::string_view spec)
{
    return spec.empty() ? std::string() : std::string("machine profiles are not built yet");
}

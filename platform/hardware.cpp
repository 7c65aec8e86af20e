// platform/hardware.cpp: which PC the API talks to.
#include "platform/hardware.h"

#include <cstdio>
#include <cstdlib>

namespace {

Hardware* Installed = nullptr;

}  // namespace

HardwareInstallation::HardwareInstallation(Hardware& hardware) : previous_(Installed), installed_(&hardware)
{
    Installed = installed_;
}

HardwareInstallation::~HardwareInstallation()
{
    if (Installed == installed_) Installed = previous_;
}

Hardware& InstalledHardware()
{
    if (!Installed) {
        std::fprintf(stderr, "keyzone: the program touched the PC with no machine built\n");
        std::abort();
    }
    return *Installed;
}

bool HasInstalledHardware() { return Installed != nullptr; }

// A PC whose end came back would let the program run on past it.
void EndWithRunTimeError(uint8_t number, const std::string& message)
{
    InstalledHardware().EndWithRunTimeError(number, message);
    std::abort();
}

void PlatformFault(const std::string& what)
{
    InstalledHardware().Fault(what);
    std::abort();
}

// platform/hardware.cpp: which PC the API talks to.
#include "platform/hardware.h"

#include <cstdio>
#include <cstdlib>

namespace {

Hardware* Installed = nullptr;
DirectMemory NothingDirect;  // never quiet: every call goes to the PC, which says there is none

}  // namespace

DirectMemory* InstalledDirect = &NothingDirect;
uint8_t* InstalledQuietSpace = nullptr;

namespace {

// The quiet space of direct moves into the global slot, or back into its own.
void Attach(DirectMemory& direct)
{
    InstalledQuietSpace = direct.ownQuietSpace;
    direct.quietSpace = &InstalledQuietSpace;
    InstalledDirect = &direct;
}

void Detach(DirectMemory& direct)
{
    direct.ownQuietSpace = InstalledQuietSpace;
    direct.quietSpace = &direct.ownQuietSpace;
}

}  // namespace

HardwareInstallation::HardwareInstallation(Hardware& hardware, DirectMemory& direct)
    : previous_(Installed), previousDirect_(InstalledDirect), installed_(&hardware), direct_(&direct)
{
    Detach(*previousDirect_);
    Installed = installed_;
    Attach(direct);
}

HardwareInstallation::~HardwareInstallation()
{
    if (Installed != installed_) return;
    Detach(*direct_);
    Installed = previous_;
    Attach(*previousDirect_);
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
void EndWithRunTimeError(uint8_t number, const char* message)
{
    InstalledHardware().EndWithRunTimeError(number, message);
    std::abort();
}

void PlatformFault(const char* what)
{
    if (!Installed) {  // a record declared wrong, found while the program's objects are made
        std::fprintf(stderr, "keyzone: %s\n", what);
        std::abort();
    }
    InstalledHardware().Fault(what);
    std::abort();
}

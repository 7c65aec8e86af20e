// platform/hardware.h: the door between the program and the PC it runs on. Every call of
// the API (ports.h, far_ptr.h, interrupts.h) and of the run-time library goes through the
// PC that was installed last; the emulated PC implements this class and installs itself
// for as long as it exists. The program's rooms never see it.
#pragma once
#include <cstdint>
#include <string>

#include "platform/direct_memory.h"
#include "platform/end_of_run.h"
#include "platform/far_ptr.h"
#include "platform/interrupts.h"

class Hardware {
public:
    virtual ~Hardware() = default;

    virtual uint8_t In(uint16_t port) = 0;
    virtual void Out(uint16_t port, uint8_t value) = 0;
    virtual void OutWord(uint16_t port, uint16_t value) = 0;
    virtual void OutString(uint16_t port, FarPtr source, uint16_t count) = 0;
    virtual void Cli() = 0;
    virtual void Sti() = 0;
    virtual void Hlt() = 0;
    // bytes is 1, 2 or 4; each byte at its own wrapped offset, one interrupt check in all.
    virtual uint32_t ReadMemory(FarPtr p, int bytes) = 0;
    virtual void WriteMemory(FarPtr p, uint32_t value, int bytes) = 0;
    virtual void Interrupt(uint8_t vector, Regs& r) = 0;
    virtual void CallFar(FarPtr target, Regs& r) = 0;
    virtual FarPtr AddressOf(InterruptRoutine routine) = 0;

    // The run-time library's own end of the program: unlike DOS 4Ch, the PC learns that
    // the number is a run-time error, so that what it reports afterwards can tell them apart.
    [[noreturn]] virtual void EndWithRunTimeError(uint8_t number, const std::string& message) = 0;
    // Something no PC would let pass, found on the program's side of the door.
    [[noreturn]] virtual void Fault(const std::string& what) = 0;
};

// Installs a PC for the API from construction to destruction; the one installed before it
// comes back afterwards, so that PCs may nest (one in a test, another inside it).
class HardwareInstallation {
public:
    HardwareInstallation(Hardware& hardware, DirectMemory& direct);
    ~HardwareInstallation();
    HardwareInstallation(const HardwareInstallation&) = delete;
    HardwareInstallation& operator=(const HardwareInstallation&) = delete;

private:
    Hardware* previous_;
    DirectMemory* previousDirect_;
    Hardware* installed_;
    DirectMemory* direct_;
};

// The PC the API drives. A call with none installed is a mistake of the caller, which
// stops the process with a message.
Hardware& InstalledHardware();
bool HasInstalledHardware();

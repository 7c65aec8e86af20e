// pc/pc.h: the emulated PC itself, private to pc/: the devices, the firmware's routines,
// the CPU's interrupt flag and sleeps, and the door that the program's API calls reach.
// Frontends meet it through Machine (pc/machine.h), tests through TestMachine.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "pc/call_log.h"
#include "pc/dos.h"
#include "pc/host.h"
#include "pc/keyboard_controller.h"
#include "pc/memory_bus.h"
#include "pc/pic.h"
#include "pc/profile.h"
#include "pc/vga.h"
#include "pc/video_bios.h"
#include "platform/hardware.h"
#include "platform/program.h"
#include "platform/program_end.h"

class Machine;

using FirmwareRoutine = std::function<void(Regs&)>;

class Pc final : public Hardware {
public:
    Pc(MachineProfile profile, Host& host, Machine& owner);
    ~Pc() override;
    Pc(const Pc&) = delete;
    Pc& operator=(const Pc&) = delete;

    // The loader: module state and data segment zeroed, DOS's files closed, the run-time
    // library started with the profile's heap. Run does that, runs the body and says how
    // the program ended.
    void StartProgram(const std::function<void()>& clear);
    ProgramEnd Run(const Program& program);

    // The door (platform/hardware.h).
    uint8_t In(uint16_t port) override;
    void Out(uint16_t port, uint8_t value) override;
    void OutWord(uint16_t port, uint16_t value) override;
    void OutString(uint16_t port, FarPtr source, uint16_t count) override;
    void Cli() override;
    void Sti() override;
    void Hlt() override;
    uint32_t ReadMemory(FarPtr p, int bytes) override;
    void WriteMemory(FarPtr p, uint32_t value, int bytes) override;
    void Interrupt(uint8_t vector, Regs& r) override;
    void CallFar(FarPtr target, Regs& r) override;
    FarPtr AddressOf(InterruptRoutine routine) override;
    [[noreturn]] void EndWithRunTimeError(uint8_t number, const std::string& message) override;
    [[noreturn]] void Fault(const std::string& what) override;

    // For the firmware (video BIOS, DOS, the BIOS keyboard routine).
    MemoryBus& Bus() { return bus_; }
    const MemoryBus& Bus() const { return bus_; }
    Vga& VgaRegs() { return vga_; }
    const Vga& VgaRegs() const { return vga_; }
    KeyboardController& Keyboard() { return keyboard_; }
    const KeyboardController& Keyboard() const { return keyboard_; }
    Pic& InterruptController() { return pic_; }
    const MachineProfile& Profile() const { return profile_; }
    Dos& DosServices() { return dos_; }
    VideoBios& Video() { return video_; }
    void InstallFirmware(FarPtr address, FirmwareRoutine routine);
    FarPtr Vector(uint8_t n) const;
    bool VectorIsBios(uint8_t n) const;          // the entry is the power-on firmware's own
    void WriteVector(uint8_t n, FarPtr target);  // straight into the table, no interrupt taken
    [[noreturn]] void End(EndKind kind, int code, const std::string& message = {});

    // For the frontend.
    uint8_t VideoMode() const;
    uint64_t NowNs() const { return host_.NowNs(); }
    void RequestStop() { stopRequested_ = true; }
    void SendKeyByte(uint8_t b);
    void PaceKeyBytes(const uint8_t* bytes, std::size_t count);
    std::size_t PacedKeyBytesWaiting() const { return paced_.size(); }
    void SetPacedKeySource(std::function<bool(uint8_t&)> next);
    void HoldPacedKeySource(bool held);
    bool InterruptsEnabled() const { return interruptFlag_; }

    void EnableCallLog(bool on) { logging_ = on; }
    std::vector<CallRecord>& CallLog() { return log_; }

private:
    // cpu.cpp: where interrupts are taken and how INT and far calls find their routine.
    // Quiet is the one test at a call's entry when nothing can be taken; whatever may
    // change the keyboard, the interrupt controller or the flag clears it (Unsettle), and
    // TakeInterrupt sets it again once it finds nothing more to take.
    void TakeInterrupt()
    {
        if (!bus_.Direct().Quiet()) TakeInterruptNow();
    }
    void TakeInterruptNow();
    void Unsettle() { bus_.Direct().SetQuiet(false); }
    bool NothingToTake() const;
    void Deliver();
    void Dispatch(FarPtr target, Regs& r, const char* how);
    void Log(CallKind kind, uint16_t port, uint16_t value);
    // clock.cpp: the frame clock and the sleeps in which time passes.
    void Sleep(uint64_t untilNs, bool wakeOnInterrupt);
    uint8_t ReadInputStatus();
    // port_map.cpp: which device answers which port.
    uint8_t PortIn(uint16_t port);
    void PortOut(uint16_t port, uint8_t value);
    // count bytes from RAM to a device that raises no interrupt, false for any other port.
    bool PortOutString(uint16_t port, FarPtr source, uint32_t count);
    uint8_t ReadKeyboardData();

    bool NextPacedByte(uint8_t& b);

    MachineProfile profile_;
    Host& host_;
    Machine& owner_;
    MemoryBus bus_;
    Vga vga_;
    Pic pic_;
    KeyboardController keyboard_;
    VideoBios video_;
    Dos dos_;

    bool interruptFlag_ = true;
    std::vector<uint32_t> runningRoutines_;
    std::map<uint32_t, FirmwareRoutine> firmware_;    // key: seg << 16 | off
    std::vector<InterruptRoutine> routines_;          // program code, at 1000:0100 + 10h * i
    std::map<uint32_t, uint32_t> biosVectors_;        // power-on table, to tell BIOS entries
    std::deque<uint8_t> paced_;                       // PaceKeyBytes, not sent yet

    uint64_t nextFrame_ = 0;              // next frame start to hand to the host
    uint32_t wait_ = 0;                   // the wait of the current frame the program is in or left last
    bool lastRetrace_ = false;            // the retrace was on at the last look of a sleep
    bool sleptBefore_ = false;
    bool stopRequested_ = false;
    bool statusRead_ = false;             // 3DAh read before, at statusReadNs_, giving statusWas_
    bool statusWas_ = false;
    uint64_t statusReadNs_ = 0;

    bool logging_ = false;
    std::vector<CallRecord> log_;
    HardwareInstallation installation_;

    // Every entry of the door that can change what TakeInterrupt would find ends by
    // unsettling the quiet flag, however it leaves.
    class Unsettling {
    public:
        explicit Unsettling(Pc& pc) : pc_(pc) {}
        ~Unsettling() { pc_.Unsettle(); }
        Unsettling(const Unsettling&) = delete;
        Unsettling& operator=(const Unsettling&) = delete;

    private:
        Pc& pc_;
    };
};

// platform/machine.h: the emulated PC behind the platform API. Frontends, tests and fuzz
// harnesses build one, hand it a host, run a program on it and read its screen out; the
// program's rooms never include this header.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/host.h"
#include "platform/interrupts.h"
#include "platform/keyboard_controller.h"
#include "platform/memory_bus.h"
#include "platform/pic.h"
#include "platform/profile.h"
#include "platform/program_end.h"
#include "platform/vga.h"
#include "platform/video_bios.h"

// What the program did at the platform boundary, in order, for tests that check order.
enum class CallKind { In, Out, OutW, Cli, Sti, Hlt, IrqEnter, IrqLeave, Int, FarCall };
struct CallRecord {
    CallKind kind;
    uint16_t port;   // port, vector or IRQ number
    uint16_t value;  // value read or written; AX for Int and FarCall
};

using FirmwareRoutine = std::function<void(Regs&)>;

class Machine {
public:
    // With no host the machine keeps a virtual clock of its own.
    explicit Machine(MachineProfile profile = {}, Host* host = nullptr);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // The machine that the platform API drives: the one built last and not yet destroyed.
    static Machine& Current();
    static bool HasCurrent();

    // Starts a program the way DOS loads one: module state and data segment zeroed,
    // run-time library reset. Run does that, runs body and says how the program ended.
    void StartProgram();
    ProgramEnd Run(const std::function<void()>& body);

    // Frontend side of the keyboard.
    void SendKeyByte(uint8_t b) { keyboard_.Send(b); }
    void SetPacedKeySource(std::function<bool(uint8_t&)> next) { keyboard_.SetPacedSource(std::move(next)); }
    void HoldPacedKeySource(bool held) { keyboard_.HoldPacedSource(held); }
    // Obeyed inside the next sleep of the program (or at once if it is sleeping).
    void RequestStop() { stopRequested_ = true; }

    // Screen and state, read by frontends and tests.
    uint8_t VideoMode() const;                    // the BIOS mode byte at 0040:0049
    const std::vector<uint8_t>& Vram() const { return bus_.Vram(); }
    const std::vector<uint8_t>& TextMemory() const { return bus_.Text(); }
    const Vga& VgaState() const { return vga_; }
    uint64_t NowNs() const { return host_->NowNs(); }
    uint64_t Frame() const { return FrameAt(host_->NowNs()); }
    uint8_t Peek(uint32_t linear) const { return bus_.Read(linear); }   // no interrupt taken
    void Poke(uint32_t linear, uint8_t v) { bus_.Write(linear, v); }
    FarPtr Vector(uint8_t n) const;
    bool VectorIsBios(uint8_t n) const;          // the entry is the power-on firmware's own

    // Call log, off until enabled.
    void EnableCallLog(bool on) { logging_ = on; }
    std::vector<CallRecord>& CallLog() { return log_; }

    // For the firmware pieces (video BIOS, DOS, run-time library) inside platform/.
    MemoryBus& Bus() { return bus_; }
    Vga& VgaRegs() { return vga_; }
    KeyboardController& Keyboard() { return keyboard_; }
    Pic& InterruptController() { return pic_; }
    const MachineProfile& Profile() const { return profile_; }
    VideoBios& Video() { return video_; }
    Dos& DosServices() { return dos_; }
    void InstallFirmware(FarPtr address, FirmwareRoutine routine);
    void WriteVector(uint8_t n, FarPtr target);  // straight into the table, no interrupt taken
    [[noreturn]] void Fault(const std::string& what);
    [[noreturn]] void End(EndKind kind, int code, const std::string& message = {});

    // The platform API's entry points (see ports.h, far_ptr.h, interrupts.h).
    uint8_t In(uint16_t port);
    void Out(uint16_t port, uint8_t value);
    void OutWord(uint16_t port, uint16_t value);
    void Cli();
    void Sti();
    void Hlt();
    // bytes is 1, 2 or 4; each byte at its own wrapped offset, one interrupt check in all.
    uint32_t ReadMemory(FarPtr p, int bytes);
    void WriteMemory(FarPtr p, uint32_t value, int bytes);
    void Interrupt(uint8_t vector, Regs& r);
    void CallFar(FarPtr target, Regs& r);
    FarPtr AddressOf(InterruptRoutine routine);
    bool InterruptsEnabled() const { return interruptFlag_; }

    // At every API entry: hands the keyboard's next byte on, takes one pending interrupt.
    void TakeInterrupt();

private:
    void Deliver();
    void Dispatch(FarPtr target, Regs& r, const char* how);
    void Sleep(uint64_t untilNs, bool wakeOnInterrupt);
    uint8_t ReadInputStatus();
    bool RetraceAt(uint64_t ns) const;
    uint64_t NextEdgeAfter(uint64_t ns) const;
    void Log(CallKind kind, uint16_t port, uint16_t value);
    uint8_t PortIn(uint16_t port);
    void PortOut(uint16_t port, uint8_t value);

    MachineProfile profile_;
    VirtualHost ownClock_;
    Host* host_;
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

    uint64_t nextFrame_ = 0;              // next frame start to hand to the host
    bool stopRequested_ = false;
    bool statusRead_ = false;             // 3DAh read before, at statusReadNs_, giving statusWas_
    bool statusWas_ = false;
    uint64_t statusReadNs_ = 0;

    bool logging_ = false;
    std::vector<CallRecord> log_;
    Machine* previous_ = nullptr;
};

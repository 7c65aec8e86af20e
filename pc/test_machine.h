// pc/test_machine.h: the machine as tests and fuzz harnesses drive it: besides what a
// frontend may do, the loader's steps one at a time, the call log, the memory as it is
// without interrupts being taken, the vector table, the devices' state and the keyboard's
// paced source. Frontends never include it.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "pc/call_log.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/memory_bus.h"
#include "pc/vga.h"
#include "pc/video_bios.h"
#include "platform/interrupts.h"

class TestMachine : public Machine {
public:
    using Machine::Machine;

    // What Run does before the body: the data segment zeroed, DOS's files closed, the
    // run-time library started, then clear (a room's or a test program's clearing step).
    void StartProgram(const std::function<void()>& clear = {});
    // Run with no clearing step of the program's own.
    ProgramEnd Run(const std::function<void()>& body) { return Machine::Run(Program{{}, body}); }
    using Machine::Run;

    uint8_t Peek(uint32_t linear) const;           // no interrupt taken
    void Poke(uint32_t linear, uint8_t value);
    FarPtr Vector(uint8_t n) const;
    bool VectorIsBios(uint8_t n) const;
    void WriteVector(uint8_t n, FarPtr target);    // straight into the table
    // A routine of the test's own at address, as if it were firmware there.
    void InstallFirmware(FarPtr address, std::function<void(Regs&)> routine);
    [[noreturn]] void End(EndKind kind, int code, const std::string& message = {});
    bool InterruptsEnabled() const;

    const Vga& VgaState() const;
    std::size_t KeyboardBuffered() const;
    // Bytes handed over by PaceKeyBytes that the keyboard has not taken yet.
    std::size_t PacedKeyBytesWaiting() const;
    // The devices themselves, for tests that set a state up or call a firmware routine
    // the way nothing but the PC itself would.
    MemoryBus& Bus();
    Vga& VgaRegs();
    VideoBios& Video();
    Dos& DosServices();
    // CALL FAR as the program makes it, with its interrupt check.
    void CallFar(FarPtr target, Regs& r);

    // A source asked for a byte whenever the keyboard is idle, in place of PaceKeyBytes's;
    // held, it is not asked until it lets go.
    void SetPacedKeySource(std::function<bool(uint8_t&)> next);
    void HoldPacedKeySource(bool held);

    void EnableCallLog(bool on);
    std::vector<CallRecord>& CallLog();
};

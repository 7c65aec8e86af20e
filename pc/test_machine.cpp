// pc/test_machine.cpp: what tests reach behind the frontend's interface.
#include "pc/test_machine.h"

#include "pc/pc.h"

// Passes a test's calls on to the object that Internals() returns, so that a test can start a
// program step by step, look into and change memory, vectors and devices, and use the call log.
// This class keeps no state of its own, so whatever is changed here is changed in the machine
// itself.
void TestMachine::StartProgram(const std::function<void()>& clear) { Internals().StartProgram(clear); }

uint8_t TestMachine::Peek(uint32_t linear) const { return Internals().Bus().Read(linear); }
void TestMachine::Poke(uint32_t linear, uint8_t value) { Internals().Bus().Write(linear, value); }
FarPtr TestMachine::Vector(uint8_t n) const { return Internals().Vector(n); }
bool TestMachine::VectorIsBios(uint8_t n) const { return Internals().VectorIsBios(n); }
void TestMachine::WriteVector(uint8_t n, FarPtr target) { Internals().WriteVector(n, target); }
void TestMachine::InstallFirmware(FarPtr address, std::function<void(Regs&)> routine)
{
    Internals().InstallFirmware(address, std::move(routine));
}
void TestMachine::End(EndKind kind, int code, const std::string& message) { Internals().End(kind, code, message); }
bool TestMachine::InterruptsEnabled() const { return Internals().InterruptsEnabled(); }

const Vga& TestMachine::VgaState() const { return Internals().VgaRegs(); }
std::size_t TestMachine::KeyboardBuffered() const { return Internals().Keyboard().Buffered(); }
std::size_t TestMachine::PacedKeyBytesWaiting() const { return Internals().PacedKeyBytesWaiting(); }
// This and the accessors below return references to the machine's own devices, not copies, so a
// test must not use them after the machine is gone.
MemoryBus& TestMachine::Bus() { return Internals().Bus(); }
Vga& TestMachine::VgaRegs() { return Internals().VgaRegs(); }
VideoBios& TestMachine::Video() { return Internals().Video(); }
Dos& TestMachine::DosServices() { return Internals().DosServices(); }
void TestMachine::CallFar(FarPtr target, Regs& r) { Internals().CallFar(target, r); }

void TestMachine::SetPacedKeySource(std::function<bool(uint8_t&)> next)
{
    Internals().SetPacedKeySource(std::move(next));
    // Lifts any earlier hold, so a new source starts out free to be asked. To install one that
    // waits, call HoldPacedKeySource(true) after this, not before.
    Internals().HoldPacedKeySource(false);
}
void TestMachine::HoldPacedKeySource(bool held) { Internals().HoldPacedKeySource(held); }

void TestMachine::EnableCallLog(bool on) { Internals().EnableCallLog(on); }
std::vector<CallRecord>& TestMachine::CallLog() { return Internals().CallLog(); }

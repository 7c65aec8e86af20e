// platform/machine.cpp: the CPU's side of the emulated PC: where interrupts are taken,
// how the program sleeps, how INT and far calls find their routine, and the ports.
#include "platform/machine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/bios_keyboard.h"
#include "platform/module_state.h"
#include "platform/program_data_layout.h"
#include "platform/runtime_state.h"

namespace {

// Runs a program against the emulated hardware. Each API entry but hlt first takes a pending
// interrupt through TakeInterrupt, then does its own work. Interrupts, INT and far calls meet in
// Dispatch, which turns a segment:offset pair into a firmware function or a registered routine.
// Time moves in Sleep, which hlt and repeated polling of the retrace status use to hand frame
// starts to the host. A run ends by a thrown ProgramEnd, which Run turns into its result. Machines
// stack: building one makes it current, and destroying it brings back the one before.
Machine* CurrentMachine = nullptr;

constexpr uint16_t ProgramCodeSegment = 0x1000;
constexpr uint16_t FirstRoutineOffset = 0x0100, RoutineSpacing = 0x10;
constexpr uint32_t BiosModeByte = 0x449;

// The pair is not normalised: 1000:0100 and 1010:0000 name the same byte but give the keys
// 10000100h and 10100000h. Firmware and routines are therefore found only under the exact pair
// they were given.
constexpr uint32_t Key(FarPtr p) { return uint32_t(p.seg) << 16 | p.off; }

std::string Address(FarPtr p)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04X:%04X", p.seg, p.off);
    return text;
}

// Marks a program routine as running for as long as it runs, even when it ends the program.
class Running {
public:
    Running(std::vector<uint32_t>& list, uint32_t key) : list_(list) { list_.push_back(key); }
    // Routines nest strictly, so the last entry is the one this object pushed. As a destructor it
    // also runs when a ProgramEnd unwinds the stack.
    ~Running() { list_.pop_back(); }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    std::vector<uint32_t>& list_;
};

}  // namespace

Machine::Machine(MachineProfile profile, Host* host)
    : profile_(std::move(profile)), host_(host ? host : &ownClock_), video_(*this), dos_(*this)
{
    previous_ = CurrentMachine;
    CurrentMachine = this;
    pic_.Reset();
    keyboard_.Reset();
    vga_.Reset();
    bus_.Write(0x417, profile_.biosFlags);
    InstallBiosKeyboard(*this);
    video_.PowerOn();
    dos_.PowerOn();
    // This snapshot has to follow the firmware's set-up above, so that the vectors written there
    // count as power-on entries for VectorIsBios.
    for (int n = 0; n < 256; ++n) biosVectors_[uint32_t(n)] = Key(Vector(uint8_t(n)));
}

Machine::~Machine()
{
    if (CurrentMachine == this) CurrentMachine = previous_;
}

Machine& Machine::Current()
{
    if (!CurrentMachine) {
        std::fprintf(stderr, "keyzone: the program touched the PC with no machine built\n");
        std::abort();
    }
    return *CurrentMachine;
}

bool Machine::HasCurrent() { return CurrentMachine != nullptr; }

void Machine::StartProgram()
{
    ClearAllModuleState();
    ZeroProgramData(bus_);
    // A run that ended inside an interrupt or INT routine skipped the line that restores the flag,
    // so it may still be clear here.
    interruptFlag_ = true;
    runningRoutines_.clear();
    StartRuntime(*this);
}

ProgramEnd Machine::Run(const std::function<void()>& body)
{
    try {
        // Start-up sits inside the try as well, so an end thrown while starting is returned like
        // one thrown by the body.
        StartProgram();
        body();
        return {EndKind::Exit, 0, {}};  // falling off the end of a DOS program exits with 0
    } catch (const ProgramEnd& end) {
        return end;
    }
}

uint8_t Machine::VideoMode() const { return bus_.Read(BiosModeByte); }

FarPtr Machine::Vector(uint8_t n) const
{
    const uint32_t at = uint32_t(n) * 4;
    // An entry holds the offset first, then the segment, each low byte first. Bytes 00 01 00 10 at
    // 24h make vector 9 point to 1000:0100.
    return {uint16_t(bus_.Read(at + 2) | bus_.Read(at + 3) << 8), uint16_t(bus_.Read(at) | bus_.Read(at + 1) << 8)};
}

bool Machine::VectorIsBios(uint8_t n) const
{
    const auto it = biosVectors_.find(n);
    // Compares the live entry with the snapshot, so a vector that was hooked and then put back
    // counts as BIOS again.
    return it != biosVectors_.end() && it->second == Key(Vector(n));
}

void Machine::WriteVector(uint8_t n, FarPtr target)
{
    const uint32_t at = uint32_t(n) * 4;
    bus_.Write(at, Lo(target.off));
    bus_.Write(at + 1, Hi(target.off));
    bus_.Write(at + 2, Lo(target.seg));
    bus_.Write(at + 3, Hi(target.seg));
}

void Machine::InstallFirmware(FarPtr address, FirmwareRoutine routine) { firmware_[Key(address)] = std::move(routine); }

void Machine::Fault(const std::string& what) { throw ProgramEnd{EndKind::Fault, -1, "platform fault: " + what}; }

void Machine::End(EndKind kind, int code, const std::string& message) { throw ProgramEnd{kind, code, message}; }

void Machine::Log(CallKind kind, uint16_t port, uint16_t value)
{
    if (logging_) log_.push_back({kind, port, value});
}

// ---- interrupts -------------------------------------------------------------------------

void Machine::TakeInterrupt()
{
    // The request is raised even while the flag is clear, so the controller keeps it until
    // interrupts are allowed.
    if (keyboard_.Pump(pic_.InService(1))) pic_.Raise(1);
    if (interruptFlag_ && pic_.HasDeliverable()) Deliver();
}

void Machine::Deliver()
{
    const int irq = pic_.Acknowledge();
    // IRQ 0 to 7 arrive at vectors 8 to 0Fh, so the keyboard's IRQ 1 enters through INT 9.
    const uint8_t vector = static_cast<uint8_t>(8 + irq);
    Log(CallKind::IrqEnter, uint16_t(irq), 0);
    // The CPU clears the flag on the way in; IRET gives back the flag the program had.
    const bool flag = interruptFlag_;
    interruptFlag_ = false;
    Regs r;
    Dispatch(Vector(vector), r, "IRQ");
    interruptFlag_ = flag;
    Log(CallKind::IrqLeave, uint16_t(irq), 0);
}

void Machine::Dispatch(FarPtr target, Regs& r, const char* how)
{
    // Firmware is looked up first, so an address installed there wins over a program routine at
    // the same pair.
    const auto fw = firmware_.find(Key(target));
    if (fw != firmware_.end()) {
        fw->second(r);
        return;
    }
    if (target.seg == ProgramCodeSegment && target.off >= FirstRoutineOffset &&
        (target.off - FirstRoutineOffset) % RoutineSpacing == 0) {
        // Undoes the sum in AddressOf: 1000:0120 gives (120h - 100h) / 10h = 2, the third routine
        // registered.
        const std::size_t index = (target.off - FirstRoutineOffset) / RoutineSpacing;
        if (index < routines_.size()) {
            const uint32_t key = Key(target);
            if (std::find(runningRoutines_.begin(), runningRoutines_.end(), key) != runningRoutines_.end())
                Fault(std::string(how) + " entered the routine at " + Address(target) + " again while it runs");
            Running running(runningRoutines_, key);
            routines_[index]();
            return;
        }
    }
    Fault(std::string(how) + " through " + Address(target) + ", which names no routine");
}

FarPtr Machine::AddressOf(InterruptRoutine routine)
{
    auto it = std::find(routines_.begin(), routines_.end(), routine);
    // A routine is added once, on first request, and entries are never removed. Its address thus
    // stays the same for the life of the machine, across program starts too.
    if (it == routines_.end()) it = routines_.insert(routines_.end(), routine);
    const auto index = static_cast<uint16_t>(it - routines_.begin());
    return {ProgramCodeSegment, static_cast<uint16_t>(FirstRoutineOffset + index * RoutineSpacing)};
}

void Machine::Interrupt(uint8_t vector, Regs& r)
{
    TakeInterrupt();
    Log(CallKind::Int, vector, r.AX);
    const bool flag = interruptFlag_;
    interruptFlag_ = false;
    Dispatch(Vector(vector), r, "INT");
    // Like IRET, this brings back the caller's flag whatever cli or sti the routine executed.
    // CallFar has no such step, so there a change made by the routine lasts.
    interruptFlag_ = flag;
}

void Machine::CallFar(FarPtr target, Regs& r)
{
    TakeInterrupt();
    Log(CallKind::FarCall, 0, r.AX);
    Dispatch(target, r, "far call");
}

void Machine::Cli()
{
    // A pending interrupt is taken before the flag goes down, because the program still allowed it
    // on entry.
    TakeInterrupt();
    Log(CallKind::Cli, 0, 0);
    interruptFlag_ = false;
}

void Machine::Sti()
{
    // Whatever is pending is taken at the next call, never on the way out of sti.
    TakeInterrupt();
    Log(CallKind::Sti, 0, 0);
    interruptFlag_ = true;
}

void Machine::Hlt()
{
    Log(CallKind::Hlt, 0, 0);
    if (!interruptFlag_) Fault("hlt with interrupts disabled would never wake");
    // No interrupt is taken before sleeping: one already pending must end this sleep, not be used
    // up ahead of it.
    Sleep(std::numeric_limits<uint64_t>::max(), true);
}

// ---- time -------------------------------------------------------------------------------

void Machine::Sleep(uint64_t untilNs, bool wakeOnInterrupt)
{
    for (;;) {
        const uint64_t now = host_->NowNs();
        while (FrameStartNs(nextFrame_) <= now) host_->FrameStarted(nextFrame_++);
        if (stopRequested_) End(EndKind::Stopped, 0, "stopped");
        if (keyboard_.Pump(pic_.InService(1))) pic_.Raise(1);
        if (interruptFlag_ && pic_.HasDeliverable()) {
            Deliver();
            if (wakeOnInterrupt) return;
            // The routine may have taken time, so the clock is read again before the deadline is
            // judged.
            continue;
        }
        if (!wakeOnInterrupt && now >= untilNs) return;
        uint64_t deadline = FrameStartNs(nextFrame_);
        if (!wakeOnInterrupt) deadline = std::min(deadline, untilNs);
        host_->WaitUntil(deadline);
    }
}

bool Machine::RetraceAt(uint64_t ns) const
{
    // Retrace is the last RetraceNs of each frame, ending where the next frame starts.
    return ns >= FrameStartNs(FrameAt(ns) + 1) - RetraceNs;
}

uint64_t Machine::NextEdgeAfter(uint64_t ns) const
{
    const uint64_t end = FrameStartNs(FrameAt(ns) + 1);
    // Before the retrace the next edge is its start; within it, the start of the next frame.
    return ns < end - RetraceNs ? end - RetraceNs : end;
}

uint8_t Machine::ReadInputStatus()
{
    uint64_t now = host_->NowNs();
    bool retrace = RetraceAt(now);
    // Polling a status that cannot have changed would only burn the host's CPU: sleep to the
    // next edge of the retrace instead, taking key interrupts on the way.
    if (statusRead_ && retrace == statusWas_ && NextEdgeAfter(statusReadNs_) > now) {
        // Reached only if the status is unchanged and no edge has passed since the last read.
        // After a longer pause the program gets its answer at once.
        Sleep(NextEdgeAfter(now), false);
        now = host_->NowNs();
        retrace = RetraceAt(now);
    }
    statusRead_ = true;
    statusWas_ = retrace;
    statusReadNs_ = now;
    return retrace ? 0x09 : 0x00;  // bit 3 vertical retrace, bit 0 display blanked
}

// ---- ports and memory -------------------------------------------------------------------

uint8_t Machine::PortIn(uint16_t port)
{
    switch (port) {
    case 0x60: return keyboard_.ReadData();
    case 0x61: return keyboard_.ReadPortB();
    case 0x64: return keyboard_.ReadStatus();
    case 0x21: return pic_.ReadMask();
    case 0x3DA: return ReadInputStatus();
    case 0x3C6: case 0x3C7: case 0x3C8: case 0x3C9: case 0x3D4: case 0x3D5: return vga_.Read(port);
    // Ports without a device read as all ones, and PortOut drops writes to them.
    default: return 0xFF;
    }
}

void Machine::PortOut(uint16_t port, uint8_t value)
{
    switch (port) {
    case 0x61: keyboard_.WritePortB(value); break;
    case 0x20: pic_.WriteCommand(value); break;
    case 0x21: pic_.WriteMask(value); break;
    case 0x3C6: case 0x3C7: case 0x3C8: case 0x3C9: case 0x3D4: case 0x3D5: vga_.Write(port, value); break;
    default: break;
    }
}

uint8_t Machine::In(uint16_t port)
{
    TakeInterrupt();
    // Read after the interrupt check, so the value reflects what an interrupt routine just did to
    // the device.
    const uint8_t value = PortIn(port);
    Log(CallKind::In, port, value);
    return value;
}

void Machine::Out(uint16_t port, uint8_t value)
{
    TakeInterrupt();
    Log(CallKind::Out, port, value);
    PortOut(port, value);
}

void Machine::OutWord(uint16_t port, uint16_t value)
{
    TakeInterrupt();
    Log(CallKind::OutW, port, value);
    // The low byte goes first so that an index register is set before its data arrives. Both bytes
    // share one interrupt check and one log record, so no routine can run between them.
    PortOut(port, Lo(value));
    PortOut(static_cast<uint16_t>(port + 1), Hi(value));
}

uint32_t Machine::ReadMemory(FarPtr p, int bytes)
{
    TakeInterrupt();
    uint32_t value = 0;
    // Little-endian: bytes 34h, 12h give 1234h. The sum is made on the far pointer before Linear,
    // so that each byte's offset is wrapped on its own.
    for (int i = 0; i < bytes; ++i) value |= uint32_t(bus_.Read((p + uint32_t(i)).Linear())) << (8 * i);
    return value;
}

void Machine::WriteMemory(FarPtr p, uint32_t value, int bytes)
{
    TakeInterrupt();
    for (int i = 0; i < bytes; ++i) bus_.Write((p + uint32_t(i)).Linear(), uint8_t(value >> (8 * i)));
}

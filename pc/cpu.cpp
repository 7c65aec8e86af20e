// pc/cpu.cpp: the CPU's side of the emulated PC: where interrupts are taken, how INT and
// far calls find their routine, and the entry of every call the program makes.
#include <algorithm>

#include "pc/pc.h"
#include "support/hex_text.h"
#include "platform/loader.h"

namespace {

constexpr uint16_t FirstRoutineOffset = 0x0100, RoutineSpacing = 0x10;
constexpr int FirstIrqVector = 8;  // the BIOS programs the master controller's base there

constexpr uint32_t Key(FarPtr p) { return uint32_t(p.seg) << 16 | p.off; }

std::string Address(FarPtr p) { return HexText(p.seg, 4) + ":" + HexText(p.off, 4); }

// Marks a program routine as running for as long as it runs, even when it ends the program.
class Running {
public:
    Running(std::vector<uint32_t>& list, uint32_t key) : list_(list) { list_.push_back(key); }
    ~Running() { list_.pop_back(); }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    std::vector<uint32_t>& list_;
};

}  // namespace

void Pc::Log(CallKind kind, uint16_t port, uint16_t value)
{
    if (logging_) log_.push_back({kind, port, value});
}

bool Pc::NothingToTake() const
{
    return !keyboard_.MayPump(pic_.InService(1)) && !(interruptFlag_ && pic_.HasDeliverable());
}

// At every entry of the door that is not quiet: hands the keyboard's next byte on, takes
// one pending interrupt.
void Pc::TakeInterruptNow()
{
    if (keyboard_.Pump(pic_.InService(1))) pic_.Raise(1);
    if (interruptFlag_ && pic_.HasDeliverable()) Deliver();
    bus_.Direct().SetQuiet(NothingToTake());
}

void Pc::Deliver()
{
    Unsettling unsettling(*this);
    const int irq = pic_.Acknowledge();
    const auto vector = static_cast<uint8_t>(FirstIrqVector + irq);
    Log(CallKind::IrqEnter, uint16_t(irq), 0);
    // The CPU clears the flag on the way in; IRET gives back the flag the program had.
    const bool flag = interruptFlag_;
    interruptFlag_ = false;
    Regs r;
    Dispatch(Vector(vector), r, "IRQ");
    interruptFlag_ = flag;
    Log(CallKind::IrqLeave, uint16_t(irq), 0);
}

void Pc::Dispatch(FarPtr target, Regs& r, const char* how)
{
    const auto fw = firmware_.find(Key(target));
    if (fw != firmware_.end()) {
        fw->second(r);
        return;
    }
    if (target.seg == ProgramCodeSegment && target.off >= FirstRoutineOffset &&
        (target.off - FirstRoutineOffset) % RoutineSpacing == 0) {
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

FarPtr Pc::AddressOf(InterruptRoutine routine)
{
    auto it = std::find(routines_.begin(), routines_.end(), routine);
    if (it == routines_.end()) it = routines_.insert(routines_.end(), routine);
    const auto index = static_cast<uint16_t>(it - routines_.begin());
    return {ProgramCodeSegment, static_cast<uint16_t>(FirstRoutineOffset + index * RoutineSpacing)};
}

void Pc::Interrupt(uint8_t vector, Regs& r)
{
    Unsettling unsettling(*this);
    TakeInterrupt();
    Log(CallKind::Int, vector, r.AX);
    const bool flag = interruptFlag_;
    interruptFlag_ = false;
    Dispatch(Vector(vector), r, "INT");
    interruptFlag_ = flag;
}

void Pc::CallFar(FarPtr target, Regs& r)
{
    Unsettling unsettling(*this);
    TakeInterrupt();
    Log(CallKind::FarCall, 0, r.AX);
    Dispatch(target, r, "far call");
}

void Pc::Cli()
{
    Unsettling unsettling(*this);
    TakeInterrupt();
    Log(CallKind::Cli, 0, 0);
    interruptFlag_ = false;
}

void Pc::Sti()
{
    // Whatever is pending is taken at the next call, never on the way out of sti.
    Unsettling unsettling(*this);
    TakeInterrupt();
    Log(CallKind::Sti, 0, 0);
    interruptFlag_ = true;
}

void Pc::Hlt()
{
    Unsettling unsettling(*this);
    Log(CallKind::Hlt, 0, 0);
    if (!interruptFlag_) Fault("hlt with interrupts disabled would never wake");
    Sleep(UINT64_MAX, true);
}

uint8_t Pc::In(uint16_t port)
{
    Unsettling unsettling(*this);
    TakeInterrupt();
    const uint8_t value = PortIn(port);
    Log(CallKind::In, port, value);
    return value;
}

void Pc::Out(uint16_t port, uint8_t value)
{
    Unsettling unsettling(*this);
    TakeInterrupt();
    Log(CallKind::Out, port, value);
    PortOut(port, value);
}

void Pc::OutWord(uint16_t port, uint16_t value)
{
    Unsettling unsettling(*this);
    TakeInterrupt();
    Log(CallKind::OutW, port, value);
    PortOut(port, Lo(value));
    PortOut(static_cast<uint16_t>(port + 1), Hi(value));
}

// Each byte leaves the string as OUT would send it, the interrupt check before it: a
// key that comes in the middle of the string is taken between two bytes, as on the PC.
void Pc::OutString(uint16_t port, FarPtr source, uint16_t count)
{
    Unsettling unsettling(*this);
    uint32_t i = 0;
    while (i < count) {
        TakeInterrupt();
        // While nothing can be taken, a string from RAM to a port whose device raises no
        // interrupt goes out at once: every check between its bytes would find nothing.
        const FarPtr at = source + i;
        const uint32_t run = std::min<uint32_t>(count - i, 0x10000u - at.off);
        if (bus_.Direct().Quiet() && !logging_ && at.Linear() + run <= DirectRamEnd && PortOutString(port, at, run)) {
            i += run;
            continue;
        }
        const uint8_t value = bus_.Read(at.Linear());
        Log(CallKind::Out, port, value);
        PortOut(port, value);
        ++i;
    }
}

uint32_t Pc::ReadMemory(FarPtr p, int bytes)
{
    TakeInterrupt();
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= uint32_t(bus_.Read((p + uint32_t(i)).Linear())) << (8 * i);
    return value;
}

void Pc::WriteMemory(FarPtr p, uint32_t value, int bytes)
{
    TakeInterrupt();
    for (int i = 0; i < bytes; ++i) bus_.Write((p + uint32_t(i)).Linear(), uint8_t(value >> (8 * i)));
}

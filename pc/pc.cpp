// pc/pc.cpp: the emulated PC at power-on and as DOS's loader: the firmware put in place,
// the vector table, and a program started on a fresh data segment.
#include "pc/pc.h"

#include <cstring>

#include "pc/bios_keyboard.h"
#include "platform/loader.h"

namespace {

// Builds the machine's power-on state, zeroes the data segment before each run, and turns the
// exception that ends a program into a returned ProgramEnd. Key bytes from the frontend either
// enter the keyboard's buffer directly or wait in a queue that the keyboard controller draws from.
// Both ways clear the quiet flag, without which the next call's interrupt check would be skipped.
constexpr uint32_t BiosModeByte = 0x449, BiosKeyboardFlagsByte = 0x417;

// Compares segment and offset, not the linear address: 1000:0100 gives 10000100h and 1010:0000
// gives 10100000h, though both name linear 10100h.
constexpr uint32_t Key(FarPtr p) { return uint32_t(p.seg) << 16 | p.off; }

}  // namespace

Pc::Pc(MachineProfile profile, Host& host, Machine& owner)
    : profile_(std::move(profile)), host_(host), owner_(owner), video_(*this), dos_(*this), installation_(*this, bus_.Direct())
{
    pic_.Reset();
    keyboard_.Reset();
    keyboard_.SetPacedSource([this](uint8_t& b) { return NextPacedByte(b); });
    // The queue starts empty, so the source stays held until PaceKeyBytes brings something.
    keyboard_.HoldPacedSource(true);
    vga_.Reset();
    bus_.Write(BiosKeyboardFlagsByte, profile_.biosFlags);
    InstallBiosKeyboard(*this);
    video_.PowerOn();
    dos_.PowerOn();
    // Taken after the firmware steps above, so that the vectors they set count as the BIOS's own
    // in VectorIsBios.
    for (int n = 0; n < 256; ++n) biosVectors_[uint32_t(n)] = Key(Vector(uint8_t(n)));
    SetProgramDataArea(ProgramDataSegment, HeapSegment);
}

Pc::~Pc() = default;

void Pc::StartProgram(const std::function<void()>& clear)
{
    // Clears the quiet flag on leaving, even when clear throws.
    Unsettling unsettling(*this);
    const DataSegmentExtent data = ProgramDataExtent();
    for (uint32_t i = 0; i < data.bytes; ++i) bus_.Write(data.linear + i, 0);
    // An earlier run may have ended with interrupts off.
    interruptFlag_ = true;
    runningRoutines_.clear();
    dos_.LoadProgram();
    StartRunTimeLibrary(HeapSegment, profile_.heapBytes);
    if (clear) clear();
}

ProgramEnd Pc::Run(const Program& program)
{
    ProgramEnd end{EndKind::Exit, 0, {}};  // falling off the end of a DOS program exits with 0
    try {
        StartProgram(program.clear);
        program.body();
    } catch (const ProgramEnd& ended) {
        // End and Fault throw from any depth of the program; other exceptions pass through Run.
        end = ended;
    }
    // The frames that began after the program's last wait began while it was running.
    if (sleptBefore_)
        for (uint64_t f = nextFrame_; FrameStartNs(f) <= host_.NowNs(); ++f) host_.BusyAcrossFrameStart(f, owner_);
    return end;
}

uint8_t Pc::VideoMode() const { return bus_.Read(BiosModeByte); }

FarPtr Pc::Vector(uint8_t n) const
{
    // Four bytes per vector, offset first: vector 9 has its offset at 24h and its segment at 26h.
    const uint32_t at = uint32_t(n) * 4;
    return {uint16_t(bus_.Read(at + 2) | bus_.Read(at + 3) << 8), uint16_t(bus_.Read(at) | bus_.Read(at + 1) << 8)};
}

bool Pc::VectorIsBios(uint8_t n) const
{
    const auto it = biosVectors_.find(n);
    return it != biosVectors_.end() && it->second == Key(Vector(n));
}

void Pc::WriteVector(uint8_t n, FarPtr target)
{
    const uint32_t at = uint32_t(n) * 4;
    bus_.Write(at, Lo(target.off));
    bus_.Write(at + 1, Hi(target.off));
    bus_.Write(at + 2, Lo(target.seg));
    bus_.Write(at + 3, Hi(target.seg));
}

void Pc::InstallFirmware(FarPtr address, FirmwareRoutine routine) { firmware_[Key(address)] = std::move(routine); }

void Pc::Fault(const std::string& what) { throw ProgramEnd{EndKind::Fault, -1, "platform fault: " + what}; }

void Pc::EndWithRunTimeError(uint8_t number, const std::string& message)
{
    End(EndKind::RunTimeError, number, message);
}

void Pc::End(EndKind kind, int code, const std::string& message) { throw ProgramEnd{kind, code, message}; }

void Pc::SendKeyByte(uint8_t b)
{
    keyboard_.Send(b);
    Unsettle();
}

void Pc::PaceKeyBytes(const uint8_t* bytes, std::size_t count)
{
    paced_.insert(paced_.end(), bytes, bytes + count);
    if (!paced_.empty()) keyboard_.HoldPacedSource(false);
    Unsettle();
}

// Replaces NextPacedByte, so bytes already queued in paced_ are no longer drawn. The hold stays as
// it was.
void Pc::SetPacedKeySource(std::function<bool(uint8_t&)> next)
{
    keyboard_.SetPacedSource(std::move(next));
    Unsettle();
}

void Pc::HoldPacedKeySource(bool held)
{
    keyboard_.HoldPacedSource(held);
    Unsettle();
}

bool Pc::NextPacedByte(uint8_t& b)
{
    if (paced_.empty()) {
        // Nothing more until the frontend paces the next bytes: no use asking at every call.
        keyboard_.HoldPacedSource(true);
        return false;
    }
    b = paced_.front();
    paced_.pop_front();
    return true;
}

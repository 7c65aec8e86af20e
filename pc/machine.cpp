// pc/machine.cpp: the frontend's side of the emulated PC, in front of the PC itself.
#include "pc/machine.h"

#include "pc/pc.h"

namespace {

// Turns a frontend's calls into calls on the Pc it owns: input and stop requests go in through
// pc_, queries read through the const Internals(). TakeScreenWrites needs the writable Pc, since
// it collects the write marks. The addresses are linear: 0040:0050 is 0x40 * 16 + 0x50 = 0x450.
constexpr uint32_t CursorColumn = 0x450, CursorRow = 0x451, KeyboardFlags = 0x417;
constexpr uint8_t KeyboardVector = 9;

}  // namespace

// Pc is handed *ownClock_, so the clock must exist first; the member order in the class ensures
// that, and destroys pc_ before the clock.
Machine::Machine(MachineProfile profile)
    : ownClock_(std::make_unique<VirtualHost>()), pc_(std::make_unique<Pc>(std::move(profile), *ownClock_, *this))
{
}

Machine::Machine(MachineProfile profile, Host& host) : pc_(std::make_unique<Pc>(std::move(profile), host, *this)) {}

// Defined here, where Pc is a complete type, because unique_ptr has to delete it.
Machine::~Machine() = default;

ProgramEnd Machine::Run(const Program& program) { return pc_->Run(program); }

void Machine::SendKeyByte(uint8_t b) { pc_->SendKeyByte(b); }
void Machine::PaceKeyBytes(std::span<const uint8_t> bytes) { pc_->PaceKeyBytes(bytes.data(), bytes.size()); }
void Machine::RequestStop() { pc_->RequestStop(); }

// Through const views only: the writable ones count as writes to the screen.
uint8_t Machine::VideoMode() const { return Internals().VideoMode(); }
std::span<const uint8_t> Machine::Vram() const { return Internals().Bus().Vram(); }
std::span<const uint8_t> Machine::TextMemory() const { return Internals().Bus().Text(); }
std::span<const uint8_t, 768> Machine::Dac() const
{
    return std::span<const uint8_t, 768>(Internals().VgaRegs().Dac(), 768);
}
uint8_t Machine::PixelMask() const { return Internals().VgaRegs().PixelMask(); }
BiosCursor Machine::Cursor() const { return {Internals().Bus().Read(CursorColumn), Internals().Bus().Read(CursorRow)}; }
uint16_t Machine::HardwareCursor() const { return Internals().VgaRegs().CursorIndex(); }

ScreenWrites Machine::TakeScreenWrites()
{
    ScreenWrites w;
    // Sixteen pages of 4096 bytes cover the 64000 shown: page 15 starts at 61440 and sets bit 15.
    for (uint32_t page = 0; page < ScreenWrites::ShownPages; ++page)
        if (pc_->Bus().TakePageWritten(page)) w.vramPages |= 1u << page;
    w.text = pc_->Bus().TakeTextWritten();
    w.dac = pc_->VgaRegs().TakeDacWritten();
    return w;
}

FarPtr Machine::Vector9() const { return Internals().Vector(KeyboardVector); }
bool Machine::Vector9IsBios() const { return Internals().VectorIsBios(KeyboardVector); }
uint8_t Machine::BiosKeyboardFlags() const { return Internals().Bus().Read(KeyboardFlags); }

uint64_t Machine::NowNs() const { return Internals().NowNs(); }
// At 20,000,000 ns this gives 1: frame 1 starts at 14,285,714 ns, frame 2 at 28,571,428.
uint64_t Machine::Frame() const { return FrameAt(Internals().NowNs()); }

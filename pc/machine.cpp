// pc/machine.cpp: the frontend's side of the emulated PC, in front of the PC itself.
#include "pc/machine.h"

#include "pc/pc.h"

namespace {

constexpr uint32_t CursorColumn = 0x450, CursorRow = 0x451, KeyboardFlags = 0x417;
constexpr uint8_t KeyboardVector = 9;

}  // namespace

Machine::Machine(MachineProfile profile)
    : ownClock_(std::make_unique<VirtualHost>()), pc_(std::make_unique<Pc>(std::move(profile), *ownClock_, *this))
{
}

Machine::Machine(MachineProfile profile, Host& host) : pc_(std::make_unique<Pc>(std::move(profile), host, *this)) {}

Machine::~Machine() = default;

ProgramEnd Machine::Run(const Program& program) { return pc_->Run(program); }

void Machine::SendKeyByte(uint8_t b) { pc_->Keyboard().Send(b); }
void Machine::PaceKeyBytes(std::span<const uint8_t> bytes) { pc_->PaceKeyBytes(bytes.data(), bytes.size()); }
void Machine::RequestStop() { pc_->RequestStop(); }

uint8_t Machine::VideoMode() const { return pc_->VideoMode(); }
const std::vector<uint8_t>& Machine::Vram() const { return pc_->Bus().Vram(); }
const std::vector<uint8_t>& Machine::TextMemory() const { return pc_->Bus().Text(); }
std::span<const uint8_t, 768> Machine::Dac() const { return std::span<const uint8_t, 768>(pc_->VgaRegs().Dac(), 768); }
uint8_t Machine::PixelMask() const { return pc_->VgaRegs().PixelMask(); }
BiosCursor Machine::Cursor() const { return {pc_->Bus().Read(CursorColumn), pc_->Bus().Read(CursorRow)}; }
uint16_t Machine::HardwareCursor() const { return pc_->VgaRegs().CursorIndex(); }

FarPtr Machine::Vector9() const { return pc_->Vector(KeyboardVector); }
bool Machine::Vector9IsBios() const { return pc_->VectorIsBios(KeyboardVector); }
uint8_t Machine::BiosKeyboardFlags() const { return pc_->Bus().Read(KeyboardFlags); }

uint64_t Machine::NowNs() const { return pc_->NowNs(); }
uint64_t Machine::Frame() const { return FrameAt(pc_->NowNs()); }

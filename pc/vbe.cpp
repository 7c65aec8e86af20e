// pc/vbe.cpp: the VESA BIOS Extension of the video BIOS: controller and mode
// information, the current mode, and the windows through which A000h shows video memory.
#include <algorithm>
#include <array>

#include "pc/pc.h"
#include "pc/vbe_modes.h"
#include "pc/video_bios.h"
#include "pc/video_rom.h"

namespace {

constexpr uint16_t Success = 0x004F, Failed = 0x014F, Refused = 0x0100;
constexpr uint16_t WindowSegment = 0xA000, WindowKiB = 64;
constexpr uint8_t WindowExists = 0x01, WindowReadable = 0x02, WindowWriteable = 0x04;
// Supported, extended information present, colour; graphics adds bit 4. No TTY output
// and no linear frame buffer.
constexpr uint16_t TextModeAttributes = 0x000B, GraphicsModeAttributes = 0x001B;

using Block = std::array<uint8_t, 256>;

void PutWord(Block& b, std::size_t at, uint16_t w)
{
    b[at] = Lo(w);
    b[at + 1] = Hi(w);
}

void PutFar(Block& b, std::size_t at, FarPtr p)
{
    PutWord(b, at, p.off);
    PutWord(b, at + 2, p.seg);
}

// Into the caller's record byte by byte, each offset wrapping in ES as a 16-bit DI does.
void Store(MemoryBus& bus, FarPtr at, const Block& b)
{
    for (std::size_t i = 0; i < b.size(); ++i) bus.Write((at + uint32_t(i)).Linear(), b[i]);
}

struct ColourLayout { uint8_t redSize, redAt, greenSize, greenAt, blueSize, blueAt, rsvdSize, rsvdAt; };

ColourLayout LayoutFor(uint8_t bits)
{
    switch (bits) {
    case 15: return {5, 10, 5, 5, 5, 0, 1, 15};
    case 16: return {5, 11, 6, 5, 5, 0, 0, 0};
    case 24: return {8, 16, 8, 8, 8, 0, 0, 0};
    case 32: return {8, 16, 8, 8, 8, 0, 8, 24};
    default: return {};
    }
}

uint16_t BytesPerScanLine(const VbeModeEntry& m)
{
    switch (m.model) {
    case MemoryModel::Text: return uint16_t(m.width * 2);
    case MemoryModel::Planar: return uint16_t(m.width / 8);
    default: return uint16_t(m.width * ((m.bitsPerPixel + 7) / 8));
    }
}

uint8_t ImagePages(const VbeModeEntry& m)
{
    const bool text = m.model == MemoryModel::Text;
    const uint32_t planes = m.model == MemoryModel::Planar ? 4 : 1;
    const uint32_t pageBytes = uint32_t(BytesPerScanLine(m)) * m.height * planes;
    const uint32_t memory = text ? MemoryBus::TextMemoryBytes : MemoryBus::VideoMemoryBytes;
    const uint32_t pages = memory / pageBytes;
    return uint8_t(pages == 0 ? 0 : std::min<uint32_t>(255, pages - 1));
}

}  // namespace

void VideoBios::Vbe(Regs& r)
{
    // A plain VGA BIOS does not know AH=4Fh and leaves AX as it was.
    if (machine_.Profile().vbeVersion == 0) return;
    switch (Lo(r.AX)) {
    case 0x00: ControllerInformation(r); break;
    case 0x01: ModeInformation(r); break;
    case 0x03:
        r.BX = currentMode_;
        r.AX = Success;
        break;
    case 0x05: WindowControl(r); break;
    default: break;  // AL is not 4Fh on return: function not supported
    }
}

// The 256-byte layout of VBE 1.x: the caller presets nothing, so a 2.0 or 3.0 BIOS gives
// that layout too.
void VideoBios::ControllerInformation(Regs& r)
{
    Block b{};
    b[0] = 'V';
    b[1] = 'E';
    b[2] = 'S';
    b[3] = 'A';
    PutWord(b, 0x04, machine_.Profile().vbeVersion);
    PutFar(b, 0x06, OemString);
    PutFar(b, 0x0E, ModeList);
    PutWord(b, 0x12, uint16_t(MemoryBus::VideoMemoryBytes >> 16));  // in 64 KiB blocks
    Store(machine_.Bus(), FarPtr{r.ES, r.DI}, b);
    r.AX = Success;
}

void VideoBios::ModeInformation(Regs& r)
{
    const MachineProfile& p = machine_.Profile();
    if (p.refusedMode && *p.refusedMode == r.CX) {
        r.AX = Refused;
        return;
    }
    const VbeModeEntry* m = FindVbeMode(r.CX);
    if (!m) {
        r.AX = Failed;
        return;
    }
    Block b{};
    PutWord(b, 0x00, m->model == MemoryModel::Text ? TextModeAttributes : GraphicsModeAttributes);
    b[0x02] = p.windowA;
    b[0x03] = p.windowB;
    PutWord(b, 0x04, p.granularityKiB);
    PutWord(b, 0x06, WindowKiB);
    PutWord(b, 0x08, (p.windowA & WindowExists) ? WindowSegment : 0);
    PutWord(b, 0x0A, (p.windowB & WindowExists) ? WindowSegment : 0);
    PutFar(b, 0x0C, p.windowFunction ? WindowFunctionEntry : FarPtr{});
    PutWord(b, 0x10, BytesPerScanLine(*m));
    PutWord(b, 0x12, m->width);
    PutWord(b, 0x14, m->height);
    b[0x16] = m->charWidth;
    b[0x17] = m->charHeight;
    b[0x18] = (m->model == MemoryModel::Planar || m->model == MemoryModel::Text) ? 4 : 1;
    b[0x19] = m->bitsPerPixel;
    b[0x1A] = 1;  // no interleaved banks
    b[0x1B] = uint8_t(m->model);
    b[0x1C] = 0;
    b[0x1D] = ImagePages(*m);
    b[0x1E] = 1;
    if (m->model == MemoryModel::DirectColour) {
        const ColourLayout c = LayoutFor(m->bitsPerPixel);
        const uint8_t fields[8] = {c.redSize, c.redAt, c.greenSize, c.greenAt, c.blueSize, c.blueAt, c.rsvdSize, c.rsvdAt};
        std::copy(std::begin(fields), std::end(fields), b.begin() + 0x1F);
    }
    Store(machine_.Bus(), FarPtr{r.ES, r.DI}, b);
    r.AX = Success;
}

void VideoBios::WindowFunction(Regs& r) { WindowControl(r); }

// 4F05h and the window function alike; only AX and DX change.
void VideoBios::WindowControl(Regs& r)
{
    const uint8_t action = Hi(r.BX), window = Lo(r.BX);
    if (action > 1 || window > 1) {
        r.AX = Failed;
        return;
    }
    if (action == 0) {
        windowPosition_[window] = r.DX;
        ShowWindows();
    } else {
        r.DX = windowPosition_[window];
    }
    r.AX = Success;
}

// Both windows show at A000h: reads go through the first readable one, writes through the
// first writeable one. When no window qualifies, A000h still shows window A's position, as
// a VGA keeps its own modes' frame buffer there whatever the VBE says.
void VideoBios::ShowWindows()
{
    const MachineProfile& p = machine_.Profile();
    const auto pick = [&](uint8_t bit) { return (p.windowA & bit) || !(p.windowB & bit) ? 0 : 1; };
    const auto base = [&](int window) {
        const uint64_t bytes = uint64_t(windowPosition_[window]) * p.granularityKiB * 1024;
        // A position past the end shows nothing: reads give FFh and writes are dropped.
        return uint32_t(std::min<uint64_t>(bytes, MemoryBus::VideoMemoryBytes));
    };
    machine_.Bus().SetWindowBases(base(pick(WindowReadable)), base(pick(WindowWriteable)));
}

// pc/video_bios.cpp: the video BIOS's ROM, its INT 10h entry, the two mode sets the
// program uses (text mode 3 and mode 13h) and the font information call.
#include "pc/video_bios.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "pc/fonts.h"
#include "pc/pc.h"
#include "pc/video_rom.h"

namespace {

constexpr uint8_t TextMode = 0x03, GraphicsMode = 0x13, KeepMemory = 0x80;
constexpr uint8_t Iret = 0xCF, Retf = 0xCB;
constexpr char OemText[] = "Keyzone emulated VGA";

// BIOS data area.
constexpr uint32_t ModeByte = 0x449, Columns = 0x44A, PageOffset = 0x44E, CursorPage0 = 0x450;
constexpr uint32_t ActivePage = 0x462, CrtcBase = 0x463, Rows = 0x484, CharHeight = 0x485;

constexpr uint16_t CrtcIndex = 0x3D4, CrtcData = 0x3D5;
constexpr uint8_t CursorStart = 0x0A, CursorEnd = 0x0B, CursorHigh = 0x0E, CursorLow = 0x0F;
constexpr uint8_t BlankCell = 0x20, GreyOnBlack = 0x07;
constexpr uint32_t Mode13ClearBytes = 256u << 10;  // all four planes of a VGA

static_assert(sizeof RomFont8x8 == RomFontBytes, "a rom-font file is one whole 8x8 font");

uint32_t Offset(FarPtr p) { return p.Linear() - uint32_t(VideoRomSegment) * 16; }

void PutWord(std::vector<uint8_t>& rom, uint32_t at, uint16_t w)
{
    rom[at] = Lo(w);
    rom[at + 1] = Hi(w);
}

void SetCrtc(Vga& vga, uint8_t index, uint8_t value)
{
    vga.Write(CrtcIndex, index);
    vga.Write(CrtcData, value);
}

}  // namespace

void VideoBios::PowerOn()
{
    const MachineProfile& profile = machine_.Profile();
    std::vector<uint8_t> rom(VideoRomBytes, 0);
    rom[0] = 0x55;  // option ROM signature and size in 512-byte blocks
    rom[1] = 0xAA;
    rom[2] = uint8_t(VideoRomBytes / 512);
    rom[Offset(Int10Entry)] = Iret;
    rom[Offset(WindowFunctionEntry)] = Retf;
    std::memcpy(&rom[Offset(OemString)], OemText, sizeof OemText);
    const std::size_t listed = std::min(profile.modes.size(), MaxListedModes);
    for (std::size_t i = 0; i < listed; ++i) PutWord(rom, uint32_t(Offset(ModeList) + 2 * i), profile.modes[i]);
    PutWord(rom, uint32_t(Offset(ModeList) + 2 * listed), 0xFFFF);
    const unsigned char* font8x8 = profile.romFont ? profile.romFont->glyphs.data() : RomFont8x8;
    std::memcpy(&rom[Offset(Font8x8Rom)], font8x8, sizeof RomFont8x8);
    std::memcpy(&rom[Offset(Font8x16Rom)], TextFont8x16, sizeof TextFont8x16);
    machine_.Bus().LoadRom(uint32_t(VideoRomSegment) * 16, rom.data(), uint32_t(rom.size()));

    machine_.InstallFirmware(Int10Entry, [this](Regs& r) { Int10(r); });
    machine_.WriteVector(0x10, Int10Entry);
    // Without a VBE no mode information names the window function, so a far call there
    // is a call to nowhere.
    if (profile.vbeVersion != 0)
        machine_.InstallFirmware(WindowFunctionEntry, [this](Regs& r) { WindowFunction(r); });

    SetMode(TextMode);
    currentMode_ = profile.startMode;
}

void VideoBios::Int10(Regs& r)
{
    switch (Hi(r.AX)) {
    case 0x00:
        SetMode(Lo(r.AX));
        break;
    case 0x11:
        if (Lo(r.AX) == 0x30) FontInformation(r);
        break;
    case 0x4F:
        Vbe(r);
        break;
    default:
        break;  // services the program never asks for are not there
    }
}

// Modes other than 3 and 13h are left alone: this display has no others to show.
void VideoBios::SetMode(uint8_t al)
{
    const uint8_t mode = al & uint8_t(~KeepMemory);
    if (mode != TextMode && mode != GraphicsMode) return;
    MemoryBus& bus = machine_.Bus();
    if (!(al & KeepMemory)) {
        if (mode == TextMode) {
            const std::span<uint8_t> text = bus.Text();
            for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
                text[i] = BlankCell;
                text[i + 1] = GreyOnBlack;
            }
        } else {
            const std::span<uint8_t> vram = bus.Vram();
            std::fill_n(vram.data(), std::min<std::size_t>(vram.size(), Mode13ClearBytes), uint8_t(0));
        }
    }
    Vga& vga = machine_.VgaRegs();
    vga.LoadDefaultPalette();
    SetCrtc(vga, CursorHigh, 0);
    SetCrtc(vga, CursorLow, 0);
    SetCrtc(vga, CursorStart, mode == TextMode ? 0x0D : 0x20);  // 20h: cursor off
    SetCrtc(vga, CursorEnd, 0x0E);

    bus.Write(ModeByte, mode);
    bus.Write(Columns, mode == TextMode ? 80 : 40);
    bus.Write(Columns + 1, 0);
    bus.Write(PageOffset, 0);
    bus.Write(PageOffset + 1, 0);
    for (uint32_t i = 0; i < 16; ++i) bus.Write(CursorPage0 + i, 0);  // cursors of all 8 pages
    bus.Write(ActivePage, 0);
    bus.Write(CrtcBase, Lo(CrtcIndex));
    bus.Write(CrtcBase + 1, Hi(CrtcIndex));
    bus.Write(Rows, 24);
    bus.Write(CharHeight, mode == TextMode ? 16 : 8);

    currentMode_ = mode;
    windowPosition_[0] = windowPosition_[1] = 0;
    ShowWindows();
}

// BH=03h and 04h: the two halves of the 8x8 font, which this ROM keeps in one piece, so
// BH=03h gives all 256 glyphs; BH=06h: the 8x16 font of the text mode.
void VideoBios::FontInformation(Regs& r)
{
    FarPtr font;
    switch (Hi(r.BX)) {
    case 0x03: font = Font8x8Rom; break;
    case 0x04: font = Font8x8Rom + 128 * 8; break;
    case 0x06: font = Font8x16Rom; break;
    default: return;
    }
    r.ES = font.seg;
    r.BP = font.off;
    r.CX = machine_.Bus().Read(CharHeight);
    r.DX = MakeWord(Hi(r.DX), machine_.Bus().Read(Rows));
}

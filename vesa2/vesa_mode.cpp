// vesa2/vesa_mode.cpp: the unit's start-up, the search of the controller's mode list,
// and the preparation of a mode's windows.
#include "errors/hex.h"
#include "platform/interrupts.h"
#include "text/cp850.h"
#include "vesa2/vesa2.h"

constexpr uint16_t TextMode3 = 3;
constexpr uint16_t ModeListEnd = 0xFFFF;
// A list still running at this offset is taken as broken: the walk stops before its
// 16-bit offset could wrap round to the list's start and read it again.
constexpr uint16_t LastModeListOffset = 65520;
constexpr uint16_t ModeSupported = 0x0001;
constexpr uint8_t WindowReadable = 0x02;
constexpr uint8_t WindowWriteable = 0x04;
constexpr uint32_t BankKiB = 64;

bool ComputeGranularityShift()
{
    WriteBank = 0;
    ReadBank = 0;
    const uint16_t granularityKiB = WinGranularity();
    if (granularityKiB == 0) return false;
    // A granularity that is no power of two rounds up to the next doubling; the row
    // writers only ever move the window by whole banks.
    uint8_t shift = 0;
    for (uint32_t kiB = granularityKiB; kiB < BankKiB; kiB *= 2) ++shift;
    GranularityShift = shift;
    return true;
}

// The bank a window shows right now. The row writers position a window at
// bank << GranularityShift and trust WriteBank and ReadBank to say what it shows, so a
// window left somewhere no bank number names (inside a bank, or beyond the 256 banks a
// byte can count) is moved to the start of the bank we record.
static uint8_t CurrentBank(uint8_t window)
{
    const uint16_t position = GetWindowPosition(window);
    const uint8_t bank = Lo(static_cast<uint16_t>(position >> GranularityShift));
    const auto bankPosition = static_cast<uint16_t>(bank << GranularityShift);
    if (position != bankPosition) SetWindowPosition(window, bankPosition);
    return bank;
}

void InitVesaMode(uint16_t mode)
{
    const CountedString context = "l'initialisation du mode vidéo "_cp + HexWord(mode);
    ReadModeInfo(mode);
    if (!ComputeGranularityShift())
        FatalVesaError(context, "Information sur le mode vidéo ou mode vidéo incorrect"_cp);

    // Window A wins when both qualify; bit 0 (window present) is not consulted.
    if (WinAAttributes() & WindowReadable) ReadWindow = 0;
    else if (WinBAttributes() & WindowReadable) ReadWindow = 1;
    else FatalVesaError(context, "Aucune fenêtre lisible"_cp);

    if (WinAAttributes() & WindowWriteable) WriteWindow = 0;
    else if (WinBAttributes() & WindowWriteable) WriteWindow = 1;
    else FatalVesaError(context, "Aucune fenêtre écrisible"_cp);

    ReadBank = CurrentBank(ReadWindow);
    WriteBank = CurrentBank(WriteWindow);
}

uint16_t FindVesaMode(uint16_t width, uint16_t height, uint8_t bits)
{
    const FarPtr list = VideoModePtr();
    uint16_t offset = 0;
    while (PeekW(list + offset) != ModeListEnd && offset <= LastModeListOffset) {
        const uint16_t mode = PeekW(list + offset);
        ReadModeInfo(mode);  // a refused mode ends the search with its report
        if ((ModeAttributes() & ModeSupported) && XResolution() == width &&
            YResolution() == height && BitsPerPixel() == bits)
            return mode;
        offset = static_cast<uint16_t>(offset + 2);
    }
    const CountedString context = "la recherche d'un mode vidéo"_cp;
    if (PeekW(list + offset) != ModeListEnd)
        FatalVesaError(context, "La liste des modes est incorrecte"_cp);
    FatalVesaError(context, "Mode vidéo ("_cp + DecimalText(width) + "x"_cp + DecimalText(height) +
                                "x"_cp + DecimalText(bits) + ") introuvable"_cp);
}

void InitVesa2()
{
    ReadVgaInfo();
    CheckVesa("la lecture des information sur le VESA (Video Electronics Standarts Association)"_cp);

    // The two version bytes are compared as plain numbers: 1.2 is the first we take.
    const uint8_t major = Hi(VbeVersion());
    const uint8_t minor = Lo(VbeVersion());
    if (major == 0 || (major == 1 && minor < 2))
        FatalVesaError("l'initialisation de l'unité Vesa2"_cp, "Version du VESA 1.2 au minimum demandée"_cp);

    VesaMode = GetVesaMode();
    CheckVesa("la lecture du mode vidéo actuel"_cp);
    if (VesaMode != TextMode3) {
        // Started in a graphics mode: draw in that mode, with its own windows.
        InitVesaMode(VesaMode);
        return;
    }
    // From the DOS text mode the program will switch to mode 13h itself; the VBE twin of
    // that mode is what describes the screen. Its windows stay at their zero state: all
    // of 320x200 lies in bank 0.
    VesaMode = FindVesaMode(320, 200, 8);
    ReadModeInfo(VesaMode);
}

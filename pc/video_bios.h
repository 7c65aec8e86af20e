// pc/video_bios.h: the video BIOS (INT 10h) with its VBE and the window function
// that a far call through WinFuncPtr reaches.
#pragma once
#include <cstdint>

#include "platform/interrupts.h"

class Pc;

class VideoBios {
public:
    explicit VideoBios(Pc& machine) : machine_(machine) {}
    // Puts the ROM (8x8 font, mode list, window function), INT 10h's vector and text mode 3
    // with its default palette in place, as at power-on.
    void PowerOn();
    void Int10(Regs& r);
    // BH=0 sets window BL to position DX, BH=1 gets it into DX; only AX and DX change.
    void WindowFunction(Regs& r);

private:
    void SetMode(uint8_t al);
    void FontInformation(Regs& r);
    void Vbe(Regs& r);
    void ControllerInformation(Regs& r);
    void ModeInformation(Regs& r);
    void WindowControl(Regs& r);
    void ShowWindows();

    Pc& machine_;
    uint16_t currentMode_ = 3;        // what 4F03h reports
    uint16_t windowPosition_[2] = {};  // A and B, in granularity units
};

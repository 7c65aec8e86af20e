// platform/video_bios.h: the video BIOS (INT 10h) with its VBE and the window function
// that a far call through WinFuncPtr reaches.
#pragma once
#include <cstdint>

#include "platform/interrupts.h"

class Machine;

class VideoBios {
public:
    explicit VideoBios(Machine& machine) : machine_(machine) {}
    // Puts the ROM (8x8 font, mode list, window function), INT 10h's vector and text mode 3
    // with its default palette in place, as at power-on.
    void PowerOn();
    void Int10(Regs& r);
    void WindowFunction(Regs& r);

private:
    Machine& machine_;
};

// vesa2/vesa_window.cpp: where a VBE window stands, and moving it.
#include "platform/interrupts.h"
#include "vesa2/vesa2.h"

constexpr uint8_t VideoInt = 0x10;
constexpr uint16_t VbeWindowControl = 0x4F05;
constexpr uint8_t SetPosition = 0;
constexpr uint8_t GetPosition = 1;

uint16_t GetWindowPosition(uint8_t window)
{
    Regs r;
    r.AX = VbeWindowControl;
    r.BX = MakeWord(GetPosition, window);
    Intr(VideoInt, r);
    VesaStatus = r.AX;
    return r.DX;
}

void SetWindowPosition(uint8_t window, uint16_t position)
{
    Regs r;
    r.BX = MakeWord(SetPosition, window);
    r.DX = position;
    const FarPtr function = WinFuncPtr();
    if (!function.IsNil()) {
        // The mode's own window function is the quick way: a far call, no INT 10h.
        FarCall(function, r);
        return;
    }
    // A mode may give no window function; then the window moves through 4F05h, as the
    // window function would have done it. A call through a nil pointer would jump to
    // the interrupt vector table.
    r.AX = VbeWindowControl;
    Intr(VideoInt, r);
    VesaStatus = r.AX;
}

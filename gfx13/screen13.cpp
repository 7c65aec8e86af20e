// gfx13/screen13.cpp: mode switches through the video BIOS, and the retrace wait on the
// VGA's input status register.
#include "gfx13/screen13.h"

#include "gfx13/bitmap_text.h"
#include "gfx13/font.h"
#include "platform/interrupts.h"
#include "platform/ports.h"

FarPtr Screen13;

constexpr uint8_t VideoService = 0x10;
constexpr uint16_t SetModeText80x25 = 0x0003;   // AH = 00h set mode; bit 7 of AL clear, so
constexpr uint16_t SetMode320x200 = 0x0013;     // the BIOS clears the screen as well
constexpr uint16_t InputStatus1 = 0x3DA;
constexpr uint8_t VerticalRetrace = 0x08;
constexpr FarPtr FrameBuffer{0xA000, 0x0000};

void InitScreen13() { Screen13 = FrameBuffer; }

void ClearGfx13State()
{
    Screen13 = {};
    Font8x8 = {};
    ClearTextCounters();
}

static void SetVideoMode(uint16_t ax)
{
    Regs r;
    r.AX = ax;
    Intr(VideoService, r);
}

void SetTextMode() { SetVideoMode(SetModeText80x25); }

void SetGraphicsMode() { SetVideoMode(SetMode320x200); }

void WaitRetrace()
{
    // Called in the middle of a retrace, we must not take it for the start of one: the
    // palette upload that follows needs the whole blanking time.
    while ((inb(InputStatus1) & VerticalRetrace) != 0) {
    }
    while ((inb(InputStatus1) & VerticalRetrace) == 0) {
    }
}

// app/program.cpp: the start-up order and the program body.
#include "app/program.h"

#include "app/viewer.h"
#include "gfx13/font.h"
#include "gfx13/screen13.h"
#include "keyboard/kbd_driver.h"
#include "platform/runtime.h"

constexpr uint8_t NormalEnd = 0;

// Every room's start-up step, in this order; the rooms not listed have nothing to set.
static void StartUp()
{
    InitFont8x8();  // first: the font's address does not depend on the mode
    InitScreen13();
    // InitConsole: the console colour (errors room, not there yet).
    // InitFatalErrors: the fatal exit code (errors room, not there yet).
    // InitVesa2: checks the VESA BIOS before any mode change (vesa2 room, not linked yet).
    InitKeyboardDriver();
}

void SetUpScreen()
{
    SetGraphicsMode();
    // ShowPcxImage(0, 0, "Keyzone.pcx"): the keyboard picture, with its palette, goes here.
    DrawLabels();
    InstallKeyboard();
}

void KeyzoneProgram()
{
    StartUp();
    SetUpScreen();
    RunViewer();
    ShutDown();
    Halt(NormalEnd);
}

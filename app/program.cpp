// app/program.cpp: the start-up order and the program body.
#include "app/program.h"

#include "app/viewer.h"
#include "errors/console.h"
#include "errors/fatal.h"
#include "gfx13/font.h"
#include "gfx13/screen13.h"
#include "keyboard/kbd_driver.h"
#include "pcx/pcx_image.h"
#include "platform/runtime.h"
#include "text/cp850.h"
#include "vesa2/vesa2.h"

constexpr uint8_t NormalEnd = 0;

// Every room with module-level variables; the others have none.
void ClearKeyzoneState()
{
    ClearAppState();
    ClearKbdDriverState();
    ClearGfx13State();
    ClearPcxState();
    ClearVesa2State();
    ClearErrorsState();
}

// Every room's start-up step, in this order; the rooms not listed have nothing to set.
void StartUp()
{
    InitFont8x8();  // first: the font's address does not depend on the mode
    InitScreen13();
    InitConsole();
    InitFatalErrors();
    // May end the program with a report; the screen is still in text mode then, and
    // vector 9 untouched.
    InitVesa2();
    InitKeyboardDriver();
}

void SetUpScreen()
{
    SetGraphicsMode();
    ShowPcxImage(0, 0, "Keyzone.pcx"_cp);  // the picture brings its palette with it
    DrawLabels();
    InstallKeyboard();
}

void KeyzoneMain()
{
    StartUp();
    SetUpScreen();
    RunViewer();
    ShutDown();
    Halt(NormalEnd);
}

Program KeyzoneProgram() { return {ClearKeyzoneState, KeyzoneMain}; }

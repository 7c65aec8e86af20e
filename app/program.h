// app/program.h: the whole program as DOS would run it: every room's clearing step, every
// room's start-up step in its fixed order, then the screen set-up, the viewer and the
// shut-down.
#pragma once
#include "platform/program.h"

// Each room's module-level variables back to zero, as a DOS loader leaves them.
void ClearKeyzoneState();
// Every room's start-up step, in the order the program needs them.
void StartUp();
// Graphics mode, picture, labels, then the keyboard driver: the driver goes in only once
// nothing before it can fail, so a fatal report leaves vector 9 untouched.
void SetUpScreen();
// StartUp, SetUpScreen, RunViewer, ShutDown; ends the program with exit code 0.
void KeyzoneMain();

// The program for a machine to run: ClearKeyzoneState, then KeyzoneMain.
Program KeyzoneProgram();

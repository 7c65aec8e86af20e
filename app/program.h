// app/program.h: the whole program as DOS would run it: every room's start-up step in its
// fixed order, then the screen set-up, the viewer and the shut-down.
#pragma once

// Graphics mode, picture, labels, then the keyboard driver: the driver goes in only once
// nothing before it can fail, so a fatal report leaves vector 9 untouched.
void SetUpScreen();
// Start-up steps, SetUpScreen, RunViewer, ShutDown; ends the program with exit code 0.
void KeyzoneProgram();

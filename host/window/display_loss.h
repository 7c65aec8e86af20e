// host/window/display_loss.h: the end of a run whose X server went away. Xlib cannot carry on
// after a broken connection and ends the process from inside its own call; SDL offers no
// hook for it. Xlib's exit handler is the last place where keyzone can still close its
// outputs and say in one line of its own what happened.
#pragma once
#include <SDL.h>

#include <functional>

// While the window exists: when its display is lost, runs closeOutputs (which may print
// lines of its own), says so in one line and ends the process with status.
void EndRunWhenDisplayLost(SDL_Window* window, const char* tool, int status, std::function<void()> closeOutputs);
// The window is going: nothing more to do when its display goes too.
void ForgetDisplayLoss();

// host/window/display_loss.h: the end of a run whose X server went away. Xlib cannot carry on
// after a broken connection and ends the process from inside its own call; SDL offers no
// hook for it. Xlib's I/O error handler is the last place where keyzone can still close its
// outputs and say in one line of its own what happened.
#pragma once
#include <functional>

// From now on, until the process ends, a lost connection to the display runs the action
// last set (which may write outputs and print lines of its own, and gives the status),
// says so in one line and ends the process with that status. Set before SDL opens the
// display, so that a loss while the window is being made is said the same way; the first
// action is plain: nothing written, status.
void CatchDisplayLoss(const char* tool, int status);
void OnDisplayLoss(std::function<int()> action);

// host/window/hold.h: keyzone --hold: a program that ends on a report or an error keeps its
// window, so that a user who started it from a menu, with no terminal, can read what it says.
#pragma once
#include <SDL.h>

#include <optional>

#include "host/common/screen_state.h"
#include "host/window/x11_wait.h"
#include "platform/program_end.h"

// The screen worth holding at the end, if any: a text screen that the program ended on by
// itself other than by a normal exit (code 0, as after Escape, which leaves the screen
// blank); or, when a run-time error or a fault ended it in graphics mode, where the program
// could print nothing, a text screen of the error's own line.
std::optional<ScreenState> HeldScreen(const ProgramEnd& end, const ScreenState& screen);

// Shows screen until the window is closed, a key is pressed (not a repeat of one held
// already) or a stop signal comes; keys typed before the screen was up do not count.
void HoldFinalScreen(SDL_Window* window, SDL_Renderer* renderer, const X11Wait& x11, const ScreenState& screen);

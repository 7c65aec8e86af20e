// host/window/hold.h: keyzone --hold: a program that ends on a report keeps its window, so
// that a user who started it from a menu, with no terminal, can read what it says.
#pragma once
#include <SDL.h>

#include "host/common/screen_state.h"
#include "platform/program_end.h"

// The final screen is worth holding: the program ended by itself on a text screen other than
// by a normal exit (code 0, as after Escape, which leaves the screen blank).
bool HoldsFinalScreen(const ProgramEnd& end, const ScreenState& screen);

// Shows screen until the window is closed, a key is pressed (not a repeat of one held
// already) or a stop signal comes; keys typed before the screen was up do not count.
void HoldFinalScreen(SDL_Window* window, SDL_Renderer* renderer, const ScreenState& screen);

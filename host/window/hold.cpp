// host/window/hold.cpp: the window's last screen, kept up after the machine has stopped.
#include "host/window/hold.h"

#include "host/window/presenter.h"
#include "host/common/run_end.h"
#include "host/window/sdl_host.h"

namespace {

// Short enough to see a stop signal soon, as the run's own waits do.
constexpr int SignalPollMs = 50;

constexpr const char* HoldTitle = "Keyzone: the program has ended (press a key or close the window)";

}  // namespace

bool HoldsFinalScreen(const ProgramEnd& end, const ScreenState& screen)
{
    if (!ProgramEnded(end) || screen.Graphics()) return false;
    return !(end.kind == EndKind::Exit && end.code == 0);
}

void HoldFinalScreen(SDL_Window* window, SDL_Renderer* renderer, const ScreenState& screen)
{
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_KEYUP);
    Presenter presenter(renderer);
    presenter.Show(screen);
    SDL_SetWindowTitle(window, HoldTitle);
    while (!CaughtStopSignal()) {
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, SignalPollMs)) continue;
        if (e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && !e.key.repeat)) return;
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
            presenter.Show(screen);
    }
}

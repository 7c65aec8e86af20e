// host/window/hold.cpp: the window's last screen, kept up after the machine has stopped.
#include "host/window/hold.h"

#include "host/window/presenter.h"
#include "host/common/run_end.h"
#include "host/window/sdl_host.h"
#include "host/window/x11_wait.h"

namespace {

// Short enough to see a stop signal soon, as the run's own waits do.
constexpr int SignalPollMs = 50;

constexpr uint8_t TextMode = 3;
constexpr uint8_t LightGrey = 0x07;  // the attribute DOS prints with

constexpr const char* HoldTitle = "Keyzone: the program has ended (press a key or close the window)";

// The next event, or false after about SignalPollMs. On X11 the wait is on the connection
// itself: SDL_WaitEventTimeout would answer an event that comes in while it waits (the
// close) by sending a wake-up to the window from SDL's second connection, and once the
// window is gone that request fails and Xlib ends the process with status 1 as SDL quits.
bool NextEvent(const X11Wait& x11, SDL_Event& e)
{
    if (!x11.Usable()) return SDL_WaitEventTimeout(&e, SignalPollMs) != 0;
    if (SDL_PollEvent(&e)) return true;
    if (!x11.WaitReadable(uint64_t(SignalPollMs) * 1'000'000)) return false;
    return SDL_PollEvent(&e) != 0;
}

}  // namespace

std::optional<ScreenState> HeldScreen(const ProgramEnd& end, const ScreenState& screen)
{
    if (!ProgramEnded(end)) return std::nullopt;
    if (!screen.Graphics()) {
        if (end.kind == EndKind::Exit && end.code == 0) return std::nullopt;
        return screen;
    }
    if (end.kind != EndKind::RunTimeError && end.kind != EndKind::Fault) return std::nullopt;
    ScreenState text;
    text.mode = TextMode;
    text.shown.assign(TextCellBytes, 0);
    for (int cell = 0; cell < TextColumns * TextRows; ++cell) text.shown[std::size_t(cell) * 2 + 1] = LightGrey;
    // The message is ASCII; it goes on from row 1, wrapped at the screen's width.
    for (std::size_t i = 0; i < end.message.size() && i < std::size_t(TextColumns * (TextRows - 1)); ++i) {
        const auto c = static_cast<unsigned char>(end.message[i]);
        text.shown[(std::size_t(TextColumns) + i) * 2] = c >= 0x20 && c < 0x7F ? c : '?';
    }
    return text;
}

void HoldFinalScreen(SDL_Window* window, SDL_Renderer* renderer, const X11Wait& x11, const ScreenState& screen)
{
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_KEYUP);
    Presenter presenter(renderer);
    presenter.Show(screen);
    SDL_SetWindowTitle(window, HoldTitle);
    while (!CaughtStopSignal()) {
        SDL_Event e;
        if (!NextEvent(x11, e)) continue;
        if (e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && !e.key.repeat)) return;
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
            presenter.Show(screen);
    }
}

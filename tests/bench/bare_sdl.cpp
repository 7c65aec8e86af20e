// tests/bench/bare_sdl.cpp: the least an SDL2 program does to show a 320x200 picture at
// 70 Hz in a window like keyzone's: the yardstick for keyzone's start-up and idle CPU.
// It opens a 960x720 window with SDL's software renderer, presents a streaming texture
// every frame, writes "present NS" (CLOCK_MONOTONIC) after its first present to the file
// named by its argument, and runs until it is sent SIGINT or SIGTERM.
#include <SDL.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

volatile std::sig_atomic_t Stop = 0;
void OnSignal(int) { Stop = 1; }

uint64_t MonotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return uint64_t(t.tv_sec) * 1'000'000'000u + uint64_t(t.tv_nsec);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bare_sdl TRACE_FILE\n");
        return 2;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* texture =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, 320, 200) : nullptr;
    if (!texture) return 1;
    std::vector<uint8_t> pixels(320 * 200 * 3, 0x40);
    const SDL_Rect target{0, 0, 960, 720};
    bool first = true;
    uint64_t next = MonotonicNs();
    while (!Stop) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) Stop = 1;
        SDL_UpdateTexture(texture, nullptr, pixels.data(), 320 * 3);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, &target);
        SDL_RenderPresent(renderer);
        if (first) {
            first = false;
            if (std::FILE* trace = std::fopen(argv[1], "w")) {
                std::fprintf(trace, "present %llu\n", (unsigned long long)MonotonicNs());
                std::fclose(trace);
            }
        }
        next += 1'000'000'000u / 70;
        const uint64_t now = MonotonicNs();
        if (next > now) SDL_Delay(uint32_t((next - now) / 1'000'000u));
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

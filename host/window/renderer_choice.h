// host/window/renderer_choice.h: which SDL renderer keyzone draws with. The picture is
// small and changes only when a key does, so a GPU renderer earns its keep only when it
// really is one: OpenGL on a CPU rasteriser costs many times the CPU of SDL's software
// renderer and brings some 80 MB of libraries along. SDL_RENDER_DRIVER in the environment
// always wins.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>

// GL_RENDERER strings of the rasterisers that run on the CPU.
bool SoftwareRasteriser(const std::string& glRenderer);

// Whether a renderer that SDL made (its name and SDL_RendererInfo flags, and GL_RENDERER
// for the OpenGL ones) draws on a GPU.
bool HardwareRenderer(const std::string& name, uint32_t flags, const std::string& glRenderer);

struct RendererPlan {
    std::string driver;                // for SDL_HINT_RENDER_DRIVER; empty: leave it to SDL
    bool framebufferAcceleration = true;  // false: SDL_HINT_FRAMEBUFFER_ACCELERATION "0"
};

// envDriver is SDL_RENDER_DRIVER (null when unset); hardware the renderer that the probe
// found drawing on a GPU, empty for none.
RendererPlan PlanRenderer(const char* envDriver, const std::string& hardware);

// A kernel graphics device that a GPU driver could draw through. Without one there is no
// GPU to find, and the probe is not worth its start-up time.
bool HasGraphicsDevice();

// Asks SDL for its accelerated renderer in a child process, so that the GL libraries of a
// CPU rasteriser never load into keyzone itself: start it before SDL_Init (no threads yet
// to lose in the fork), collect the answer once the window is open.
class RendererProbe {
public:
    RendererProbe() = default;
    ~RendererProbe();
    RendererProbe(const RendererProbe&) = delete;
    RendererProbe& operator=(const RendererProbe&) = delete;

    void Start();
    // The name of SDL's accelerated renderer when it draws on a GPU, else empty: also when
    // the probe was not started, failed, or gave no answer within timeoutMs.
    std::string Finish(int timeoutMs);

private:
    void Reap();
    pid_t child_ = -1;
    int answer_ = -1;  // read end of the child's pipe
};

// host/window/renderer_choice.cpp: the renderer probe and the choice it leads to.
#include "host/window/renderer_choice.h"

#include <SDL.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace {

constexpr unsigned GlRendererName = 0x1F01;  // GL_RENDERER
constexpr std::size_t MaxAnswer = 64;

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// What the child answers: the renderer's name, or nothing.
[[noreturn]] void ProbeInChild(int out)
{
    std::string answer;
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
        SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        SDL_RendererInfo info{};
        if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
            const std::string name = info.name ? info.name : "";
            std::string glRenderer;
            if (name.rfind("opengl", 0) == 0) {
                // The renderer's context is current: GL_RENDERER names what really draws.
                using GetString = const unsigned char* (*)(unsigned);
                auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
                const unsigned char* s = getString ? getString(GlRendererName) : nullptr;
                if (s) glRenderer = reinterpret_cast<const char*>(s);
            }
            if (HardwareRenderer(name, info.flags, glRenderer)) answer = name;
        }
    }
    if (answer.size() <= MaxAnswer) {
        const ssize_t written = write(out, answer.data(), answer.size());
        (void)written;  // a lost answer reads as "none", which is what the parent falls back on
    }
    // No SDL_Quit, no atexit handlers: the parent's state was copied into this process and
    // must not be torn down twice; the kernel closes the display connection.
    _exit(0);
}

}  // namespace

bool SoftwareRasteriser(const std::string& glRenderer)
{
    const std::string r = Lower(glRenderer);
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "basic render driver"})
        if (r.find(cpu) != std::string::npos) return true;
    return false;
}

bool HardwareRenderer(const std::string& name, uint32_t flags, const std::string& glRenderer)
{
    if (name.empty() || name == "software" || (flags & SDL_RENDERER_SOFTWARE) != 0) return false;
    if ((flags & SDL_RENDERER_ACCELERATED) == 0) return false;
    // Without GL_RENDERER an OpenGL renderer cannot tell what it runs on: not counted.
    if (name.rfind("opengl", 0) == 0) return !glRenderer.empty() && !SoftwareRasteriser(glRenderer);
    return true;
}

RendererPlan PlanRenderer(const char* envDriver, const std::string& hardware)
{
    if (envDriver && *envDriver) {
        // SDL reads the variable itself. Asked for software, the user gets software all the
        // way: SDL would otherwise put the window's framebuffer on OpenGL.
        return RendererPlan{"", Lower(envDriver) != "software"};
    }
    if (!hardware.empty()) return RendererPlan{hardware, true};
    return RendererPlan{"software", false};
}

bool HasGraphicsDevice()
{
    std::error_code error;
    if (std::filesystem::exists("/dev/nvidiactl", error)) return true;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    return false;
}

RendererProbe::~RendererProbe()
{
    Reap();
}

void RendererProbe::Start()
{
    int fds[2];
    if (child_ >= 0 || pipe(fds) != 0) return;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        ProbeInChild(fds[1]);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return;
    }
    child_ = pid;
    answer_ = fds[0];
}

std::string RendererProbe::Finish(int timeoutMs)
{
    std::string answer;
    if (answer_ < 0) return answer;
    pollfd p{answer_, POLLIN, 0};
    char buffer[MaxAnswer + 1];
    // The child writes its answer at once and exits, so the first read that returns
    // holds all of it; an empty read is "no hardware renderer".
    if (poll(&p, 1, timeoutMs) == 1) {
        const ssize_t n = read(answer_, buffer, MaxAnswer);
        if (n > 0) answer.assign(buffer, std::size_t(n));
    }
    Reap();
    return answer;
}

void RendererProbe::Reap()
{
    if (answer_ >= 0) close(answer_);
    answer_ = -1;
    if (child_ < 0) return;
    // A child that has not answered by now may hang in a driver: it is not waited for.
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
    child_ = -1;
}

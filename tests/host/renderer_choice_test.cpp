// Which SDL renderer keyzone asks for: a GPU one only when it really draws on a GPU, SDL's
// software renderer with a framebuffer of its own otherwise, and SDL_RENDER_DRIVER first.
#include <SDL.h>
#include <gtest/gtest.h>

#include "host/window/renderer_choice.h"

namespace {

// One row is one test: the name goes into the test's name, the next three fields are the arguments
// of HardwareRenderer, and expected is its required answer.
struct HardwareCase {
    const char* name;
    const char* renderer;
    uint32_t flags;
    const char* glRenderer;
    bool expected;
};
// These are separate bits, so a row can set both, as SoftwareFlagWins does.
constexpr uint32_t Accelerated = SDL_RENDERER_ACCELERATED, Software = SDL_RENDERER_SOFTWARE;
// The flag alone cannot decide: the llvmpipe row and the Intel row both pass opengl with
// Accelerated, yet the first must give false and the second true, so the GL renderer string has to
// settle it. The software bit overrides the accelerated one, and flags of 0 give false.
const HardwareCase HardwareCases[] = {
    {"MesaOnLlvmpipe", "opengl", Accelerated, "llvmpipe (LLVM 15.0.6, 256 bits)", false},
    {"GlesOnSoftpipe", "opengles2", Accelerated, "softpipe", false},
    {"OldMesaSoftware", "opengl", Accelerated, "Software Rasterizer", false},
    {"WarpUnderWsl", "opengl", Accelerated, "D3D12 (Microsoft Basic Render Driver)", false},
    {"IntelGpu", "opengl", Accelerated, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", true},
    {"NvidiaGpu", "opengles2", Accelerated, "NVIDIA GeForce GTX 1080/PCIe/SSE2", true},
    {"OpenGlThatCannotSay", "opengl", Accelerated, "", false},
    {"SoftwareRenderer", "software", Software, "", false},
    {"SoftwareFlagWins", "direct3d", Software | Accelerated, "", false},
    {"NotAccelerated", "direct3d", 0, "", false},
    {"OtherGpuRenderer", "direct3d11", Accelerated, "", true},
};
class HardwareRendererTest : public testing::TestWithParam<HardwareCase> {};

TEST_P(HardwareRendererTest, CountsOnlyRenderersThatDrawOnAGpu)
{
    const HardwareCase& c = GetParam();
    EXPECT_EQ(HardwareRenderer(c.renderer, c.flags, c.glRenderer), c.expected);
}

// The suffix must be unique within the suite and made of letters and digits, giving names such as
// Renderer/HardwareRendererTest.CountsOnlyRenderersThatDrawOnAGpu/IntelGpu.
INSTANTIATE_TEST_SUITE_P(Renderer, HardwareRendererTest, testing::ValuesIn(HardwareCases),
    [](const auto& info) { return std::string(info.param.name); });

struct PlanCase {
    const char* name;
    const char* env;       // SDL_RENDER_DRIVER, null when unset
    const char* hardware;  // what the probe found
    const char* driver;
    bool framebufferAcceleration;
};
// The variable outranks the probe: software there with opengl found must still turn
// framebufferAcceleration off. The last row requires that driver name to match whatever its case.
const PlanCase PlanCases[] = {
    {"NoGpuGivesSoftwareAllTheWay", nullptr, "", "software", false},
    {"GpuFound", nullptr, "opengl", "opengl", true},
    {"EmptyVariableCountsAsUnset", "", "opengles2", "opengles2", true},
    {"UserAsksForOpenGl", "opengl", "", "", true},
    {"UserAsksForSoftware", "software", "opengl", "", false},
    {"UserAsksForSoftwareInCapitals", "Software", "", "", false},
};
class PlanRendererTest : public testing::TestWithParam<PlanCase> {};

TEST_P(PlanRendererTest, LeavesTheUsersChoiceToSdl)
{
    const PlanCase& c = GetParam();
    const RendererPlan plan = PlanRenderer(c.env, c.hardware);
    // EXPECT rather than ASSERT, so a wrong driver still lets the framebuffer setting be checked.
    EXPECT_EQ(plan.driver, c.driver);
    EXPECT_EQ(plan.framebufferAcceleration, c.framebufferAcceleration);
}

// The Renderer prefix can be reused because the fixture differs.
INSTANTIATE_TEST_SUITE_P(Renderer, PlanRendererTest, testing::ValuesIn(PlanCases),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

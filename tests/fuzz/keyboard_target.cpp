// tests/fuzz/keyboard_target.cpp: any byte stream from the keyboard, through the emulated
// controller and vector 9 into the real driver while the real viewer runs on a fresh PC,
// every byte checked against the model and every character followed onto the screen
// (DriverWatch). The first two bytes choose the run; the rest are the key bytes.
//   byte 0: the BIOS flag byte at power-on, which the driver reads at installation
//   byte 1: bits 0-3 bytes per batch less one, bits 4-5 frames between batches, bit 6
//           batches handed only as a frame starts, bit 7 each batch held back a varying
//           number of the program's calls, so that it comes in the middle of a pass
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/program.h"
#include "app/viewer.h"
#include "gfx13/screen13.h"
#include "keyboard/kbd_driver.h"
#include "platform/runtime.h"
#include "tests/fuzz/driver_watch.h"
#include "tests/fuzz/fuzz_check.h"
#include "vesa2/vesa2.h"

namespace {

constexpr std::size_t OptionBytes = 2;

// KEYZONE_FUZZ_VERBOSE=1 tells what each run did, for looking at a corpus by hand.
bool Verbose()
{
    static const bool verbose = std::getenv("KEYZONE_FUZZ_VERBOSE") != nullptr;
    return verbose;
}

class FrameHost : public VirtualHost {
public:
    std::function<void(uint64_t)> onFrame;
    void FrameStarted(uint64_t frame, Machine&) override { onFrame(frame); }
};

// The program as it runs, but for the picture, which the keyboard does not need.
void Viewer()
{
    StartUp();
    SetGraphicsMode();
    DrawLabels();
    InstallKeyboard();
    RunViewer();
    ShutDown();
    Halt(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < OptionBytes) return 0;
    MachineProfile profile;
    profile.biosFlags = data[0];
    const unsigned perBatch = (data[1] & 0x0F) + 1u;
    const unsigned gap = (data[1] >> 4) & 3u;
    const bool atFrameStart = data[1] & 0x40;
    const bool midPass = data[1] & 0x80;
    const uint8_t* keys = data + OptionBytes;
    const std::size_t count = size - OptionBytes;

    FrameHost host;
    TestMachine machine(profile, host);
    DriverWatch watch(machine);

    // The keyboard asks for a byte whenever it is idle, which is at nearly every call the
    // program makes: the source keeps to a few comparisons, and counting the asks puts a
    // batch anywhere in a pass. Time moves only in the program's sleeps, where every frame
    // start is announced, so the last frame announced is the current one.
    std::size_t next = 0, inBatch = 0;
    uint64_t frameNow = 0, batchFrame = 0;
    bool frameOpen = false;
    uint32_t holdBack = 0, lcg = data[0] * 2654435761u + data[1];
    machine.SetPacedKeySource([&](uint8_t& b) {
        if (next == count || frameNow < batchFrame || (atFrameStart && !frameOpen)) {
            machine.HoldPacedKeySource(true);  // nothing before the next frame
            return false;
        }
        if (!watch.DriverIn()) return false;
        if (holdBack > 0) {
            --holdBack;
            return false;
        }
        b = keys[next++];
        if (++inBatch == perBatch) {
            inBatch = 0;
            batchFrame = frameNow + 1 + gap;
            frameOpen = false;
            if (midPass) {
                lcg = lcg * 1103515245u + 12345u;
                holdBack = (lcg >> 16) % 4096;
            }
        }
        return true;
    });

    // Every batch has its frame, and one more when it is held back past the asks of its
    // own frame; then each character still buffered takes two frames.
    const uint64_t framesPerBatch = gap + 1 + (midPass ? 1 : 0);
    const uint64_t frameLimit = (count / perBatch + 1) * framesPerBatch + 2 * KeyBufferSize + 64;
    int quiet = 0;
    host.onFrame = [&](uint64_t frame) {
        frameNow = frame;
        frameOpen = true;
        machine.HoldPacedKeySource(false);
        // A batch is held back within its frame only: a program asleep asks once a frame.
        if (frameNow > batchFrame) holdBack = 0;
        watch.FrameStarted();
        if (frame > frameLimit) FUZZ_FAIL("the viewer has not settled by frame %llu", (unsigned long long)frame);
        const bool settled = next == count && (KeyCount == 0 || KeyOverrun != 0);
        quiet = settled ? quiet + 1 : 0;
        if (quiet >= 3) machine.RequestStop();
    };

    const ProgramEnd end = machine.Run(Program{ClearKeyzoneState, Viewer});
    watch.Finish();

    if (end.kind == EndKind::Exit) {
        if (end.code != 0) FUZZ_FAIL("the viewer ended with code %d", end.code);
        if (machine.VideoMode() != 3 || !machine.VectorIsBios(9) || machine.Peek(0x417) != 0x20)
            FUZZ_FAIL("the viewer ended without giving the screen and the keyboard back");
    } else if (end.kind != EndKind::Stopped) {
        FUZZ_FAIL("the run ended by %d %d: %s", int(end.kind), end.code, end.message.c_str());
    }
    if (Verbose())
        std::fprintf(stderr, "%s at frame %llu: %llu bytes taken, %llu characters added, %llu shown, %llu cleared, %llu dropped\n",
                     end.kind == EndKind::Exit ? "exit" : "stopped", (unsigned long long)machine.Frame(),
                     (unsigned long long)watch.BytesTaken(), (unsigned long long)watch.CharactersAdded(),
                     (unsigned long long)watch.CharactersShown(), (unsigned long long)watch.CharactersCleared(),
                     (unsigned long long)watch.CharactersDropped());
    // Every byte sent reached the driver; only on the way out may the last one have come
    // too late: one that arrives while the driver takes the one before, and finds vector 9
    // given back to the BIOS by the time the interrupt is taken, is the BIOS's.
    const uint64_t late = next - watch.BytesTaken();
    if (watch.BytesTaken() > next || late > (end.kind == EndKind::Exit ? 1u : 0u))
        FUZZ_FAIL("%zu bytes sent, the driver took %llu", next, (unsigned long long)watch.BytesTaken());
    return 0;
}

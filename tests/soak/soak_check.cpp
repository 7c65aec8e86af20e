// tests/soak/soak_check.cpp: keyzone-sim with a witness inside. The runner is keyzone-sim's
// own (SimMain: the same options, key script, virtual clock and outputs), the program is
// the whole Keyzone program, and DriverWatch follows every key byte into the driver and
// every character onto the screen. The characters shown are compared, as they come, with
// the list the script generator wrote; the process's resident memory is sampled every few
// virtual seconds. Nothing is kept per byte or per character, so a long run stays small.
// Usage: soak_check EXPECTED_FILE KEYZONE_SIM_OPTIONS...
// Prints one "soak:" line of figures; the status is 0 only when every check held and the
// run went to the frame --frames names.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/program.h"
#include "host/common/run_end.h"
#include "host/sim/sim_main.h"
#include "keyboard/kbd_driver.h"
#include "pc/test_machine.h"
#include "tests/fuzz/driver_watch.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// Six virtual seconds at 1000 bytes a second; the first sample comes with the first byte,
// when the key script is loaded and the program set up.
constexpr uint64_t BytesPerSample = 6'000;

// Resident and peak resident set of this process, in KiB.
std::pair<long, long> Resident()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long rss = -1, hwm = -1;
    while (status >> key) {
        if (key == "VmRSS:") status >> rss;
        else if (key == "VmHWM:") status >> hwm;
    }
    return {rss, hwm};
}

struct Figures {
    uint64_t bytes = 0, added = 0, shown = 0, cleared = 0, dropped = 0, frame = 0;
    uint64_t samples = 0;
    long firstKiB = 0, lowestKiB = 0, highestKiB = 0, lastKiB = 0, peakKiB = 0;

    void Sample(long kib)
    {
        if (samples++ == 0) firstKiB = lowestKiB = highestKiB = kib;
        lowestKiB = std::min(lowestKiB, kib);
        highestKiB = std::max(highestKiB, kib);
        lastKiB = kib;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: soak_check EXPECTED_FILE KEYZONE_SIM_OPTIONS...\n");
        return 2;
    }
    std::ifstream expected(argv[1]);
    if (!expected) {
        std::fprintf(stderr, "soak_check: cannot read %s\n", argv[1]);
        return 2;
    }
    uint64_t expectedCount = 0;
    Figures figures;
    std::vector<char*> simArgs{argv[0]};
    for (int i = 2; i < argc; ++i) simArgs.push_back(argv[i]);

    TestMachine* built = nullptr;
    const MachineMaker make = [&](const MachineProfile& profile, Host& host) {
        auto machine = std::make_unique<TestMachine>(profile, host);
        built = machine.get();
        return std::unique_ptr<Machine>(std::move(machine));
    };
    const auto body = [&] {
        TestMachine& machine = *built;
        DriverWatch watch(machine);
        watch.onShown = [&](uint8_t c) {
            int want = -1;
            if (!(expected >> want)) FUZZ_FAIL("character %d shown after all %llu typed ones", c, (unsigned long long)expectedCount);
            ++expectedCount;
            if (want != c)
                FUZZ_FAIL("character %llu shown is %d, typed was %d", (unsigned long long)expectedCount, c, want);
        };
        watch.onByte = [&] {
            if (watch.BytesTaken() % BytesPerSample == 1) figures.Sample(Resident().first);
        };
        // The checks that need the run's end run on the way out, however it ends.
        struct AtEnd {
            DriverWatch& watch;
            TestMachine& machine;
            Figures& figures;
            ~AtEnd()
            {
                watch.Finish();
                figures.bytes = watch.BytesTaken();
                figures.added = watch.CharactersAdded();
                figures.shown = watch.CharactersShown();
                figures.cleared = watch.CharactersCleared();
                figures.dropped = watch.CharactersDropped();
                figures.frame = machine.Frame();
            }
        } atEnd{watch, machine, figures};
        KeyzoneMain();
    };
    const int status = SimMain(int(simArgs.size()), simArgs.data(), Program{ClearKeyzoneState, body}, make);

    int more = 0;
    while (expected >> more) FUZZ_FAIL("typed character %llu (%d) was never shown", (unsigned long long)expectedCount + 1, more);
    figures.peakKiB = Resident().second;
    std::printf("soak: %llu frames, %llu key bytes, %llu characters added, %llu shown, %llu cleared, %llu dropped; "
                "resident KiB over %llu samples: first %ld lowest %ld highest %ld last %ld; peak %ld\n",
                (unsigned long long)figures.frame, (unsigned long long)figures.bytes, (unsigned long long)figures.added,
                (unsigned long long)figures.shown, (unsigned long long)figures.cleared, (unsigned long long)figures.dropped,
                (unsigned long long)figures.samples, figures.firstKiB, figures.lowestKiB, figures.highestKiB,
                figures.lastKiB, figures.peakKiB);
    if (figures.cleared != 0 || figures.dropped != 0 || figures.added != figures.shown) {
        std::fprintf(stderr, "soak_check: characters were lost\n");
        return 1;
    }
    // A soak presses no Escape, so it must end by --frames.
    return status == StoppedStatus ? 0 : (status == 0 ? 1 : status);
}

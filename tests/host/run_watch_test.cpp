// What a frontend on real time notes while the program runs: each machine event and key event
// handed to the outputs that want it (the recording, the snapshots, the tester's report), none
// of them needed; and "TAMPON PLEIN" counted once each time it appears on the screen as the
// program draws it, however many frames it stays.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "app/viewer_colours.h"
#include "app/viewer_lines.h"
#include "gfx13/bitmap_text.h"
#include "gfx13/font.h"
#include "gfx13/screen13.h"
#include "host/common/key_positions.h"
#include "host/common/recorder.h"
#include "host/common/run_watch.h"
#include "host/common/snapshot_png.h"
#include "host/common/snapshots.h"
#include "host/common/tester_report.h"
#include "pc/test_machine.h"
#include "tests/common/host_dir.h"
#include "text/cp850.h"

namespace {

using nlohmann::json;
constexpr uint64_t Ms = 1'000'000;
const uint8_t OneByte[] = {0x10};  // what a key event sent; the watch only hands it on
const ReportedEnd Escaped{"exit", "the program exited with code 0", 0};
constexpr uint32_t TextScreen = 0xB8000;

std::string Text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const json& KeyNamed(const json& report, const std::string& name)
{
    for (const json& key : report["keys"])
        if (key["name"] == name) return key;
    throw std::runtime_error("no key " + name);
}

TEST(RunWatch, HandsEachEventToTheOutputsThatWantIt)
{
    HostDir dir;
    const std::string recording = dir.Root() + "/run.keys", snapshot = dir.Root() + "/2.png",
                      expected = dir.Root() + "/expected.png";
    Recorder recorder;
    ASSERT_TRUE(recorder.Open(recording));
    const std::vector<SnapshotRequest> requests = {{2, snapshot}};
    SnapshotKeeper snapshots(requests);
    TesterReport report;
    RunWatch watch(&recorder, &snapshots, &report);
    const KeyPosition& a = *KeyPositionOfCode("KeyQ");
    TestMachine machine;

    watch.FrameStarted(0, machine);
    watch.KeyEvent(10 * Ms, &a, "KeyQ", KeyAction::Press, OneByte);
    watch.KeyByteTaken(0x10);
    watch.WaitStarted(0, 1, true);
    watch.KeyByteTaken(0xFF);  // the keyboard's overrun
    watch.FrameStarted(1, machine);
    watch.BusyAcrossFrameStart(2);
    machine.Poke(TextScreen, 'A');
    watch.FrameStarted(2, machine);
    const ScreenState atFrame2 = CaptureScreen(machine);
    machine.Poke(TextScreen, 'B');  // after the snapshot's frame: not in it
    watch.KeyEvent(50 * Ms, &a, "KeyQ", KeyAction::Release, OneByte);
    watch.KeyByteTaken(0x90);

    ASSERT_TRUE(recorder.Close());
    EXPECT_EQ(Text(recording), "0 10\n0 @1 FF  # in the retrace\n# keyzone-busy 2\n2 90\n# keyzone-end 2\n");

    const std::vector<Status> written = snapshots.Write(requests, CaptureScreen(machine));
    ASSERT_EQ(written.size(), 1u);
    ASSERT_TRUE(written[0]) << written[0].error();
    ASSERT_TRUE(WriteSnapshotPng(expected, atFrame2));
    EXPECT_EQ(Text(snapshot), Text(expected)) << "the snapshot is not the screen of frame 2";

    const json facts = json::parse(report.Json(100 * Ms, Escaped));
    EXPECT_EQ(KeyNamed(facts, "A")["presses"], 1);
    EXPECT_EQ(KeyNamed(facts, "A")["longest_hold_ms"], 40.0);
    EXPECT_EQ(facts["run"]["bytes_sent"], 2);
    EXPECT_EQ(facts["run"]["overrun_bytes"], 1);

    // Without any output every event is simply dropped.
    RunWatch nothing(nullptr, nullptr, nullptr);
    nothing.FrameStarted(3, machine);
    nothing.WaitStarted(3, 1, false);
    nothing.BusyAcrossFrameStart(4);
    nothing.KeyByteTaken(0xFF);
    nothing.KeyEvent(60 * Ms, &a, "KeyQ", KeyAction::Press, OneByte);
}

TEST(RunWatch, CountsTamponPleinEachTimeItAppearsNotEachFrameItStays)
{
    TestMachine machine;
    machine.StartProgram(ClearGfx13State);
    InitFont8x8();
    InitScreen13();
    SetGraphicsMode();
    TesterReport report;
    RunWatch watch(nullptr, nullptr, &report);
    uint64_t frame = 0;
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) watch.FrameStarted(frame++, machine);
    };
    // As the viewer shows the overrun and takes it away again.
    const auto show = [] { DrawTextOpaque(OverrunX, OverrunY, "TAMPON PLEIN"_cp, LabelInk, OverrunPaper); };
    const auto hide = [] { DrawTextOpaque(OverrunX, OverrunY, "            "_cp, LabelInk, ValuePaper); };
    frames(3);
    show();
    frames(5);
    hide();
    frames(2);
    show();
    frames(1);
    hide();
    frames(1);
    const json facts = json::parse(report.Json(100 * Ms, Escaped));
    EXPECT_EQ(facts["run"]["tampon_plein_shown"], 2);
}

}  // namespace

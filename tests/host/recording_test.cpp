// A recording as keyzone writes it and keyzone-sim reads it back: the lines of each wait,
// bursts split across lines of the same wait, the busy frames and the end, the header's
// machine and picture, the warnings before a replay and where a replay stops; and a
// window's run that a stall ends with a burst, recorded and replayed.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "host/common/key_script.h"
#include "host/common/options.h"
#include "host/common/recorder.h"
#include "host/common/recording.h"
#include "host/common/run_watch.h"
#include "host/common/wait_step.h"
#include "host/sim/sim_host.h"
#include "host/sim/sim_options.h"
#include "pc/machine.h"
#include "platform/interrupts.h"
#include "platform/ports.h"
#include "tests/common/host_dir.h"

namespace {

// Gives the whole file, or an empty string if it cannot be opened, so a missing recording shows up
// as a failed comparison.
std::string Text(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Recorder, WritesEachWaitsBytesAsAKeyScriptLine)
{
    HostDir dir;
    const std::string path = dir.Root() + "/rec.txt";
    Recorder recorder;
    ASSERT_TRUE(recorder.Open(path));
    recorder.Header({"# keyzone-version 9.9.9"});
    recorder.FrameStarted(0);
    recorder.Taken(0x1E);            // wait 0: no @ field
    // Nothing is taken in wait 1, so it leaves no line; the next line written is for wait 2.
    recorder.WaitStarted(0, 1, false);
    // The third argument only adds the remark "in the retrace", which the reader drops as a
    // comment.
    recorder.WaitStarted(0, 2, true);
    // Bytes of one wait gather on one line, in the order taken: "0 @2 FF 9E".
    recorder.Taken(0xFF);
    recorder.Taken(0x9E);
    recorder.FrameStarted(1);
    recorder.BusyAcrossFrameStart(3);
    recorder.FrameStarted(3);
    recorder.WaitStarted(3, 4, false);
    recorder.Taken(0x01);
    // FrameStarted(4) is never called, yet the end is written as 4: a busy frame start also moves
    // the last frame forward.
    recorder.BusyAcrossFrameStart(4);  // the program ran on into frame 4 and ended there
    ASSERT_TRUE(recorder.Close());
    EXPECT_EQ(Text(path), "# keyzone-version 9.9.9\n0 1E\n0 @2 FF 9E  # in the retrace\n# keyzone-busy 3\n3 @4 01\n"
                          "# keyzone-busy 4\n# keyzone-end 4\n");

    const Result<KeyScript> read = ReadKeyScript(path);
    ASSERT_TRUE(read) << read.error();
    const std::vector<KeyScriptLine> expected = {{0, 0, {0x1E}}, {0, 2, {0xFF, 0x9E}}, {3, 4, {0x01}}};
    // Reading the file back must give the same frames, waits and bytes, so the writer and the
    // reader are held to one format.
    EXPECT_EQ(read->lines, expected);
    EXPECT_EQ(read->recording.version, "9.9.9");
    EXPECT_EQ(read->recording.busyFrames, (std::vector<uint64_t>{3, 4}));
    EXPECT_EQ(read->recording.endFrame, 4u);
}

TEST(Recorder, SplitsABurstLongerThanALineIntoLinesOfTheSameWait)
{
    HostDir dir;
    const std::string path = dir.Root() + "/rec.txt";
    Recorder recorder;
    ASSERT_TRUE(recorder.Open(path));
    recorder.FrameStarted(7);
    recorder.WaitStarted(7, 3, false);
    std::vector<uint8_t> burst;
    // At three characters a byte, 50,000 bytes need about 150,000 characters, while the reader
    // refuses a line over 65,536. The values count up and wrap at 256, so pieces lost or out of
    // order show.
    for (int i = 0; i < 50'000; ++i) burst.push_back(uint8_t(i));
    for (uint8_t b : burst) recorder.Taken(b);
    ASSERT_TRUE(recorder.Close());

    const Result<KeyScript> read = ReadKeyScript(path);
    ASSERT_TRUE(read) << read.error();
    ASSERT_GT(read->lines.size(), 1u);
    std::vector<uint8_t> joined;
    for (const KeyScriptLine& line : read->lines) {
        // Each piece has to repeat the frame and the wait, or part of the burst would be replayed
        // at another moment.
        EXPECT_EQ(line.frame, 7u);
        EXPECT_EQ(line.wait, 3u);
        joined.insert(joined.end(), line.bytes.begin(), line.bytes.end());
    }
    EXPECT_EQ(joined, burst);
}

// A run without a recording can make the same calls: with no file open they do nothing, and Close
// still succeeds.
TEST(Recorder, NeverOpenedClosesQuietly)
{
    Recorder recorder;
    recorder.FrameStarted(0);
    recorder.Taken(0x1E);
    EXPECT_TRUE(recorder.Close());
}

TEST(Recorder, AFileThatCannotBeWrittenIsSaidAtOnce)
{
    Recorder recorder;
    const Status opened = recorder.Open("/nonexistent-folder/rec.txt");
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.error().find("/nonexistent-folder/rec.txt"), std::string::npos) << opened.error();
}

TEST(RecordingHeader, CarriesTheMachineAndThePictureItWasMadeWith)
{
    HostDir dir;
    dir.File("KEYZONE.PCX", {1, 2, 3});
    MachineProfile profile;
    ASSERT_TRUE(ApplyProfileText(profile, "vbe=1.2,bios-flags=70"));
    std::string text;
    // The header lines come without line ends, so these are added before the reader sees them.
    for (const std::string& line : RecordingHeaderLines(profile, dir.Root())) text += line + "\n";
    KeyScriptReader reader;
    ASSERT_TRUE(reader.Feed(text));
    ASSERT_TRUE(reader.Finish());
    const RecordingHeader& header = reader.Recording();
    EXPECT_EQ(header.version, std::string(KeyzoneVersion()));
    EXPECT_EQ(header.picture, "crc32:55BC801D");  // of 01 02 03, found in any case as DOS finds it
    ASSERT_TRUE(header.machine);
    // Starts from a default profile, so the settings made above can only come from the header's
    // text. The two are compared as profile text.
    MachineProfile replayed;
    ASSERT_TRUE(ApplyProfileText(replayed, *header.machine));
    EXPECT_EQ(ProfileText(replayed), ProfileText(profile));
    EXPECT_TRUE(ReplayWarnings(header, dir.Root()).empty());
}

TEST(RecordingHeader, NoPictureIsSaidSo)
{
    HostDir dir;
    EXPECT_EQ(PictureChecksum(dir.Root()), "none");
}

// A stop that comes while the picture is read for its checksum is not kept waiting.
TEST(RecordingHeader, APictureNotReadWholeIsUnknown)
{
    HostDir dir;
    dir.File("Keyzone.pcx", std::vector<uint8_t>(300'000, 7));
    int pieces = 0;
    EXPECT_EQ(PictureChecksum(dir.Root(), [&] { return ++pieces > 2; }), "unknown");
    EXPECT_EQ(pieces, 3);
    EXPECT_EQ(PictureChecksum(dir.Root(), [] { return false; }), PictureChecksum(dir.Root()));
}

// A replay that names no drive takes the installed picture only for a recording made with
// it, and only when the current folder has none.
TEST(ReplayDriveFor, TakesTheInstalledPictureOnlyWhenItIsTheRecordings)
{
    HostDir here, installed, other;
    installed.File("Keyzone.pcx", {1, 2, 3});  // crc32:55BC801D
    const std::string theirs = "crc32:55BC801D";
    RecordingHeader made;
    made.version = "1.0.0";
    made.picture = theirs;
    const ReplayDrive taken = ReplayDriveFor(made, here.Root(), installed.Root());
    EXPECT_EQ(taken.drive, installed.Root());
    EXPECT_NE(taken.warning.find(installed.Root() + "/Keyzone.pcx, the installed picture"), std::string::npos) << taken.warning;
    EXPECT_TRUE(ReplayWarnings(made, taken.drive).empty());

    RecordingHeader otherPicture = made;
    otherPicture.picture = "crc32:00000000";
    RecordingHeader unknown = made;
    unknown.picture = "unknown";
    for (const RecordingHeader& header : {otherPicture, unknown}) {
        const ReplayDrive kept = ReplayDriveFor(header, here.Root(), installed.Root());
        EXPECT_EQ(kept.drive, here.Root()) << *header.picture;
        EXPECT_TRUE(kept.warning.empty());
    }
    EXPECT_EQ(ReplayDriveFor(made, here.Root(), "").drive, here.Root());
    other.File("keyzone.PCX", {9});
    EXPECT_EQ(ReplayDriveFor(made, other.Root(), installed.Root()).drive, other.Root()) << "a picture here is taken";
}

struct WarningCase {
    const char* name;
    RecordingHeader header;
    const char* warning;  // part of the one warning, or nullptr for none
};
RecordingHeader With(std::optional<std::string> version, std::optional<std::string> picture, std::vector<uint64_t> busy,
                     std::size_t lineAfterEnd = 0)
{
    RecordingHeader h;
    h.version = std::move(version);
    h.picture = std::move(picture);
    h.busyFrames = std::move(busy);
    if (lineAfterEnd) {
        h.endFrame = 72;
        h.endLine = 8;
        h.lineAfterEnd = lineAfterEnd;
    }
    return h;
}
const WarningCase WarningCases[] = {
    {"HandWrittenScript", {}, nullptr},
    {"SameVersionAndPicture", With(std::string(KeyzoneVersion()), "none", {}), nullptr},
    {"OtherVersion", With("0.1.0", "none", {}), "made by keyzone '0.1.0', this is"},
    {"VersionQuotedAsInput", With("1\x1b]0;x\x07\u202E", "none", {}), "keyzone '1\\x1b]0;x\\x07\\u{202e}'"},
    {"OtherPicture", With(std::string(KeyzoneVersion()), "crc32:00000000", {}),
     "another picture ('crc32:00000000') than this Keyzone.pcx ('none')"},
    {"PictureNeverRead", With(std::string(KeyzoneVersion()), "unknown", {}), nullptr},
    {"BusyFrames", With(std::string(KeyzoneVersion()), "none", {12, 40}), "busy across the start of frame 12"},
    {"LinesAfterTheEnd", With(std::string(KeyzoneVersion()), "none", {}, 9),
     "line 9 comes after the recording's end (line 8, frame 72): nothing after frame 72 is played"},
};
class ReplayWarningTest : public testing::TestWithParam<WarningCase> {};

TEST_P(ReplayWarningTest, SaysWhatMayMakeTheReplayDiffer)
{
    HostDir dir;  // holds no picture
    const WarningCase& c = GetParam();
    const std::vector<std::string> warnings = ReplayWarnings(c.header, dir.Root());
    if (!c.warning) {
        // The message is only built when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(warnings.empty()) << warnings.front();
        return;
    }
    // Asserted rather than expected, because the next line reads the first element.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
}

INSTANTIATE_TEST_SUITE_P(Headers, ReplayWarningTest, testing::ValuesIn(WarningCases),
                         [](const testing::TestParamInfo<WarningCase>& info) { return info.param.name; });

TEST(StopFor, ARecordingRunsToItsEndAndAHandScriptToFrame3000)
{
    const auto stop = [](const KeyScript& script) { return std::pair(StopFor(script).frame, StopFor(script).atFrameEnd); };
    KeyScript script;
    script.lines = {{10, 0, {0x1E}}, {9000, 0, {0x9E}}};
    EXPECT_EQ(stop(script), std::pair(uint64_t(3000), false));  // by hand: its lines do not say where to stop
    script.recording.version = "1.0.0";
    EXPECT_EQ(stop(script), std::pair(uint64_t(9070), false));  // cut off: a second past its last line
    script.lines = {{10, 0, {0x1E}}};
    EXPECT_EQ(stop(script), std::pair(uint64_t(3000), false));
    script.recording.endFrame = 12;
    EXPECT_EQ(stop(script), std::pair(uint64_t(12), true));     // within the frame the run ended in
}

// A program that takes each byte in its own keyboard routine and, once a frame, notes how
// many it has taken whenever that changed: what its main flow saw of a burst.
constexpr std::size_t KeyboardBufferBytes = 16;
std::vector<uint8_t> Taken;
std::vector<std::size_t> SeenCounts;

void ClearBurstProgram()
{
    Taken.clear();
    SeenCounts.clear();
}

void TakeAndAcknowledge()
{
    Taken.push_back(inb(0x60));
    outb(0x20, 0x20);
}

void OncePerFrame()
{
    constexpr uint16_t InputStatus = 0x3DA;
    constexpr uint8_t Retrace = 0x08;
    Regs r;
    r.AX = 0x2509;
    const FarPtr routine = RoutineAddress(TakeAndAcknowledge);
    r.DS = routine.seg;
    r.DX = routine.off;
    Intr(0x21, r);
    for (;;) {
        while ((inb(InputStatus) & Retrace) == 0) {
        }
        while ((inb(InputStatus) & Retrace) != 0) {
        }
        if (SeenCounts.empty() ? !Taken.empty() : SeenCounts.back() != Taken.size()) SeenCounts.push_back(Taken.size());
    }
}

// The window as its clock meets a stall, on a real time of the test's own and the window's
// WakeClock: the wait that the stall falls in ends with every key event that queued up
// meanwhile handed to the keyboard at once, a frame behind; the present of the newest frame
// start then takes presentNs of real time, which the window's clock leaves out (or not, as
// a host whose own work the machine sees). What the machine says goes to a recorder through
// the window's RunWatch.
class StalledWindowHost : public Host {
public:
    StalledWindowHost(RunWatch& watch, uint64_t stallEndNs, uint64_t presentNs, bool presentTakesNoTime)
        : watch_(watch), stallEndNs_(stallEndNs), presentNs_(presentNs), presentTakesNoTime_(presentTakesNoTime)
    {
    }
    uint64_t NowNs() override { return clock_.Now(realNs_); }
    void WaitUntil(uint64_t deadlineNs, Machine& machine) override
    {
        if (!stalled_ && NowNs() >= StallStartNs) {
            stalled_ = true;
            realNs_ = stallEndNs_ + WakeClock::MaxLagNs;
            clock_.Woke(deadlineNs, realNs_);
            for (int i = 0; i < 10; ++i) {
                machine.SendKeyByte(uint8_t(0x10 + i));  // more than the keyboard's 16 bytes
                machine.SendKeyByte(uint8_t(0x90 + i));
            }
            return;
        }
        realNs_ += clock_.LeftToSleep(deadlineNs, realNs_, false);
    }
    void FrameStarted(uint64_t frame, Machine& machine) override
    {
        watch_.FrameStarted(frame, machine);
        if (frame >= StopFrame) machine.RequestStop();
        if (FrameStartNs(frame + 1) <= NowNs()) return;
        realNs_ += presentNs_;
        if (presentTakesNoTime_) clock_.HostWork(presentNs_);
    }
    void WaitStarted(uint64_t frame, uint32_t wait, bool inRetrace, Machine&) override { watch_.WaitStarted(frame, wait, inRetrace); }
    void BusyAcrossFrameStart(uint64_t frame, Machine&) override { watch_.BusyAcrossFrameStart(frame); }
    void KeyByteTaken(uint8_t b, Machine&) override { watch_.KeyByteTaken(b); }

private:
    static constexpr uint64_t StallStartNs = FrameStartNs(10), StopFrame = 60;
    RunWatch& watch_;
    WakeClock clock_;
    uint64_t realNs_ = 0;
    bool stalled_ = false;
    uint64_t stallEndNs_, presentNs_;
    bool presentTakesNoTime_;
};

struct StallCase {
    const char* name;
    uint64_t stallEndNs;  // on the machine's clock, a frame behind real time
    bool presentTakesNoTime;
    std::vector<uint64_t> busy;  // what the recording must say
};
constexpr uint64_t PresentNs = 2'000'000;
// Where a present of PresentNs runs past frame 40's start, outside frame 39's retrace.
constexpr uint64_t LateInFrame39 = FrameStartNs(40) - RetraceNs - PresentNs / 4;
const StallCase StallCases[] = {
    {"PresentEndsInsideTheFrame", FrameStartNs(39) + 5'000'000, false, {}},
    // The burst is still taken whole before frame 40 begins, as a replay takes it; the
    // frame began while the program was not waiting, and the recording says so.
    {"PresentSeenByTheMachineOutlastsTheFrame", LateInFrame39, false, {40}},
    // The window's own present takes the machine no time: nothing to warn of.
    {"WindowsPresentOutlastsTheFrame", LateInFrame39, true, {}},
};
class StallReplayTest : public testing::TestWithParam<StallCase> {};

TEST_P(StallReplayTest, ReplayTakesTheBurstAsTheWindowDid)
{
    const StallCase& c = GetParam();
    const Program program{ClearBurstProgram, OncePerFrame};
    HostDir dir;
    const std::string path = dir.Root() + "/rec.txt";
    Recorder recorder;
    ASSERT_TRUE(recorder.Open(path));
    RunWatch watch(&recorder, nullptr, nullptr);
    StalledWindowHost window(watch, c.stallEndNs, PresentNs, c.presentTakesNoTime);
    Machine windowMachine(MachineProfile{}, window);
    EXPECT_EQ(windowMachine.Run(program).kind, EndKind::Stopped);
    ASSERT_TRUE(recorder.Close());
    const std::vector<uint8_t> windowTaken = Taken;
    const std::vector<std::size_t> windowSeen = SeenCounts;
    ASSERT_EQ(windowTaken.size(), KeyboardBufferBytes);
    EXPECT_EQ(windowTaken.back(), 0xFF);

    const Result<KeyScript> script = ReadKeyScript(path);
    ASSERT_TRUE(script) << script.error();
    EXPECT_EQ(script->recording.busyFrames, c.busy) << Text(path);
    SnapshotKeeper noSnapshots({});
    SimHost replay(script->lines, StopFor(*script), noSnapshots);
    Machine replayMachine(MachineProfile{}, replay);
    EXPECT_EQ(replayMachine.Run(program).kind, EndKind::Stopped);
    EXPECT_EQ(Taken, windowTaken);
    // The main flow of the window never ran inside the burst; the replay's must not either.
    EXPECT_EQ(windowSeen, std::vector<std::size_t>{KeyboardBufferBytes});
    EXPECT_EQ(SeenCounts, windowSeen) << Text(path);
}

INSTANTIATE_TEST_SUITE_P(Stall, StallReplayTest, testing::ValuesIn(StallCases),
                         [](const testing::TestParamInfo<StallCase>& info) { return info.param.name; });

}  // namespace

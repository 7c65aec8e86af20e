// The window frontend's pieces that need no display: its options and help, when --hold
// keeps the last screen, the key log's lines and where the 4:3 picture goes in a window of
// any shape.
#include <gtest/gtest.h>

#include "host/window/hold.h"
#include "host/window/key_log.h"
#include "host/window/presenter.h"
#include "host/window/window_options.h"

namespace {

TEST(WindowOptions, TakesKeyLogAndMachineAndRefusesTheRest)
{
    // One option is joined to its value by an equals sign and the other takes it from the next
    // argument. The value's own equals sign in vbe=none must survive, so the profile arrives whole
    // as one list entry.
    const Result<WindowOptions> o = ParseWindowOptions({"--key-log=keys.log", "--machine", "vbe=none"});
    ASSERT_TRUE(o) << o.error();
    EXPECT_EQ(o->keyLogFile, "keys.log");
    EXPECT_EQ(o->machineProfiles, std::vector<std::string>{"vbe=none"});
    // Three ways to be refused: an option this parser does not know, one whose value is absent,
    // and one with an equals sign but an empty value.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{{"--frames", "3"}, {"--key-log"}, {"--machine="}}) {
        const Result<WindowOptions> refused = ParseWindowOptions(bad);
        ASSERT_FALSE(refused) << bad[0];
        // The error must name the option without its value part: "--machine=" is cut to
        // "--machine", while "--key-log" has no equals sign, so find gives npos and substr keeps
        // it whole.
        EXPECT_NE(refused.error().find(bad[0].substr(0, bad[0].find('='))), std::string::npos) << refused.error();
    }
}

TEST(WindowOptions, TakesTheDesktopOptions)
{
    const Result<WindowOptions> none = ParseWindowOptions({});
    ASSERT_TRUE(none) << none.error();
    EXPECT_FALSE(none->drive || none->hold || none->grab || none->help || none->version);
    // The drive's folder is checked during parsing, so this needs one that exists; the root always
    // does.
    const Result<WindowOptions> o = ParseWindowOptions({"--drive=/", "--hold", "--grab", "-h", "--version"});
    ASSERT_TRUE(o) << o.error();
    EXPECT_EQ(o->drive, "/");
    EXPECT_TRUE(o->hold && o->grab && o->help && o->version);
    const Result<WindowOptions> missing = ParseWindowOptions({"--drive", "/nonexistent/keyzone"});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "--drive '/nonexistent/keyzone': no such folder");
}

TEST(WindowHelp, HasALineForEveryOptionTheDriveAndTheStatuses)
{
    const std::string help = WindowHelp();
    // The leading newline makes each head start a line of its own, and the trailing space stops a
    // longer option name from matching.
    for (const char* head : {"  --drive DIR ", "  --hold ", "  --grab ", "  --key-log FILE ", "  --trace FILE ",
                             "  --machine KEY=VALUE,... ", "  --log FILE ", "  --chatter-ms N ", "  --help, -h ", "  --version "})
        EXPECT_NE(help.find(std::string("\n") + head), std::string::npos) << head;
    for (const char* part : {"Keyzone.pcx", "../share/keyzone", "\n  0 ", "\n  125 ", "\n  126 ", "\n  127 ",
                             "\n  128+N ", "man keyzone"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
}

struct HoldCase {
    const char* name;
    EndKind kind;
    int code;
    uint8_t mode;
    bool holds;
};
// The kind decides before the code: a fault with code 0 is still held. An exit is held only with a
// nonzero code and on a text screen, and a stopped program never is.
const HoldCase HoldCases[] = {
    {"FatalReport", EndKind::Exit, 1, 3, true},
    {"PictureNotFound", EndKind::Exit, 2, 3, true},
    {"RunTimeErrorOnText", EndKind::RunTimeError, 100, 3, true},
    {"FaultOnText", EndKind::Fault, 0, 3, true},
    {"NormalEndAfterEscape", EndKind::Exit, 0, 3, false},
    {"RunTimeErrorOnThePicture", EndKind::RunTimeError, 161, 0x13, true},
    {"FaultOnThePicture", EndKind::Fault, 0, 0x13, true},
    {"ExitInGraphics", EndKind::Exit, 1, 0x13, false},
    {"WindowClosed", EndKind::Stopped, 0, 3, false},
};
class HoldTest : public testing::TestWithParam<HoldCase> {};

// A text screen is held as the program left it; in graphics mode, where the program printed
// nothing, the error's own line is held instead, on a text screen.
TEST_P(HoldTest, KeepsAReportOrAnErrorsLine)
{
    const HoldCase& c = GetParam();
    ScreenState screen;
    screen.mode = c.mode;
    // Every byte is 0x41, so cells left over from the picture would fail the checks for a blank
    // row 0 and attribute 0x07 below.
    screen.shown.assign(c.mode == 0x13 ? Mode13Bytes : TextCellBytes, 0x41);
    const std::string message = "Runtime error 100: read past the end of the file";
    const std::optional<ScreenState> held = HeldScreen(ProgramEnd{c.kind, c.code, message}, screen);
    ASSERT_EQ(held.has_value(), c.holds);
    if (!held) return;
    if (c.mode != 0x13) {
        EXPECT_EQ(*held, screen);
        return;
    }
    ASSERT_FALSE(held->Graphics());
    ASSERT_EQ(held->shown.size(), std::size_t(TextCellBytes));
    std::string row1;
    // A cell is two bytes, character then attribute, so row 1 starts at byte 80 * 2 = 160 and only
    // even offsets are read.
    for (int column = 0; column < TextColumns; ++column) row1 += char(held->shown[(TextColumns + column) * 2]);
    EXPECT_EQ(row1.substr(0, message.size()), message);
    EXPECT_EQ(held->shown[1], 0x07) << "light grey on black, as DOS prints";
    EXPECT_EQ(held->shown[0], 0) << "row 0 is blank";
}

// The case name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Hold, HoldTest, testing::ValuesIn(HoldCases),
    [](const auto& info) { return std::string(info.param.name); });

struct FitCase {
    const char* name;
    int width, height;
    SDL_Rect expected;
};
// Wide is limited by its height: 1080 * 4 / 3 = 1440, leaving 480, half on each side. Tall is
// limited by its width: 800 * 3 / 4 = 600. Fractions are dropped, so the odd pixel of 641 gives x
// 0 and a 1 by 1 window a height of 0.
const FitCase FitCases[] = {
    {"StartSize", 960, 720, {0, 0, 960, 720}},
    {"Wide", 1920, 1080, {240, 0, 1440, 1080}},
    {"Tall", 800, 1000, {0, 200, 800, 600}},
    {"OddWidth", 641, 480, {0, 0, 640, 480}},
    {"Tiny", 1, 1, {0, 0, 1, 0}},
};
class FitTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitTest, CentresTheLargestFourByThreeRectangle)
{
    const FitCase& c = GetParam();
    const SDL_Rect r = FourByThree(c.width, c.height);
    // SDL_Rect is a plain C struct without an equality operator, so its fields are compared one by
    // one.
    EXPECT_EQ(r.x, c.expected.x);
    EXPECT_EQ(r.y, c.expected.y);
    EXPECT_EQ(r.w, c.expected.w);
    EXPECT_EQ(r.h, c.expected.h);
}

INSTANTIATE_TEST_SUITE_P(Presenter, FitTest, testing::ValuesIn(FitCases),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

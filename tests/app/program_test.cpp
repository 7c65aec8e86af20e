// The whole program on the emulated PC: start-up order, the picture and the labels on
// it, the driver, Escape, and the way back to DOS.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/program.h"
#include "gfx13/font.h"
#include "pc/test_machine.h"
#include "tests/app/plain_picture.h"
#include "tests/app/viewer_fixture.h"
#include "tests/gfx13/text_oracle.h"
#include "text/cp850.h"

namespace {

using namespace text_oracle;

MachineProfile InsertAndNumLock(const std::string& folder)
{
    MachineProfile p;
    p.biosFlags = 0xA0;  // Insert and Num Lock on at power-on
    p.directory = folder;
    return p;
}

// NOTE: the picture is the first base so that its folder is made before the machine that
// takes it as DOS's directory, and removed only after that machine has gone.
class ProgramTest : private PlainPicture, public ScriptedMachineTest {
protected:
    ProgramTest() : PlainPicture(255), ScriptedMachineTest(InsertAndNumLock(Folder())) {}
};

TEST_F(ProgramTest, RunsTheViewerAndEndsWithCodeZeroAfterEscape)
{
    ScriptKeys({{8, 0x01}});
    std::vector<uint8_t> atFrame4;
    uint8_t modeAtFrame4 = 0;
    bool driverInAtFrame4 = false;
    host.onFrame = [&](uint64_t frame) {
        if (frame != 4) return;
        atFrame4 = Window(machine);
        modeAtFrame4 = machine.VideoMode();
        driverInAtFrame4 = !machine.VectorIsBios(9);
    };
    machine.EnableCallLog(true);
    const ProgramEnd end = machine.Run(KeyzoneProgram());

    EXPECT_EQ(end.kind, EndKind::Exit) << end.message;
    EXPECT_EQ(end.code, 0);
    EXPECT_EQ(machine.VideoMode(), 3);
    EXPECT_TRUE(machine.VectorIsBios(9));
    EXPECT_EQ(machine.Peek(0x417), 0x20);

    // While it ran: mode 13h, the labels on the picture and the lock lines showing the
    // BIOS states read at installation. The picture is all index 255 (found under its
    // name in another case); the undisplayed end of the window stays as the mode set left it.
    EXPECT_EQ(modeAtFrame4, 0x13);
    EXPECT_TRUE(driverInAtFrame4);
    std::vector<uint8_t> expected(WindowBytes, 0);
    std::fill(expected.begin(), expected.begin() + 320 * 200, 255);
    const auto paint = [&](int x, int y, const CountedString& s, uint8_t fg, int bg) {
        PaintText(expected, machine, Font8x8, x, y, s, fg, bg);
    };
    paint(0, 110, "Majuscule   : ON"_cp, 254, Transparent);
    paint(0, 118, "Verrouille  : ON"_cp, 254, Transparent);
    paint(0, 126, "Arrêt défil : ON"_cp, 254, Transparent);
    paint(0, 134, "Insertion   : ON"_cp, 254, Transparent);
    paint(0, 168, "Code ASCII = ??? - \"?\""_cp, 254, Transparent);
    paint(0, 184, "->"_cp, 254, Transparent);
    paint(24, 184, "Pressez une touche"_cp, 0, Transparent);
    paint(112, 110, "off"_cp, 254, 255);
    paint(112, 118, "ON "_cp, 253, 255);
    paint(112, 126, "off"_cp, 254, 255);
    paint(112, 134, "ON "_cp, 253, 255);
    EXPECT_TRUE(SameWindow(expected, atFrame4));

    // Font first, the VESA check before any mode change, mode 13h, the driver on vector 9;
    // at the end text mode, vector 9 back and exit 0.
    std::vector<uint16_t> calls;  // the AX of each INT 10h and 21h the program made
    for (const CallRecord& r : machine.CallLog())
        if (r.kind == CallKind::Int && (r.port == 0x10 || r.port == 0x21)) calls.push_back(r.value);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), 0x1130);
    const auto vbe = std::find(calls.begin(), calls.end(), 0x4F00);
    const auto mode13 = std::find(calls.begin(), calls.end(), 0x0013);
    EXPECT_LT(vbe, mode13);
    const std::vector<uint16_t> tail(mode13, calls.end());
    // The picture's open, header read, seek and close come between the mode set and the
    // driver's installation.
    std::vector<uint16_t> services;
    for (uint16_t ax : tail)
        if (Hi(ax) != 0x3F && Hi(ax) != 0x42) services.push_back(ax);  // reads and seeks vary
    EXPECT_EQ(services, (std::vector<uint16_t>{0x0013, 0x3D00, 0x3E00, 0x2509, 0x0003, 0x2509, 0x4C00}));
}

TEST(ProgramStartUp, NoVesaBiosEndsBeforeAnyModeChangeWithVector9Untouched)
{
    MachineProfile plainVga;
    plainVga.vbeVersion = 0;
    TestMachine machine(plainVga);
    machine.EnableCallLog(true);
    const ProgramEnd end = machine.Run(KeyzoneProgram());
    EXPECT_EQ(end.kind, EndKind::Exit) << end.message;
    EXPECT_EQ(end.code, 1);
    EXPECT_EQ(machine.VideoMode(), 3);
    EXPECT_TRUE(machine.VectorIsBios(9));
    for (const CallRecord& r : machine.CallLog())
        EXPECT_FALSE(r.kind == CallKind::Int && r.port == 0x10 && r.value == 0x0013) << "mode 13h was set";
}

}  // namespace

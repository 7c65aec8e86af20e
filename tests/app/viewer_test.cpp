// The viewer on the emulated PC: labels, one pass of the loop (key colours and the upload
// after the retrace, lock lines), the character line, the overrun freeze and one character
// per pass. Pixels are compared with cells built from the ROM font.
#include <algorithm>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "app/program.h"
#include "app/viewer.h"
#include "gfx13/font.h"
#include "gfx13/screen13.h"
#include "keyboard/kbd_driver.h"
#include "pc/test_machine.h"
#include "tests/app/viewer_fixture.h"
#include "tests/gfx13/text_oracle.h"
#include "text/cp850.h"

namespace {

using namespace text_oracle;

// Brings the program's state, font, screen and driver data up by hand instead of through the whole
// program, so that a test can set globals such as KeyDown and then call one viewer function
// directly. Vector 9 is left to the tests that need key bytes, which call InstallKeyboard
// themselves.
class ViewerTest : public ScriptedMachineTest {
protected:
    void SetUp() override
    {
        // Comes before the test body, so the clearing cannot wipe the key and lock states that a
        // test sets afterwards.
        machine.StartProgram(ClearKeyzoneState);
        InitFont8x8();
        InitScreen13();
        InitKeyboardDriver();
        SetGraphicsMode();
    }

    // Draws the expected text into w, the test's own copy of the window; the machine only lends
    // its font. A bg of Transparent keeps what w already holds between the glyph's strokes.
    void Paint(std::vector<uint8_t>& w, int x, int y, const CountedString& s, uint8_t fg, int bg)
    {
        PaintText(w, machine, Font8x8, x, y, s, fg, bg);
    }
};

TEST_F(ViewerTest, LabelsAreDrawnTransparentWithTheirTextsAndColours)
{
    // The pattern makes a filled cell background or a stray pixel show up as a difference, which a
    // plain background could hide.
    std::vector<uint8_t> expected = FillPattern(machine);
    Paint(expected, 0, 110, "Majuscule   : ON"_cp, 254, Transparent);
    Paint(expected, 0, 118, "Verrouille  : ON"_cp, 254, Transparent);
    Paint(expected, 0, 126, "Arrêt défil : ON"_cp, 254, Transparent);
    Paint(expected, 0, 134, "Insertion   : ON"_cp, 254, Transparent);
    Paint(expected, 0, 168, "Code ASCII = ??? - \"?\""_cp, 254, Transparent);
    Paint(expected, 0, 184, "->"_cp, 254, Transparent);
    Paint(expected, 24, 184, "Pressez une touche"_cp, 0, Transparent);
    DrawLabels();
    EXPECT_TRUE(SameWindow(expected, Window(machine)));
}

// ---- one pass: key colours and their upload ----------------------------------------------

struct ColourCase {
    const char* name;
    std::vector<uint8_t> held;  // KeyDown entries set besides Escape
    uint8_t pauseToggle;
};
// GoogleTest finds this overload by argument type and prints the case's name on failure instead of
// the struct's raw bytes.
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }
// 222 is the last index that takes a key's colour, so 223 and 250 are held to prove that their
// registers stay as they were. Index 100 is the exception: it is coloured by the toggle in
// KeyDown[225].
const ColourCase ColourCases[] = {
    {"OnlyEscapeHeld", {}, 0},
    {"HeldKeysGoGreenUpToIndex222", {16, 57, 130, 222, 223, 250}, 0},
    {"PauseToggleOnIsWhite", {}, 1},
    {"Index100FollowsTheToggleNotItsKey", {100}, 0},
};
class KeyColourTest : public ViewerTest, public testing::WithParamInterface<ColourCase> {};

TEST_P(KeyColourTest, PassUploadsTheColoursRightAfterTheRetrace)
{
    const ColourCase& c = GetParam();
    KeyDown[1] = 1;  // Escape: the loop returns after this one pass
    for (uint8_t k : c.held) KeyDown[k] = 1;
    KeyDown[225] = c.pauseToggle;
    // A copy, because the pass changes the DAC in place. Entry 0 and entries 223 to 255 are later
    // expected to match it unchanged.
    const std::vector<uint8_t> before(machine.VgaState().Dac(), machine.VgaState().Dac() + 768);
    machine.EnableCallLog(true);
    RunViewer();

    std::vector<uint8_t> want = before;
    // Three bytes per index: held key 16 gives bytes 48 to 50 the values 0, 63, 0, and Escape,
    // held in each case, turns index 1 green as well. KeyDown is read after RunViewer has
    // returned, so the expectation relies on the pass leaving the array alone.
    for (unsigned i = 1; i <= 222; ++i) {
        uint8_t r = 63, g = 0, b = 0;  // up: red
        // Tested before KeyDown so that holding key 100 changes nothing: red stays 63 and green
        // joins it, and blue is added while the toggle is on.
        if (i == 100) {
            g = 63;
            b = c.pauseToggle ? 63 : 0;  // yellow, white while paused
        } else if (KeyDown[i]) {
            r = 0;
            g = 63;
        }
        want[i * 3] = r;
        want[i * 3 + 1] = g;
        want[i * 3 + 2] = b;
    }
    const uint8_t* dac = machine.VgaState().Dac();
    for (unsigned i = 0; i < 768; ++i) ASSERT_EQ(dac[i], want[i]) << "register " << i / 3 << " byte " << i % 3;

    const std::vector<CallRecord>& log = machine.CallLog();
    const auto isMask = [](const CallRecord& r) { return r.kind == CallKind::Out && r.port == 0x3C6; };
    // An upload starts with one write to the pixel mask, so a single one in the log means the loop
    // made a single pass.
    ASSERT_EQ(std::count_if(log.begin(), log.end(), isMask), 1);
    const std::size_t at = std::size_t(std::find_if(log.begin(), log.end(), isMask) - log.begin());
    ASSERT_GE(at, 1u);
    // Mask, start index and 222 * 3 = 666 data bytes must fit in the log, or the indexing below
    // would run past its end.
    ASSERT_LE(at + 2 + 666, log.size());
    // The upload follows the read that saw the retrace begin, with nothing in between.
    EXPECT_EQ(log[at - 1].kind, CallKind::In);
    EXPECT_EQ(log[at - 1].port, 0x3DA);
    // Bit 3 of the VGA's input status register is set during the vertical retrace.
    EXPECT_NE(log[at - 1].value & 0x08, 0);
    EXPECT_EQ(log[at].value, 0xFF);
    EXPECT_EQ(log[at + 1].port, 0x3C8);
    // The upload starts at entry 1, and the DAC steps on by itself after three data bytes. Hence
    // want[3 + i] below: i = 0 is the red of entry 1, i = 665 the blue of entry 222 (byte 668).
    EXPECT_EQ(log[at + 1].value, 1);
    for (unsigned i = 0; i < 666; ++i) {
        const CallRecord& r = log[at + 2 + i];
        ASSERT_TRUE(r.kind == CallKind::Out && r.port == 0x3C9) << "data byte " << i;
        ASSERT_EQ(r.value, want[3 + i]) << "data byte " << i;
    }
    // Counted over the whole log, so a data byte written outside the block checked above would
    // also fail the test.
    const auto dataBytes = std::count_if(log.begin(), log.end(),
                                         [](const CallRecord& r) { return r.kind == CallKind::Out && r.port == 0x3C9; });
    EXPECT_EQ(dataBytes, 666);
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique
// within the suite; that holds for the case names of the other tables too.
INSTANTIATE_TEST_SUITE_P(Passes, KeyColourTest, testing::ValuesIn(ColourCases),
    [](const auto& info) { return std::string(info.param.name); });

// ---- one pass: the lock lines ------------------------------------------------------------

struct LockCase {
    const char* name;
    uint8_t upper, num, scroll, insert;
};
void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }
const LockCase LockCases[] = {
    {"AllOff", 0, 0, 0, 0},
    {"UpperCase", 1, 0, 0, 0},
    {"NumLock", 0, 1, 0, 0},
    {"ScrollLock", 0, 0, 1, 0},
    {"Insert", 0, 0, 0, 1},
    {"AllOn", 1, 1, 1, 1},
};
class LockLineTest : public ViewerTest, public testing::WithParamInterface<LockCase> {};

TEST_P(LockLineTest, ShowsOnIn253OrOffIn254Over255)
{
    const LockCase& c = GetParam();
    std::vector<uint8_t> expected = FillPattern(machine);
    UpperCase = c.upper;
    NumLockOn = c.num;
    ScrollLockOn = c.scroll;
    InsertOn = c.insert;
    // With Escape already down the loop ends after one pass, enough to draw the four states once.
    KeyDown[1] = 1;
    int y = 110;
    // The order of the flags is the order of the lines, 8 pixels apart from y = 110: NumLock alone
    // puts ON at y = 118 and off on the other three. x = 112 is cell 14, where the labels have
    // their own ON. The space in "ON " covers the last letter of an earlier "off".
    for (uint8_t flag : {c.upper, c.num, c.scroll, c.insert}) {
        Paint(expected, 112, y, flag ? "ON "_cp : "off"_cp, flag ? 253 : 254, 255);
        y += 8;
    }
    RunViewer();
    EXPECT_TRUE(SameWindow(expected, Window(machine)));
}

INSTANTIATE_TEST_SUITE_P(Locks, LockLineTest, testing::ValuesIn(LockCases),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the character line ------------------------------------------------------------------

struct CharCase {
    const char* name;
    uint8_t c;
    const char* code;
};
void PrintTo(const CharCase& c, std::ostream* os) { *os << c.name; }
// The code is right-aligned in three cells, so that a shorter number also wipes the digits of a
// longer one before it.
const CharCase CharCases[] = {
    {"TwoDigitsGetOneLeadingSpace", 97, " 97"},
    {"OneDigitGetsTwo", 7, "  7"},
    {"ThreeDigitsFill", 224, "224"},
    {"CarriageReturnIsAGlyph", 13, " 13"},
    {"HighestCode", 255, "255"},
};
class ShowLastCharTest : public ViewerTest, public testing::WithParamInterface<CharCase> {};

TEST_P(ShowLastCharTest, DrawsCodeAt104AndGlyphAt160AtTheRetrace)
{
    const CharCase& c = GetParam();
    std::vector<uint8_t> expected = FillPattern(machine);
    // Both places fall on the label's question marks: "Code ASCII = " is 13 cells, 13 * 8 = 104,
    // and the quoted one is cell 20, 20 * 8 = 160.
    Paint(expected, 104, 168, Ascii(c.code), 254, 255);
    Paint(expected, 160, 168, CharText(c.c), 254, 255);
    ShowLastChar(c.c);
    EXPECT_TRUE(SameWindow(expected, Window(machine)));
    // It waited for a retrace to begin before drawing.
    const uint64_t now = machine.NowNs();
    // The retrace fills the last RetraceNs of a frame, so its start is the next frame's start less
    // that time. Exact equality works because the clock is virtual.
    EXPECT_EQ(now, FrameStartNs(FrameAt(now) + 1) - RetraceNs);
}

INSTANTIATE_TEST_SUITE_P(Characters, ShowLastCharTest, testing::ValuesIn(CharCases),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the loop over several frames --------------------------------------------------------

// The 96 x 8 cells in the middle of the screen where the overrun message goes.
std::vector<uint8_t> MessageArea(const std::vector<uint8_t>& window)
{
    std::vector<uint8_t> area;
    for (int y = 96; y < 104; ++y)
        area.insert(area.end(), window.begin() + 320 * y + 112, window.begin() + 320 * y + 208);
    return area;
}

std::size_t CountData(const std::vector<CallRecord>& log)
{
    return std::size_t(std::count_if(log.begin(), log.end(),
                                     [](const CallRecord& r) { return r.kind == CallKind::Out && r.port == 0x3C9; }));
}

TEST_F(ViewerTest, OverrunFreezesTheLoopUntilTheNextKeyByte)
{
    // The scripted bytes reach the viewer through the installed driver. 10h and 1Eh are key
    // presses, 9Eh is the release of 1Eh (its code plus 80h), and 10h gets no release at all.
    InstallKeyboard();
    // Two keys go down, the keyboard overruns, one of them comes up, then Escape.
    ScriptKeys({{2, 0x10}, {2, 0x1E}, {4, 0xFF}, {10, 0x9E}, {14, 0x01}});
    std::vector<uint8_t> frozen;
    std::size_t dataAt6 = 0, callsAt6 = 0, callsAt9 = 0;
    CallKind lastAt6 = CallKind::In;
    uint8_t key16AtFrame6 = 0;
    machine.EnableCallLog(true);
    host.onFrame = [&](uint64_t frame) {
        const std::vector<CallRecord>& log = machine.CallLog();
        if (frame == 6) {
            frozen = MessageArea(Window(machine));
            dataAt6 = CountData(log);
            callsAt6 = log.size();
            lastAt6 = log.back().kind;
            key16AtFrame6 = machine.VgaState().Dac()[16 * 3 + 1];
        }
        // Frame 9 still lies before the release byte of frame 10, so an unchanged log size shows
        // that the loop made no logged call in between.
        if (frame == 9) callsAt9 = log.size();
    };
    RunViewer();

    std::vector<uint8_t> message(WindowBytes, 0);
    Paint(message, 112, 96, "TAMPON PLEIN"_cp, 254, 0);
    EXPECT_EQ(frozen, MessageArea(message));
    EXPECT_EQ(key16AtFrame6, 63) << "the key held before the overrun was shown green";
    // While frozen the loop sleeps in hlt and does nothing else: no retrace wait, no upload.
    EXPECT_GT(dataAt6, 0u);
    EXPECT_EQ(lastAt6, CallKind::Hlt);
    EXPECT_EQ(callsAt9, callsAt6);
    std::vector<uint8_t> blank(WindowBytes, 0);
    // Twelve spaces over 255 erase the message, so the area ends in index 255 and not in the 0 it
    // had before.
    Paint(blank, 112, 96, Ascii("            "), 254, 255);
    EXPECT_EQ(MessageArea(Window(machine)), MessageArea(blank));
    // The overrun forgot every held key: 10h is still down but shows up until it is sent again.
    EXPECT_EQ(machine.VgaState().Dac()[16 * 3], 63);
    EXPECT_EQ(machine.VgaState().Dac()[16 * 3 + 1], 0);
}

TEST_F(ViewerTest, TakesOneCharacterPerPassOldestFirst)
{
    InstallKeyboard();
    // The characters are queued before the loop starts, so a loop that emptied the queue in one
    // pass would be caught. Escape at frame 12 leaves time for the three passes.
    for (uint8_t c : {'A', 'B', 'C'}) AppendKeyChar(c);
    ScriptKeys({{12, 0x01}});
    std::vector<uint8_t> cells[3];
    for (int i = 0; i < 3; ++i) {
        std::vector<uint8_t> w(WindowBytes, 0);
        Paint(w, 160, 168, CharText(uint8_t('A' + i)), 254, 255);
        cells[i] = w;
    }
    const auto glyphCell = [](const std::vector<uint8_t>& w) {
        std::vector<uint8_t> cell;
        for (int y = 168; y < 176; ++y) cell.insert(cell.end(), w.begin() + 320 * y + 160, w.begin() + 320 * y + 168);
        return cell;
    };
    std::vector<int> shown;  // which of A, B, C the glyph cell showed, in turn
    std::vector<std::pair<int, std::size_t>> frames;  // KeyCount and uploads so far, per frame
    machine.EnableCallLog(true);
    host.onFrame = [&](uint64_t) {
        const std::vector<uint8_t> now = glyphCell(Window(machine));
        int which = -1;
        for (int i = 0; i < 3; ++i)
            if (now == glyphCell(cells[i])) which = i;
        // Recorded on a change only, so a glyph that stays for several frames counts once, and a
        // skipped or returning one would alter the list.
        if (which >= 0 && (shown.empty() || shown.back() != which)) shown.push_back(which);
        const auto uploads = std::size_t(std::count_if(machine.CallLog().begin(), machine.CallLog().end(),
            [](const CallRecord& r) { return r.kind == CallKind::Out && r.port == 0x3C6; }));
        frames.emplace_back(KeyCount, uploads);
    };
    RunViewer();
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2}));
    // Between two characters taken there is always a whole pass with its upload.
    for (std::size_t i = 1; i < frames.size(); ++i) {
        // Frames in which KeyCount stood still say nothing. When it drops, say from 3 to 2, the
        // drop must be exactly one and the upload count must have grown since the frame before.
        if (frames[i].first == frames[i - 1].first) continue;
        EXPECT_EQ(frames[i - 1].first - frames[i].first, 1) << "frame " << i;
        EXPECT_GT(frames[i].second, frames[i - 1].second) << "two characters in one pass by frame " << i;
    }
}

TEST_F(ViewerTest, ShutDownGivesTheKeyboardAndTextModeBack)
{
    InstallKeyboard();
    // Without this check the test of vector 9 after ShutDown would also pass if the driver had
    // never been installed.
    ASSERT_FALSE(machine.VectorIsBios(9));
    ShutDown();
    EXPECT_EQ(machine.VideoMode(), 3);
    EXPECT_TRUE(machine.VectorIsBios(9));
    // The BIOS keyboard flags at 0040:0017: 20h is Num Lock on, with the Insert bit (80h) and the
    // shift bits clear.
    EXPECT_EQ(machine.Peek(0x417), 0x20);
}

}  // namespace

// tests/errors/console_test.cpp: the text console: where a text lands at the end of the
// screen (the write and the line end compare differently), the scroll, the line ends and
// the two cursor setters with their CRT controller writes.
#include <algorithm>

#include "errors/console.h"
#include "tests/errors/errors_fixture.h"

namespace {

enum class Op { Write, WriteLn, NewLine };

struct Step {
    Op op;
    CountedString text;
};

struct EndOfScreenCase {
    const char* name;
    uint8_t column, row;         // BIOS cursor before the first step
    std::vector<Step> steps;
    int scrolled;                // rows the labelled screen has moved up
    std::vector<Cells> text;     // where the texts stand afterwards, in attribute 12
    uint8_t endColumn, endRow;
};
void PrintTo(const EndOfScreenCase& c, std::ostream* os) { *os << c.name; }

const CountedString Eighty = Letters(80);
const CountedString TwentyFive = Letters(25);
const CountedString Ninety = Letters(90);

const EndOfScreenCase EndOfScreenCases[] = {
    {"EightyFillRow24WithoutScroll", 0, 24, {{Op::Write, Eighty}}, 0,
     {{24, 0, Eighty, 12}}, 0, 25},
    {"OneMoreAfterAFullScreenScrollsFirst", 0, 24, {{Op::Write, Eighty}, {Op::Write, "Z"_cp}}, 1,
     {{23, 0, Eighty, 12}, {24, 0, "Z"_cp, 12}}, 1, 24},
    {"TwentyFiveFromColumn70WrapOnce", 70, 24, {{Op::Write, TwentyFive}}, 1,
     {{23, 70, Part(TwentyFive, 0, 10), 12}, {24, 0, Part(TwentyFive, 10, 15), 12}}, 15, 24},
    {"NinetyFromColumn70ScrollTwice", 70, 24, {{Op::Write, Ninety}}, 2,
     {{22, 70, Part(Ninety, 0, 10), 12}, {23, 0, Part(Ninety, 10, 80), 12}}, 0, 24},
    {"WriteLnIntoTheLastTwoCellsAddsNoLine", 78, 24, {{Op::WriteLn, "xy"_cp}}, 0,
     {{24, 78, "xy"_cp, 12}}, 0, 25},
    {"WriteLnOfEightyAddsNoEmptyRow", 0, 3, {{Op::WriteLn, Eighty}}, 0,
     {{3, 0, Eighty, 12}}, 0, 4},
    {"WriteLnOnRow24ScrollsOnce", 0, 24, {{Op::WriteLn, Letters(10)}}, 1,
     {{23, 0, Letters(10), 12}}, 0, 24},
    {"WriteOfNothingStaysPut", 5, 10, {{Op::Write, {}}}, 0, {}, 5, 10},
    {"WriteOfNothingAtRow25StaysThere", 0, 25, {{Op::Write, {}}}, 0, {}, 0, 25},
    {"WriteLnOfNothingGoesToTheNextRow", 5, 10, {{Op::WriteLn, {}}}, 0, {}, 0, 11},
    {"WriteLnOfNothingOnRow24Scrolls", 5, 24, {{Op::WriteLn, {}}}, 1, {}, 0, 24},
    {"NewLineOnRow24Scrolls", 40, 24, {{Op::NewLine, {}}}, 1, {}, 0, 24},
    // Row 25 stands for the row just below the screen: its next row is one further on, so
    // a full last line is still followed by one empty row.
    {"NewLineAfterAFullScreenLeavesAnEmptyRow", 0, 24, {{Op::WriteLn, Eighty}, {Op::NewLine, {}}}, 2,
     {{22, 0, Eighty, 12}}, 0, 24},
    // A cursor left below the screen by someone else counts as row 25: no store outside.
    {"WriteFromBelowTheScreenScrollsFirst", 3, 40, {{Op::Write, "abcde"_cp}}, 1,
     {{24, 0, "abcde"_cp, 12}}, 5, 24},
    {"NewLineFromBelowTheScreenEndsOnRow24", 0, 200, {{Op::NewLine, {}}}, 2, {}, 0, 24},
};

class EndOfScreenTest : public ErrorsTest, public testing::WithParamInterface<EndOfScreenCase> {};

TEST_P(EndOfScreenTest, StoresScrollsAndLeavesTheCursor)
{
    const EndOfScreenCase& c = GetParam();
    LabelRows();
    const std::vector<uint8_t> beyond(M().TextMemory().begin() + 4000, M().TextMemory().end());
    PlaceCursor(c.column, c.row);
    // The new rows must come out in 7 whatever colour the text is written in.
    ConsoleColour = 12;
    for (const Step& s : c.steps) {
        if (s.op == Op::Write) ConsoleWrite(s.text);
        if (s.op == Op::WriteLn) ConsoleWriteLn(s.text);
        if (s.op == Op::NewLine) ConsoleNewLine();
    }
    ExpectScreen(c.text, c.scrolled);
    ExpectCursor(c.endColumn, c.endRow);
    EXPECT_TRUE(std::equal(beyond.begin(), beyond.end(), M().TextMemory().begin() + 4000))
        << "text memory past the screen changed";
    EXPECT_EQ(ConsoleColour, 12);
}

INSTANTIATE_TEST_SUITE_P(Console, EndOfScreenTest, testing::ValuesIn(EndOfScreenCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ErrorsTest, ScrollMovesRowsUpBlanksRow24AndLeavesTheCursor)
{
    for (uint32_t at = 0; at < 4000; ++at) M().Poke(0xB8000 + at, uint8_t(at * 7 + at / 160));
    PlaceCursor(12, 7);
    ConsoleColour = 12;
    ConsoleScrollUp();
    for (uint32_t at = 0; at < 3840; ++at)
        ASSERT_EQ(M().TextMemory()[at], uint8_t((at + 160) * 7 + (at + 160) / 160)) << at;
    for (uint32_t at = 3840; at < 4000; at += 2) {
        ASSERT_EQ(M().TextMemory()[at], 0x20) << at;
        ASSERT_EQ(M().TextMemory()[at + 1], 0x07) << at;
    }
    EXPECT_EQ(CursorColumn(), 12);
    EXPECT_EQ(CursorRow(), 7);
}

TEST_F(ErrorsTest, WriteColourUsesItsColourAndKeepsConsoleColour)
{
    PlaceCursor(0, 0);
    ConsoleColour = 12;
    ConsoleWriteColour("└> "_cp, 15);
    ConsoleWrite("ok"_cp);
    ExpectScreen({{0, 0, "└> "_cp, 15}, {0, 3, "ok"_cp, 12}});
    EXPECT_EQ(Char(0, 0), 0xC0);
    EXPECT_EQ(ConsoleColour, 12);
    ExpectCursor(5, 0);
}

TEST_F(ErrorsTest, ControlBytesAreShownAsGlyphsAndMoveNothing)
{
    PlaceCursor(10, 2);
    ConsoleWrite("a\x07\x0A\x0D" "b"_cp);
    ExpectScreen({{2, 10, "a\x07\x0A\x0D" "b"_cp, 7}});
    ExpectCursor(15, 2);
}

TEST_F(ErrorsTest, TextModeSetsMode3ClearsAndResetsColour)
{
    LabelRows();
    PlaceCursor(30, 20);
    ConsoleColour = 13;
    M().EnableCallLog(true);
    ConsoleTextMode();
    std::vector<uint16_t> videoCalls;
    for (const CallRecord& r : M().CallLog())
        if (r.kind == CallKind::Int && r.port == 0x10) videoCalls.push_back(r.value);
    EXPECT_EQ(videoCalls, std::vector<uint16_t>{0x0003});
    EXPECT_EQ(M().VideoMode(), 3);
    EXPECT_EQ(ConsoleColour, 7);
    ExpectScreen({});
    EXPECT_EQ(CursorColumn(), 0);
    EXPECT_EQ(CursorRow(), 0);
}

// The CRT controller takes the index in the low byte, the value in the high byte, and the
// high half of the character index first.
struct CursorCase {
    const char* name;
    bool byOffset;
    uint8_t column, row;
    uint16_t offset;
    uint16_t highWrite, lowWrite;
};
void PrintTo(const CursorCase& c, std::ostream* os) { *os << c.name; }
const CursorCase CursorCases[] = {
    {"SetCursorLastCell", false, 79, 24, 0, 0x070E, 0xCF0F},
    {"SetCursorHome", false, 0, 0, 0, 0x000E, 0x000F},
    {"SetCursorRow3Column5", false, 5, 3, 0, 0x000E, 0xF50F},
    {"OffsetLastCell", true, 79, 24, 3998, 0x070E, 0xCF0F},
    {"OffsetPastTheScreen", true, 0, 25, 4000, 0x070E, 0xD00F},
    {"OffsetRow12Column40", true, 40, 12, 12 * 160 + 80, 0x030E, 0xE80F},
};
class CursorTest : public ErrorsTest, public testing::WithParamInterface<CursorCase> {};

TEST_P(CursorTest, WritesTheBiosBytesAndTheCrtControllerInOrder)
{
    const CursorCase& c = GetParam();
    M().EnableCallLog(true);
    if (c.byOffset) ConsoleSetCursorOffset(c.offset);
    else ConsoleSetCursor(c.column, c.row);
    std::vector<std::pair<uint16_t, uint16_t>> writes;
    for (const CallRecord& r : M().CallLog())
        if (r.kind == CallKind::OutW || r.kind == CallKind::Out) writes.push_back({r.port, r.value});
    const std::vector<std::pair<uint16_t, uint16_t>> want{{0x3D4, c.highWrite}, {0x3D4, c.lowWrite}};
    EXPECT_EQ(writes, want);
    ExpectCursor(c.column, c.row);
}

INSTANTIATE_TEST_SUITE_P(Console, CursorTest, testing::ValuesIn(CursorCases),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

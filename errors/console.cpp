// errors/console.cpp: the text console of the reports. Characters go straight into the
// text screen; the cursor lives only in the BIOS bytes, so whatever DOS prints after the
// program has ended continues below the last line written.
#include "errors/console.h"

#include "platform/far_ptr.h"
#include "platform/interrupts.h"
#include "platform/ports.h"

namespace {

constexpr FarPtr TextScreen{0xB800, 0};
constexpr FarPtr CursorColumnByte{0x0040, 0x0050};  // BIOS cursor of display page 0
constexpr FarPtr CursorRowByte{0x0040, 0x0051};
constexpr uint16_t CrtcIndex = 0x3D4;
constexpr uint8_t CursorHighRegister = 0x0E;
constexpr uint8_t CursorLowRegister = 0x0F;

constexpr uint16_t Columns = 80;
constexpr uint16_t Rows = 25;
constexpr uint16_t RowBytes = Columns * 2;
constexpr uint16_t ScreenBytes = Rows * RowBytes;        // 4000
constexpr uint16_t LastRowOffset = ScreenBytes - RowBytes;  // 3840
constexpr uint8_t LastRow = Rows - 1;
constexpr uint32_t BlankCellPair = 0x07200720;           // two spaces in light grey
constexpr uint8_t DefaultColour = 7;

constexpr uint8_t VideoService = 0x10;
constexpr uint16_t SetTextMode3 = 0x0003;

}  // namespace

uint8_t ConsoleColour;

// The write keeps its position, its count of cells left and its loop index here, as the
// program always has: none of this is reentrant, and nothing in an interrupt writes text.
static uint16_t ConsoleOffset;
static uint8_t FitCount;
static uint8_t StoreIndex;

void InitConsole() { ConsoleColour = DefaultColour; }

void ClearConsoleState()
{
    ConsoleColour = 0;
    ConsoleOffset = 0;
    FitCount = 0;
    StoreIndex = 0;
}

void ConsoleTextMode()
{
    Regs r;
    r.AX = SetTextMode3;
    Intr(VideoService, r);
    ConsoleColour = DefaultColour;
}

// NOTE: the two cursor setters write the CRT controller and the BIOS bytes in opposite
// orders; keep them so, a port trace of the reports depends on it.
void ConsoleSetCursor(uint8_t column, uint8_t row)
{
    PokeB(CursorColumnByte, column);
    PokeB(CursorRowByte, row);
    const auto index = static_cast<uint16_t>(row * Columns + column);
    outw(CrtcIndex, MakeWord(Hi(index), CursorHighRegister));
    outw(CrtcIndex, MakeWord(Lo(index), CursorLowRegister));
}

void ConsoleSetCursorOffset(uint16_t offset)
{
    const auto index = static_cast<uint16_t>(offset / 2);
    outw(CrtcIndex, MakeWord(Hi(index), CursorHighRegister));
    outw(CrtcIndex, MakeWord(Lo(index), CursorLowRegister));
    PokeB(CursorColumnByte, static_cast<uint8_t>(offset % RowBytes / 2));
    PokeB(CursorRowByte, static_cast<uint8_t>(offset / RowBytes));
}

void ConsoleScrollUp()
{
    // Ascending order matters: source and destination overlap by all but one row.
    for (uint16_t at = 0; at < LastRowOffset; at = static_cast<uint16_t>(at + 4))
        PokeD(TextScreen + at, PeekD(TextScreen + (at + RowBytes)));
    for (uint16_t at = LastRowOffset; at < ScreenBytes; at = static_cast<uint16_t>(at + 4))
        PokeD(TextScreen + at, BlankCellPair);
}

// Stores the first count characters of text from ConsoleOffset on.
static void StoreCells(const CountedString& text, uint8_t count, uint8_t attribute)
{
    for (StoreIndex = 0; StoreIndex < count; ++StoreIndex) {
        PokeB(TextScreen + ConsoleOffset, text.chars[StoreIndex]);
        PokeB(TextScreen + (ConsoleOffset + 1u), attribute);
        ConsoleOffset = static_cast<uint16_t>(ConsoleOffset + 2);
    }
}

// Leaves ConsoleOffset behind the last character stored.
static void WriteCells(CountedString text, uint8_t attribute)
{
    ConsoleOffset = static_cast<uint16_t>(PeekB(CursorRowByte) * RowBytes + PeekB(CursorColumnByte) * 2);
    // A cursor that some other program left below the screen counts as the one place past
    // the end that the console itself leaves (row 25, column 0): the count of cells left
    // would otherwise go negative and the stores would run outside the screen.
    if (ConsoleOffset > ScreenBytes) ConsoleOffset = ScreenBytes;

    // A text that ends exactly in the last cell is stored without a scroll; the cursor is
    // then left at row 25 and the next write scrolls first.
    if (ConsoleOffset + 2 * text.length <= ScreenBytes) {
        StoreCells(text, text.length, attribute);
        return;
    }
    // Here a rest that fills row 24 exactly goes round once more, so it scrolls at once
    // and the cursor ends at column 0 of a blank row 24.
    do {
        FitCount = static_cast<uint8_t>((ScreenBytes - ConsoleOffset) / 2);
        StoreCells(text, FitCount, attribute);
        ConsoleScrollUp();
        ConsoleOffset = static_cast<uint16_t>(ConsoleOffset - RowBytes);
        text = DropFront(text, FitCount);
    } while (ConsoleOffset + 2 * text.length >= ScreenBytes);
    StoreCells(text, text.length, attribute);
}

void ConsoleWrite(CountedString text)
{
    WriteCells(text, ConsoleColour);
    ConsoleSetCursorOffset(ConsoleOffset);
}

void ConsoleWriteColour(CountedString text, uint8_t colour)
{
    WriteCells(text, colour);
    ConsoleSetCursorOffset(ConsoleOffset);
}

// A text that ended exactly at the end of a row (or of the screen) already stands before
// the next row, so no line is added: an 80-character line is followed directly by the next.
static void ConsoleEndLine(uint16_t offset)
{
    auto column = static_cast<uint8_t>(offset % RowBytes / 2);
    auto row = static_cast<uint8_t>(offset / RowBytes);
    if (column != 0) {
        column = 0;
        ++row;
        if (row == Rows) {
            ConsoleScrollUp();
            row = LastRow;
        }
    }
    ConsoleSetCursor(column, row);
}

void ConsoleWriteLn(CountedString text)
{
    if (text.Empty()) {
        ConsoleNewLine();
        return;
    }
    WriteCells(text, ConsoleColour);
    ConsoleEndLine(ConsoleOffset);
}

// From row 25 (a text ended in the last cell, or a cursor left below the screen) the next
// row is the one after the row just past the screen: two scrolls, so the new line leaves
// one empty row below the text as it does anywhere else on the screen.
void ConsoleNewLine()
{
    uint8_t row = PeekB(CursorRowByte);
    if (row > Rows) row = Rows;
    ++row;
    while (row > LastRow) {
        ConsoleScrollUp();
        --row;
    }
    ConsoleSetCursor(0, row);
}

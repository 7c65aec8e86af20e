// errors/console.h: the 80x25 colour text console of the reports. It writes straight into
// the text screen at B800:0000 and keeps its cursor in the BIOS bytes 0040:0050 (column)
// and 0040:0051 (row), read afresh by every operation, with the CRT controller following.
// Row 25, column 0 is a legal cursor place: a text that ended in the last cell leaves it
// there, and the next write scrolls before it stores anything.
#pragma once
#include <cstdint>

#include "text/counted_string.h"

extern uint8_t ConsoleColour;  // attribute of ConsoleWrite and ConsoleWriteLn; 7 after start-up

void InitConsole();            // start-up step: ConsoleColour := 7
void ClearConsoleState();      // zeroes this file's variables (part of ClearErrorsState)

void ConsoleTextMode();        // BIOS mode 3: screen cleared, cursor at 0,0; ConsoleColour := 7
void ConsoleWrite(CountedString text);
void ConsoleWriteColour(CountedString text, uint8_t colour);  // ConsoleColour stays as it is
void ConsoleWriteLn(CountedString text);  // the write, then to column 0 of the next row
                                          // unless the text ended exactly at a row's end
void ConsoleNewLine();                    // column 0 of the next row, scrolling at row 25
void ConsoleSetCursor(uint8_t column, uint8_t row);
void ConsoleSetCursorOffset(uint16_t offset);  // byte offset into the text screen
void ConsoleScrollUp();                   // rows 1-24 up one; row 24 blank in attribute 7

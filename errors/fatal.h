// errors/fatal.h: the reports that end the program after a failure: back to text mode,
// two or three coloured lines, one empty row, then DOS 4Ch. None of them returns.
#pragma once
#include <cstdint>

#include "text/counted_string.h"

extern uint8_t FatalExitCode;  // exit code of FatalError and FatalErrorDetail; 1 after start-up

void InitFatalErrors();        // start-up step: FatalExitCode := 1
void ClearErrorsState();       // zeroes every module-level variable of the errors room

// context reads on from "Erreur lors de " (cut to 63), reason is a sentence without its
// full stop (cut to 76), detail a figure or a file name (cut to 78).
[[noreturn]] void FatalError(CountedString context, CountedString reason);
[[noreturn]] void FatalErrorDetail(CountedString context, CountedString reason,
                                   CountedString detail);

// The second half of every report, shared with the VESA report. Before it, the caller
// has called ConsoleTextMode and written its heading line, ending with ConsoleWriteLn, so
// the cursor stands at column 0 of row 1. It cuts reason to 76 and writes "└> " in 15,
// then the reason and "." in 7 (ConsoleColour is left at 7), then one empty row; the
// cursor ends at column 0 of row 3. After it the caller ends the program with Halt.
void WriteReportReason(CountedString reason);

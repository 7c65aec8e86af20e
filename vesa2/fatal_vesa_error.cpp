// vesa2/fatal_vesa_error.cpp: the report that ends the program after a VBE failure. It
// shares its frame with the error room's reports but names VESA in its first line and
// always ends with exit code 1.
#include "errors/console.h"
#include "errors/fatal.h"
#include "platform/runtime.h"
#include "text/cp850.h"
#include "vesa2/vesa2.h"

constexpr uint8_t VesaContextChars = 57;  // keeps the first line within 79 columns
constexpr uint8_t HeadingColour = 12;
constexpr uint8_t VesaWordColour = 14;
constexpr uint8_t VesaExitCode = 1;

void FatalVesaError(CountedString context, CountedString reason)
{
    context = Cut(context, VesaContextChars);
    ConsoleTextMode();
    ConsoleColour = HeadingColour;
    ConsoleWrite("Erreur "_cp);
    ConsoleWriteColour("VESA"_cp, VesaWordColour);
    ConsoleWrite(" lors de "_cp);
    ConsoleWrite(context);
    ConsoleWriteLn(" :"_cp);
    WriteReportReason(reason);
    Halt(VesaExitCode);
}

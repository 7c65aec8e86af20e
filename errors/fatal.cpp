// errors/fatal.cpp: the reports that end the program. Every one starts from a fresh text
// screen, so its lines always stand on rows 0 to 2 and the cursor ends below an empty row.
#include "errors/fatal.h"

#include "errors/console.h"
#include "platform/runtime.h"
#include "text/cp850.h"

namespace {

// These lengths keep every report line within 80 columns, so no line wraps.
constexpr uint8_t ContextChars = 63;  // "Erreur lors de " + 63 + " :"
constexpr uint8_t ReasonChars = 76;   // "└> " + 76 + "."
constexpr uint8_t DetailChars = 78;   // "(" + 78 + ")"

constexpr uint8_t HeadingColour = 12;
constexpr uint8_t ArrowColour = 15;
constexpr uint8_t ReasonColour = 7;
constexpr uint8_t DetailColour = 13;
constexpr uint8_t FailureExitCode = 1;

}  // namespace

uint8_t FatalExitCode;

void InitFatalErrors() { FatalExitCode = FailureExitCode; }

void ClearErrorsState()
{
    FatalExitCode = 0;
    ClearConsoleState();
}

static void WriteHeading(CountedString context)
{
    context = Cut(context, ContextChars);
    ConsoleTextMode();
    ConsoleColour = HeadingColour;
    ConsoleWrite("Erreur lors de "_cp);
    ConsoleWrite(context);
    ConsoleWriteLn(" :"_cp);
}

static void WriteReasonLine(CountedString reason)
{
    reason = Cut(reason, ReasonChars);
    ConsoleWriteColour("└> "_cp, ArrowColour);
    ConsoleColour = ReasonColour;
    ConsoleWrite(reason);
    ConsoleWriteLn("."_cp);
}

void WriteReportReason(CountedString reason)
{
    WriteReasonLine(reason);
    ConsoleNewLine();
}

// A report ends a failed run, and 0 would tell the caller of the program that all went
// well; should a report come before the start-up step has set the code, it still fails.
[[noreturn]] static void EndReport()
{
    Halt(FatalExitCode != 0 ? FatalExitCode : FailureExitCode);
}

void FatalError(CountedString context, CountedString reason)
{
    WriteHeading(context);
    WriteReportReason(reason);
    EndReport();
}

void FatalErrorDetail(CountedString context, CountedString reason, CountedString detail)
{
    detail = Cut(detail, DetailChars);
    WriteHeading(context);
    WriteReasonLine(reason);
    ConsoleColour = DetailColour;
    ConsoleWrite("("_cp);
    ConsoleWrite(detail);
    ConsoleWriteLn(")"_cp);
    ConsoleColour = ReasonColour;
    ConsoleNewLine();
    EndReport();
}

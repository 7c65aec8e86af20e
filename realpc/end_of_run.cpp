// realpc/end_of_run.cpp: how a program ends on DOS when it does not end through DOS 4Ch
// itself: a run-time error or a fault writes its one line and CR LF to standard output,
// as a DOS compiler's library does, and ends with the error's number (126 after a fault,
// the status the emulated PC's frontends give one). No video mode is set here: after a
// normal end the program has set text mode itself, and a fatal report must stay on screen.
#include <cstring>

#include "platform/dos_calls.h"
#include "platform/end_of_run.h"
#include "platform/interrupts.h"
#include "realpc/realpc.h"

namespace {

constexpr uint8_t DosWrite = 0x40;
constexpr uint16_t StandardOutput = 1;
constexpr uint8_t FaultExitCode = 126;

void WriteLine(const char* text)
{
    WriteStandardOutput(text, uint16_t(std::strlen(text)));
    WriteStandardOutput("\r\n", 2);
}

}  // namespace

void WriteStandardOutput(const char* text, uint16_t length)
{
    Regs r;
    r.AX = MakeWord(DosWrite, 0);
    r.BX = StandardOutput;
    r.CX = length;
    r.DS = RealDataSegment;
    r.DX = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(text));
    Intr(DosInterrupt, r);
}

// Intr gives the vectors back on the way to 4Ch.
void EndProgram(uint8_t exitCode)
{
    Regs r;
    r.AX = MakeWord(DosExit, exitCode);
    Intr(DosInterrupt, r);
    for (;;) asm volatile("cli\n\thlt");  // DOS does not come back from 4Ch
}

void EndWithRunTimeError(uint8_t number, const char* message)
{
    WriteLine(message);
    EndProgram(number);
}

void PlatformFault(const char* what)
{
    WriteStandardOutput("platform fault: ", 16);
    WriteLine(what);
    EndProgram(FaultExitCode);
}

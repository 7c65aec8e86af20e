// host/run_end.cpp: exit statuses and end-of-run messages shared by both frontends.
#include "host/run_end.h"

#include <cstdio>

// Turns the way a run ended into a process status and a message on stderr, and gives exceptions
// that escape a frontend's body the same treatment.
int ExitStatusOf(const ProgramEnd& end, int stoppedStatus)
{
    switch (end.kind) {
    case EndKind::Exit:
    // An exit code of 256 therefore reports 0, and 300 reports 44.
    case EndKind::RunTimeError: return end.code & 0xFF;  // DOS keeps one byte of it
    case EndKind::Stopped: return stoppedStatus;
    case EndKind::Fault: return FaultStatus;
    }
    // A kind that no case above names counts as a fault.
    return FaultStatus;
}

void ReportEnd(const ProgramEnd& end, const char* tool)
{
    if (end.kind == EndKind::RunTimeError) std::fprintf(stderr, "%s\n", end.message.c_str());
    if (end.kind == EndKind::Fault) std::fprintf(stderr, "%s: %s\n", tool, end.message.c_str());
}

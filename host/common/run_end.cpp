// host/common/run_end.cpp: exit statuses and end-of-run messages shared by both frontends.
#include "host/common/run_end.h"

#include <cstdio>
#include <exception>
#include <new>

#include "support/input_text.h"

// Turns the end of a run, or an exception leaving a frontend's body, into an exit status and at
// most one line on stderr. A run that ended normally goes through ExitStatusOf and ReportEnd,
// which look at the same kind; WithLastHandler stands around the whole body and passes its status
// through when nothing is thrown.
int ExitStatusOf(const ProgramEnd& end, int stoppedStatus)
{
    switch (end.kind) {
    case EndKind::Exit:
    case EndKind::RunTimeError: return end.code & 0xFF;  // DOS keeps one byte of it
    case EndKind::Stopped: return stoppedStatus;
    case EndKind::Fault: return FaultStatus;
    }
    return FaultStatus;
}

void ReportEnd(const ProgramEnd& end, const char* tool)
{
    if (end.kind == EndKind::RunTimeError) std::fprintf(stderr, "%s\n", end.message.c_str());
    if (end.kind == EndKind::Fault) std::fprintf(stderr, "%s: %s\n", tool, end.message.c_str());
}

int WithLastHandler(const char* tool, const std::function<int()>& body)
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        // bad_alloc is itself a std::exception, so its handler has to come first to be reached.
        std::fprintf(stderr, "%s: out of memory\n", tool);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: internal error: %s\n", tool, Printable(e.what(), 200).c_str());
    } catch (...) {
        std::fprintf(stderr, "%s: internal error\n", tool);
    }
    return HostFailureStatus;
}

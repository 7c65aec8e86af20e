// host/common/run_end.h: how both frontends turn the end of a run into an exit status and a line
// on stderr. The frontends' own statuses sit among numbers that the program's own exit
// codes (0, 1, DOS error numbers, 150 and up, the run-time errors) do not use.
#pragma once
#include <functional>
#include <string>

#include "platform/program_end.h"

constexpr int StoppedStatus = 124;      // keyzone-sim: --frames ran out
constexpr int UsageStatus = 125;        // bad option, key script or machine profile; nothing ran
constexpr int FaultStatus = 126;        // the program did something no PC lets pass
constexpr int HostFailureStatus = 127;  // the frontend itself failed: no display, an output not written
constexpr int SignalStatusBase = 128;   // keyzone: 128 + the signal that ended the run
constexpr int InterruptedStatus = SignalStatusBase + 2;  // Ctrl+C in the terminal (SIGINT)

// The program's exit code after an exit or a run-time error, FaultStatus after a fault,
// stoppedStatus after a stop.
int ExitStatusOf(const ProgramEnd& end, int stoppedStatus);
// A run-time error's message line as it is, a fault's behind the tool's name; nothing for
// the other ends.
void ReportEnd(const ProgramEnd& end, const char* tool);
// The program ended by itself (or by a fault), as opposed to being stopped from outside.
inline bool ProgramEnded(const ProgramEnd& end) { return end.kind != EndKind::Stopped; }

// Runs a frontend's body; an exception of the host's own that would reach main is said in
// one line instead, with HostFailureStatus.
int WithLastHandler(const char* tool, const std::function<int()>& body);

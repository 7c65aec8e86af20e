// host/common/run_end.h: how both frontends turn the end of a run into an exit status and a
// line on stderr, with their own statuses (support/exit_statuses.h).
#pragma once
#include <functional>
#include <string>

#include "platform/program_end.h"
#include "support/exit_statuses.h"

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

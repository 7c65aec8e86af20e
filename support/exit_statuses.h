// support/exit_statuses.h: the frontends' own exit statuses. They sit among the numbers that
// the program's own exit codes (0, 1, DOS error numbers, 150 and up, the run-time errors) do
// not use, and a machine profile may not make the program end with one of them either.
#pragma once
#include <csignal>

constexpr int StoppedStatus = 124;      // keyzone-sim: --frames ran out
constexpr int UsageStatus = 125;        // bad option, key script or machine profile; nothing ran
constexpr int FaultStatus = 126;        // the program did something no PC lets pass
constexpr int HostFailureStatus = 127;  // the frontend itself failed: no display, an output not written
constexpr int SignalStatusBase = 128;   // keyzone: 128 + the signal that ended the run
// keyzone after its window was closed: what the program says after Escape, since a closed
// window is how a user ends it too.
constexpr int ClosedStatus = 0;

// The signals that stop keyzone's run.
constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int InterruptedStatus = SignalStatusBase + SIGINT;  // Ctrl+C in the terminal

// A status that only a frontend gives.
constexpr bool FrontendStatus(int status)
{
    if (status >= StoppedStatus && status <= HostFailureStatus) return true;
    for (int signal : StopSignals)
        if (status == SignalStatusBase + signal) return true;
    return false;
}

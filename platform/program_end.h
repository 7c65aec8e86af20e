// platform/program_end.h: the one way a program's run ends. Thrown by the platform (DOS 4Ch,
// a run-time error, a stop the frontend asked for, a fault of the machine), passed through
// by every room of the program, caught only by frontends, tests and fuzz harnesses.
#pragma once
#include <string>

enum class EndKind {
    Exit,          // DOS 4Ch; code is the exit code
    RunTimeError,  // code is the run-time error number, also the exit code
    Stopped,       // the frontend asked the machine to stop
    Fault,         // the program did something no PC would let pass; message says what
};

struct ProgramEnd {
    EndKind kind;
    int code;
    std::string message;
};

// platform/dos.h: DOS (INT 21h): set vector, the file services over the host's files,
// end of program.
#pragma once
#include <cstdint>

#include "platform/interrupts.h"

class Machine;

class Dos {
public:
    explicit Dos(Machine& machine) : machine_(machine) {}
    void PowerOn();           // INT 21h's vector, no file open
    void Int21(Regs& r);

private:
    Machine& machine_;
};

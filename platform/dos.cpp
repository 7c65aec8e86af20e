// platform/dos.cpp: placeholder until DOS lands.
#include "platform/dos.h"

void Dos::PowerOn() {}
void Dos::Int21(Regs&) {}

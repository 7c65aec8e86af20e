// platform/bios_keyboard.h: the system BIOS's own keyboard routine, on vector 9 at power-on.
#pragma once

class Machine;

void InstallBiosKeyboard(Machine& machine);

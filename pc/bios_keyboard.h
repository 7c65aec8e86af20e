// pc/bios_keyboard.h: the system BIOS's own keyboard routine, on vector 9 at power-on.
#pragma once

class Pc;

void InstallBiosKeyboard(Pc& machine);

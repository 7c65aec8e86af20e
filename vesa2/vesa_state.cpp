// vesa2/vesa_state.cpp: the unit's module-level state and the step that zeroes it when
// a program starts, as the DOS loader leaves a program's data.
#include "vesa2/vesa2.h"

uint16_t VesaStatus;
uint16_t VesaMode;
uint8_t ReadWindow;
uint8_t WriteWindow;
uint8_t GranularityShift;
uint8_t WriteBank;
uint8_t ReadBank;

void ClearVesa2State()
{
    VesaStatus = 0;
    VesaMode = 0;
    ReadWindow = 0;
    WriteWindow = 0;
    GranularityShift = 0;
    WriteBank = 0;
    ReadBank = 0;
}

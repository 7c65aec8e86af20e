// vesa2/vesa2.h: the program's door to the VESA BIOS Extension: detection and version
// check, the mode list, the mode information, and the read and write windows that the row
// writer (vesa2/row_writer.h) moves. All of it runs on the main flow at start-up.
#pragma once
#include <cstdint>

#include "platform/far_ptr.h"
#include "platform/program_data.h"
#include "text/counted_string.h"

// AX exactly as the BIOS returned it from our last VBE call. Success is a low byte of
// 4Fh whatever the high byte says, so 014Fh passes too.
extern uint16_t VesaStatus;
// The mode we draw in: the one current at start-up, or the 320x200x8 mode found in the
// list when the start-up mode was text mode 3.
extern uint16_t VesaMode;

// Window state. Zero (window A, bank 0, shift 0) until InitVesaMode prepares a mode;
// the row writers keep WriteBank and ReadBank current.
extern uint8_t ReadWindow;        // 0 = window A, 1 = window B
extern uint8_t WriteWindow;
extern uint8_t GranularityShift;  // bank number << shift = window position
extern uint8_t WriteBank;         // 64 KiB bank the write window shows
extern uint8_t ReadBank;

// Filled by 4F00h (512 bytes) and 4F01h (256 bytes); ES:DI points at them.
extern DataBlock VgaInfoBlock;
extern DataBlock ModeInfoBlock;

// The fields we read, straight from the blocks.
uint16_t VbeVersion();     // major in the high byte, minor in the low byte
FarPtr VideoModePtr();     // mode numbers, ended by FFFFh
uint16_t ModeAttributes(); // bit 0: the hardware supports the mode
uint8_t WinAAttributes();  // bit 1 readable, bit 2 writeable
uint8_t WinBAttributes();
uint16_t WinGranularity(); // KiB
FarPtr WinFuncPtr();       // nil when the mode has no window function
uint16_t XResolution();
uint16_t YResolution();
uint8_t BitsPerPixel();

bool VesaSucceeded();            // the success rule applied to VesaStatus
CountedString VesaStatusText();  // French text for VesaStatus
void CheckVesa(CountedString context);  // fatal report unless VesaStatus is a success

void ReadVgaInfo();                // 4F00h; sets VesaStatus, tests nothing
void ReadModeInfo(uint16_t mode);  // 4F01h; fatal when refused
uint16_t GetVesaMode();            // 4F03h; bits 14 and 15 (clear, linear) dropped
uint16_t GetWindowPosition(uint8_t window);            // 4F05h BH=1; status untested
void SetWindowPosition(uint8_t window, uint16_t position);  // moves the window

bool ComputeGranularityShift();    // false when WinGranularity is 0
void InitVesaMode(uint16_t mode);  // mode information and windows; fatal on failure
uint16_t FindVesaMode(uint16_t width, uint16_t height, uint8_t bits);  // fatal if none
void InitVesa2();                  // start-up step: may end the program with a report

[[noreturn]] void FatalVesaError(CountedString context, CountedString reason);

// Zeroes the state above (the blocks live in the data segment, zeroed by the loader).
void ClearVesa2State();

// platform/dos_calls.h: the numbers that the run-time library and DOS agree on: the INT 21h
// functions the library calls, and the DOS error numbers they answer with (AX, carry set).
#pragma once
#include <cstdint>

constexpr uint8_t DosInterrupt = 0x21;

constexpr uint8_t DosSetVector = 0x25, DosGetVector = 0x35, DosOpen = 0x3D, DosClose = 0x3E, DosRead = 0x3F,
                  DosSeek = 0x42, DosExit = 0x4C;
// AL of DosSeek: where the offset counts from.
constexpr uint8_t SeekFromStart = 0, SeekFromHere = 1, SeekFromEnd = 2;

constexpr uint16_t DosInvalidFunction = 1, DosFileNotFound = 2, DosPathNotFound = 3, DosNoHandle = 4,
                   DosAccessDenied = 5, DosInvalidHandle = 6, DosInvalidAccess = 12;
// A device fault is 19 plus its critical-error number (0 write protect ... 12 general failure).
constexpr uint16_t DosFirstDeviceError = 19;
constexpr uint16_t DosReadFault = DosFirstDeviceError + 11, DosGeneralFailure = DosFirstDeviceError + 12;

// platform/runtime.h: what a DOS compiler's run-time library gives the program: untyped
// files over DOS, the heap, and the end of the program. Apart from Reset, whose result
// the program reads through IOResult, a failing operation ends the program at once with
// a run-time error (one line on the terminal, a non-zero exit code).
#pragma once
#include <cstdint>

#include "platform/far_ptr.h"
#include "text/counted_string.h"

struct FileVar {
    CountedString name;  // as bound by Assign
    uint16_t handle = 0;
    uint16_t recordSize = 1;
    bool open = false;
};

// Access and sharing byte handed to DOS 3Dh by Reset. Starts at 2 (read and write) and
// keeps whatever the program last put there.
extern uint8_t FileMode;

void Assign(FileVar& f, const CountedString& name);
void Reset(FileVar& f, uint16_t recordSize);  // sets the I/O result, never ends the program
uint8_t IOResult();                            // the last I/O result; reading it clears it
void BlockRead(FileVar& f, FarPtr buffer, uint16_t count);  // all count records, or the end
void Seek(FileVar& f, int32_t position);
int32_t FileSize(FileVar& f);
int32_t FilePos(FileVar& f);
void Close(FileVar& f);

uint32_t MemAvail();                        // every free byte of the heap, all pieces together
FarPtr GetMem(uint16_t size);               // offset 0, below A000h; the end when it can't
void FreeMem(FarPtr block, uint16_t size);

[[noreturn]] void Halt(uint8_t exitCode);   // DOS 4Ch

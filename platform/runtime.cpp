// platform/runtime.cpp: the file layer of the run-time library, over DOS as a compiler's
// library does it, and the end of the program. Only Reset reports through the I/O result;
// every other failure is a run-time error that ends the program at once.
#include "platform/runtime.h"

#include <algorithm>
#include <cstring>

#include "platform/dos_calls.h"
#include "platform/end_of_run.h"
#include "platform/interrupts.h"
#include "platform/loader.h"
#include "platform/program_data.h"
#include "platform/runtime_state.h"

// Turns record-based file operations into DOS calls made with a register set. A FileVar carries
// the name, handle, record size and open flag between calls: Assign names it, Reset opens it, and
// the other operations first check that it is open. They count in records, while DOS counts in
// bytes, so each converts by the record size. Position does the seeking for Seek, FilePos and
// FileSize.
uint8_t FileMode = 2;

namespace {

constexpr uint8_t DosNameLimit = 79;       // characters of a name that DOS is given
constexpr uint8_t FirstCriticalResult = 150;
constexpr uint8_t InvalidRecordSize = 1;   // refused like an unknown DOS function

// One byte more than the longest name, for the closing zero. It lies in the program's data segment
// because DOS is given the name as a segment and offset.
DataBlock RuntimeFileName{"RuntimeFileName", DosNameLimit + 1};
uint8_t LastIoResult = 0;

Regs DosCall(uint8_t function, uint8_t al)
{
    Regs r;
    r.AX = MakeWord(function, al);
    return r;
}

void CallDos(Regs& r) { Intr(DosInterrupt, r); }

// DOS reports failure in the carry flag; AX then holds the error code instead of a result.
bool Failed(const Regs& r) { return r.flags & CarryFlag; }

void CheckOpen(const FileVar& f)
{
    if (!f.open) RunTimeError(FileNotOpen);
}

void EndIfFailed(const Regs& r)
{
    if (Failed(r)) RunTimeError(IoResultOf(r.AX));
}

// The offset goes in as CX:DX and the new position comes back as DX:AX. An offset of 12345h gives
// CX = 1 and DX = 2345h.
uint32_t Position(FileVar& f, uint8_t from, uint32_t offset)
{
    Regs r = DosCall(DosSeek, from);
    r.BX = f.handle;
    r.CX = uint16_t(offset >> 16);
    r.DX = uint16_t(offset);
    CallDos(r);
    EndIfFailed(r);
    return uint32_t(r.DX) << 16 | r.AX;
}

// The critical errors, by their number.
constexpr const char* Critical[13] = {
    "disk is write-protected", "unknown unit", "drive not ready", "unknown command", "CRC error in data",
    "bad drive request structure length", "disk seek error", "unknown media type", "sector not found",
    "printer out of paper", "device write fault", "device read fault", "hardware failure",
};

// "DOS error 255" at most, and "Runtime error 255: " before the longest text.
char UnknownErrorText[16];
char RunTimeErrorLine[24 + 40];

// Appends the decimal digits of n at to; gives the end.
char* AppendNumber(char* to, unsigned n)
{
    char digits[3];
    int count = 0;
    do {
        digits[count++] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (count > 0) *to++ = digits[--count];
    return to;
}

char* AppendText(char* to, const char* text)
{
    const std::size_t length = std::strlen(text);
    std::memcpy(to, text, length);
    return to + length;
}

const char* Describe(uint8_t number)
{
    switch (number) {
    case 2: return "file not found";
    case 3: return "path not found";
    case 4: return "too many open files";
    case 5: return "file access denied";
    case 6: return "invalid file handle";
    case 12: return "invalid file access code";
    case ReadPastEnd: return "read past the end of a file";
    case FileNotOpen: return "file not open";
    case HeapOverflow: return "heap overflow";
    case InvalidPointer: return "invalid pointer operation";
    default: break;
    }
    if (number >= FirstCriticalResult && number - FirstCriticalResult < 13) return Critical[number - FirstCriticalResult];
    *AppendNumber(AppendText(UnknownErrorText, "DOS error "), number) = 0;
    return UnknownErrorText;
}

}  // namespace

void StartRunTimeLibrary(uint16_t heapSegment, uint32_t heapBytes)
{
    FileMode = 2;
    LastIoResult = 0;
    StartHeap(heapSegment, heapBytes);
}

uint8_t IoResultOf(uint16_t dosError)
{
    // Device errors move to a block of their own: the first becomes 150, the next 151.
    if (dosError >= DosFirstDeviceError && dosError <= DosGeneralFailure)
        return uint8_t(FirstCriticalResult + (dosError - DosFirstDeviceError));
    // Other codes are held to 1 to 255, because 0 would read as success and the result is one
    // byte.
    return uint8_t(std::clamp<uint16_t>(dosError, 1, 255));
}

void RunTimeError(uint8_t number)
{
    char* end = AppendText(AppendNumber(AppendText(RunTimeErrorLine, "Runtime error "), number), ": ");
    *AppendText(end, Describe(number)) = 0;
    EndWithRunTimeError(number, RunTimeErrorLine);
}

// Makes no DOS call, so a file that is still open has to be closed first or its handle is lost.
void Assign(FileVar& f, const CountedString& name)
{
    f.name = name;
    f.handle = 0;
    f.open = false;
}

void Reset(FileVar& f, uint16_t recordSize)
{
    if (f.open) {  // reopening closes first, and a failure to close is of no interest here
        Regs r = DosCall(DosClose, 0);
        r.BX = f.handle;
        CallDos(r);
        f.open = false;
    }
    // A record size of 0 would make every size and position a division by zero.
    if (recordSize == 0) {
        LastIoResult = InvalidRecordSize;
        return;
    }
    const FarPtr name = RuntimeFileName.Ptr();
    // A longer name is cut to its first 79 characters without an error.
    const uint8_t length = std::min(f.name.length, DosNameLimit);
    for (uint8_t i = 0; i < length; ++i) PokeB(name + i, f.name.chars[i]);
    PokeB(name + length, 0);
    // FileMode is read at this moment, so the program must set it before Reset.
    Regs r = DosCall(DosOpen, FileMode);
    r.DS = name.seg;
    r.DX = name.off;
    CallDos(r);
    if (Failed(r)) {
        LastIoResult = IoResultOf(r.AX);
        return;
    }
    f.handle = r.AX;
    f.recordSize = recordSize;
    f.open = true;
    LastIoResult = 0;
}

uint8_t IOResult()
{
    const uint8_t result = LastIoResult;
    // Reading clears the result: a second call returns 0 until another Reset fails.
    LastIoResult = 0;
    return result;
}

void BlockRead(FileVar& f, FarPtr buffer, uint16_t count)
{
    CheckOpen(f);
    // Widened before multiplying; even FFFFh records of FFFFh bytes fit in 32 bits. A count of 0
    // makes no DOS call.
    uint32_t left = uint32_t(count) * f.recordSize;
    FarPtr at = buffer;
    while (left > 0) {  // DOS reads at most FFFFh bytes at a time
        // 1000 records of 128 bytes are 128000 bytes, read as 65535 and then 62465.
        const auto chunk = uint16_t(std::min<uint32_t>(left, 0xFFFF));
        Regs r = DosCall(DosRead, 0);
        r.BX = f.handle;
        r.CX = chunk;
        r.DS = at.seg;
        r.DX = at.off;
        CallDos(r);
        EndIfFailed(r);
        // DOS does not set carry for a short read, so the count it returns has to be compared.
        if (r.AX < chunk) RunTimeError(ReadPastEnd);
        at = at + chunk;
        left -= chunk;
    }
}

void Seek(FileVar& f, int32_t position)
{
    CheckOpen(f);
    Position(f, SeekFromStart, uint32_t(position) * f.recordSize);
}

int32_t FilePos(FileVar& f)
{
    CheckOpen(f);
    // Moving by 0 from here only asks for the position. Division rounds down: byte 300 with
    // 128-byte records is record 2.
    return int32_t(Position(f, SeekFromHere, 0) / f.recordSize);
}

int32_t FileSize(FileVar& f)
{
    CheckOpen(f);
    const uint32_t here = Position(f, SeekFromHere, 0);
    const uint32_t end = Position(f, SeekFromEnd, 0);
    // Finding the end moved the file, so the saved position is put back. An incomplete last record
    // is not counted.
    Position(f, SeekFromStart, here);
    return int32_t(end / f.recordSize);
}

void Close(FileVar& f)
{
    CheckOpen(f);
    Regs r = DosCall(DosClose, 0);
    r.BX = f.handle;
    CallDos(r);
    // Cleared before the check, since a failure there ends the program and nothing after it would
    // run.
    f.open = false;
    EndIfFailed(r);
}

void Halt(uint8_t exitCode)
{
    Regs r = DosCall(DosExit, exitCode);
    CallDos(r);
    PlatformFault("DOS came back from its end of program");
}

// tests/dos/kzinfo.cpp: KZINFO.EXE, the tests' eyes inside a DOS PC. Run by a batch file:
//   KZINFO PROFILE  writes PROFILE.TXT, the machine profile of this PC as keyzone-sim's
//                   --machine takes it (VBE version and modes, the start mode, the 8-bit
//                   320x200 mode's windows, the heap a program gets, the BIOS flag byte),
//                   and FONT8X8.BIN, the BIOS 8x8 font (INT 10h 1130h), 2048 bytes;
//   KZINFO TEXT     writes TEXT.BIN: the 4000 bytes of the text screen at B800:0000, then
//                   the BIOS cursor's column and row (0040:0050 and 0040:0051);
//   KZINFO RECORDS  writes RECORDS.TXT: every data record (this tool's and, linked in,
//                   all of Keyzone's), its paragraphs, and whether they lie whole inside a
//                   memory block that DOS gave this program; exit code 1 if one does not.
// Exit code 0, or 1 with a line on standard output when a file could not be written.
#include <cstdint>

#include "app/program.h"
#include "platform/dos_calls.h"
#include "platform/interrupts.h"
#include "platform/loader.h"
#include "platform/program_data.h"
#include "platform/runtime.h"
#include "realpc/program_entry.h"

namespace {

constexpr uint32_t MaxEmulatedHeap = 458752;  // the most keyzone-sim's heap key takes
constexpr uint16_t MaxModes = 1024;

DataBlock InfoBlock{"KzinfoInfoBlock", 512};
DataBlock ModeBlock{"KzinfoModeBlock", 256};
DataBlock Output{"KzinfoOutput", 8192};
DataBlock FileName{"KzinfoFileName", 16};

uint16_t OutputLength;

void Put(char c)
{
    if (OutputLength < Output.Size()) PokeB(Output.Ptr() + OutputLength++, uint8_t(c));
}

void PutText(const char* s)
{
    while (*s != 0) Put(*s++);
}

void PutHex(uint32_t value, int minDigits)
{
    char digits[8];
    int n = 0;
    do {
        digits[n++] = "0123456789ABCDEF"[value & 15];
        value >>= 4;
    } while (value != 0 || n < minDigits);
    while (n > 0) Put(digits[--n]);
}

void PutDecimal(uint32_t value)
{
    char digits[10];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0) Put(digits[--n]);
}

void Fail(const char* what)
{
    Regs r;
    OutputLength = 0;
    PutText(what);
    PutText("\r\n");
    r.AX = MakeWord(0x40, 0);
    r.BX = 1;
    r.CX = OutputLength;
    r.DS = Output.Ptr().seg;
    r.DX = 0;
    Intr(DosInterrupt, r);
    Halt(1);
}

// Writes the bytes put so far into the file name, and starts afresh.
void WriteOutput(const char* name)
{
    uint16_t i = 0;
    for (; name[i] != 0; ++i) PokeB(FileName.Ptr() + i, uint8_t(name[i]));
    PokeB(FileName.Ptr() + i, 0);
    Regs r;
    r.AX = MakeWord(0x3C, 0);  // create, or truncate
    r.CX = 0;
    r.DS = FileName.Ptr().seg;
    r.DX = 0;
    Intr(DosInterrupt, r);
    if (r.flags & CarryFlag) Fail("KZINFO: cannot create the file");
    const uint16_t handle = r.AX;
    r = {};
    r.AX = MakeWord(0x40, 0);
    r.BX = handle;
    r.CX = OutputLength;
    r.DS = Output.Ptr().seg;
    r.DX = 0;
    Intr(DosInterrupt, r);
    if ((r.flags & CarryFlag) || r.AX != OutputLength) Fail("KZINFO: cannot write the file");
    r = {};
    r.AX = MakeWord(DosClose, 0);
    r.BX = handle;
    Intr(DosInterrupt, r);
    OutputLength = 0;
}

void CopyFar(FarPtr from, uint16_t bytes)
{
    for (uint16_t i = 0; i < bytes; ++i) Put(char(PeekB(from + i)));
}

bool VbeSucceeded(const Regs& r) { return r.AX == 0x004F; }

// The first listed mode of 320x200 with 8 bits per pixel: its windows go in the profile.
void PutWindowsOf320x200(FarPtr modeList)
{
    for (uint16_t i = 0; i < MaxModes; ++i) {
        const uint16_t mode = PeekW(modeList + 2u * i);
        if (mode == 0xFFFF) return;
        Regs r;
        r.AX = 0x4F01;
        r.CX = mode;
        r.ES = ModeBlock.Ptr().seg;
        r.DI = 0;
        Intr(0x10, r);
        const FarPtr info = ModeBlock.Ptr();
        if (!VbeSucceeded(r) || PeekW(info + 18) != 320 || PeekW(info + 20) != 200 || PeekB(info + 25) != 8) continue;
        PutText(",granularity=");
        PutDecimal(PeekW(info + 4));
        PutText(",window-a=");
        PutHex(PeekB(info + 2), 2);
        PutText(",window-b=");
        PutHex(PeekB(info + 3), 2);
        PutText(",winfunc=");
        PutText(PeekD(info + 12) != 0 ? "1" : "0");
        return;
    }
}

void Profile()
{
    Regs r;
    r.AX = 0x4F00;
    r.ES = InfoBlock.Ptr().seg;
    r.DI = 0;
    Intr(0x10, r);
    const FarPtr info = InfoBlock.Ptr();
    if (VbeSucceeded(r) && PeekB(info) == 'V' && PeekB(info + 1) == 'E' && PeekB(info + 2) == 'S' && PeekB(info + 3) == 'A') {
        const uint16_t version = PeekW(info + 4);
        PutText("vbe=");
        PutDecimal(Hi(version));
        Put('.');
        PutDecimal(Lo(version) >> 4);
        const FarPtr modes{PeekW(info + 16), PeekW(info + 14)};
        PutText(",modes=");
        for (uint16_t i = 0; i < MaxModes; ++i) {
            const uint16_t mode = PeekW(modes + 2u * i);
            if (mode == 0xFFFF) break;
            if (i > 0) Put(':');
            PutHex(mode, 1);
        }
        r = {};
        r.AX = 0x4F03;
        Intr(0x10, r);
        if (VbeSucceeded(r)) {
            PutText(",start-mode=");
            PutHex(r.BX & 0x3FFF, 1);
        }
        PutWindowsOf320x200(modes);
    } else {
        PutText("vbe=none");
    }
    PutText(",heap=");
    const uint32_t heap = MemAvail();
    PutDecimal(heap < MaxEmulatedHeap ? heap : MaxEmulatedHeap);
    PutText(",bios-flags=");
    PutHex(PeekB({0x0040, 0x0017}), 2);
    PutText("\r\n");
    WriteOutput("PROFILE.TXT");

    r = {};
    r.AX = 0x1130;
    r.BX = 0x0300;
    Intr(0x10, r);
    CopyFar({r.ES, r.BP}, 2048);
    WriteOutput("FONT8X8.BIN");
}

void TextScreen()
{
    CopyFar({0xB800, 0}, 4000);
    Put(char(PeekB({0x0040, 0x0050})));
    Put(char(PeekB({0x0040, 0x0051})));
    WriteOutput("TEXT.BIN");
}

// DOS's memory blocks, each behind its 16-byte arena header: 'M', or 'Z' for the last, the
// owner's PSP, the size in paragraphs. The first is found through INT 21h 52h.
bool InsideOwnBlock(uint16_t first, uint16_t paragraphs, uint16_t psp)
{
    Regs r;
    r.AX = MakeWord(0x52, 0);
    Intr(DosInterrupt, r);
    uint16_t arena = PeekW({r.ES, uint16_t(r.BX - 2)});
    for (int blocks = 0; blocks < 4096; ++blocks) {
        const uint8_t kind = PeekB({arena, 0});
        const uint16_t owner = PeekW({arena, 1}), size = PeekW({arena, 3});
        const uint32_t start = arena + 1u, end = start + size;
        if (owner == psp && first >= start && uint32_t(first) + paragraphs <= end) return true;
        if (kind != 'M') return false;
        arena = uint16_t(end);
    }
    return false;
}

void Records(uint16_t psp)
{
    bool allInside = true;
    for (int i = 0; i < DataRecordCount(); ++i) {
        const DataBlock& record = DataRecord(i);
        const uint16_t paragraphs = uint16_t((record.Size() + 15) / 16);
        const bool inside = InsideOwnBlock(record.Ptr().seg, paragraphs, psp);
        allInside = allInside && inside;
        PutText(record.Name());
        Put(' ');
        PutHex(record.Ptr().seg, 4);
        Put(' ');
        PutDecimal(paragraphs);
        PutText(inside ? " inside\r\n" : " OUTSIDE\r\n");
    }
    PutText(allInside ? "every record inside\r\n" : "a record outside\r\n");
    WriteOutput("RECORDS.TXT");
    Halt(allInside ? 0 : 1);
}

// The first word of the command line in the PSP, upper case.
bool Asked(const char* word, uint16_t psp)
{
    const FarPtr tail{psp, 0x81};
    const uint8_t length = PeekB({psp, 0x80});
    uint8_t at = 0;
    while (at < length && PeekB(tail + at) == ' ') ++at;
    for (; *word != 0; ++word, ++at) {
        if (at >= length) return false;
        uint8_t c = PeekB(tail + at);
        if (c >= 'a' && c <= 'z') c = uint8_t(c - 'a' + 'A');
        if (c != uint8_t(*word)) return false;
    }
    return at >= length || PeekB(tail + at) == ' ' || PeekB(tail + at) == '\r';
}

}  // namespace

extern "C" uint16_t RealPspSegment;

void DosProgramClear() { OutputLength = 0; }

void DosProgramBody()
{
    if (Asked("PROFILE", RealPspSegment)) Profile();
    else if (Asked("TEXT", RealPspSegment)) TextScreen();
    else if (Asked("RECORDS", RealPspSegment)) Records(RealPspSegment);
    else if (Asked("KEYZONE", RealPspSegment)) KeyzoneMain();  // links Keyzone's records in
    else Fail("usage: KZINFO PROFILE | KZINFO TEXT | KZINFO RECORDS");
    Halt(0);
}

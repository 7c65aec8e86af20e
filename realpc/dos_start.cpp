// realpc/dos_start.cpp: the loader's work that DOS leaves to the program, then the program.
//
// DOS gives an EXE all free memory in one block. The block is cut down to the image (code,
// data, stack) with 4Ah; the largest block left is then asked for with 48h and holds the
// data records (each on paragraphs of its own, zeroed, laid out as on the emulated PC) and,
// above them, the heap.
#include "platform/dos_calls.h"
#include "platform/interrupts.h"
#include "platform/loader.h"
#include "platform/runtime.h"
#include "realpc/program_entry.h"
#include "realpc/realpc.h"

extern "C" char __data_segment_end[];  // realpc/dos_exe.ld: the end of the stacks

uint16_t RealDataSegment, RealPspSegment;

namespace {

constexpr uint8_t DosResize = 0x4A, DosAllocate = 0x48;
constexpr uint8_t NotEnoughMemory = 8;  // DOS error 8, as the run-time error's exit code

uint16_t Paragraphs(uint32_t bytes) { return static_cast<uint16_t>((bytes + 15) / 16); }

void ZeroFar(uint32_t linear, uint32_t bytes)
{
    for (uint32_t i = 0; i < bytes; ++i) PokeB({static_cast<uint16_t>((linear + i) >> 4), uint16_t((linear + i) & 15)}, 0);
}

[[noreturn]] void NoMemory()
{
    const char text[] = "Keyzone: pas assez de m\x82moire";  // "not enough memory", code page 850
    WriteStandardOutput(text, sizeof text - 1);
    WriteStandardOutput("\r\n", 2);
    EndProgram(NotEnoughMemory);
}

}  // namespace

extern "C" [[noreturn]] void RealPcStart()
{
    const uint16_t imageEnd = uint16_t(RealDataSegment + Paragraphs(reinterpret_cast<uintptr_t>(__data_segment_end)));
    Regs r;
    r.AX = MakeWord(DosResize, 0);
    r.ES = RealPspSegment;
    r.BX = uint16_t(imageEnd - RealPspSegment);
    Intr(DosInterrupt, r);
    if (r.flags & CarryFlag) NoMemory();

    r = {};
    r.AX = MakeWord(DosAllocate, 0);
    r.BX = 0xFFFF;  // always refused: BX comes back as the largest block there is
    Intr(DosInterrupt, r);
    const uint16_t paragraphs = r.BX;
    if (paragraphs == 0) NoMemory();
    r.AX = MakeWord(DosAllocate, 0);
    r.BX = paragraphs;
    Intr(DosInterrupt, r);
    if (r.flags & CarryFlag) NoMemory();
    const uint16_t block = r.AX;
    const uint16_t blockEnd = uint16_t(block + paragraphs);

    SetProgramDataArea(block, blockEnd);
    const DataSegmentExtent records = ProgramDataExtent();
    ZeroFar(records.linear, records.bytes);
    const uint16_t heap = uint16_t(block + Paragraphs(records.bytes));
    StartRunTimeLibrary(heap, uint32_t(blockEnd - heap) * 16);

    DosProgramClear();
    DosProgramBody();
    Halt(0);
}

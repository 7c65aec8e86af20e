// vesa2/row_writer.cpp: runs of screen bytes into video memory through the 64 KiB write
// window at A000h, moving the window a bank at a time, and the depth dispatch in front.
#include "vesa2/row_writer.h"

#include <algorithm>

#include "vesa2/pixel_conversion.h"
#include "vesa2/vesa2.h"

constexpr uint16_t WindowSegment = 0xA000;  // whichever window writes, it shows here
constexpr uint32_t BankBytes = 0x10000;
// Banks are counted in a byte, so nothing past the 256th bank can be reached; a run
// meant for beyond would land in a wrapped-round bank, over what is on the screen.
constexpr uint32_t BankCount = 256;
constexpr uint64_t ReachableBytes = uint64_t(BankCount) * BankBytes;
constexpr uint32_t SegmentBytes = 0x10000;
constexpr uint32_t TripleBytes = 3;

static void ShowWriteBank(uint8_t bank)
{
    WriteBank = bank;
    // With one window for both, moving it moves what reads see as well.
    if (WriteWindow == ReadWindow) ReadBank = bank;
    SetWindowPosition(WriteWindow, static_cast<uint16_t>(bank << GranularityShift));
}

// n bytes from src to video memory at address. NOTE: callers keep n at most 64 KiB and
// the run inside ReachableBytes, so it touches at most two banks.
static void WriteRun(uint32_t address, uint32_t n, FarPtr src)
{
    const auto startBank = static_cast<uint8_t>(address / BankBytes);
    const auto offset = static_cast<uint16_t>(address % BankBytes);
    if (startBank != WriteBank) ShowWriteBank(startBank);

    // The bank of the byte just past the run: a run that ends flush with its bank takes
    // the split path with nothing left over and leaves the next bank showing, which
    // the next row, starting there, then finds selected.
    const uint32_t endBank = (address + n) / BankBytes;
    const FarPtr window{WindowSegment, offset};
    if (endBank == WriteBank) {
        const uint32_t groups = n / 4;
        for (uint32_t i = 0; i < groups; ++i) PokeD(window + 4 * i, PeekD(src + 4 * i));
        for (uint32_t i = groups * 4; i < n; ++i) PokeB(window + i, PeekB(src + i));
        return;
    }
    const uint32_t first = endBank * BankBytes - address;
    for (uint32_t i = 0; i < first; ++i) PokeB(window + i, PeekB(src + i));
    if (endBank >= BankCount) return;  // ended flush with the last bank we can name
    ShowWriteBank(static_cast<uint8_t>(endBank));
    const FarPtr rest{WindowSegment, 0};
    for (uint32_t i = first; i < n; ++i) PokeB(rest + (i - first), PeekB(src + i));
}

// Pixels of bytesPerPixel each that src can supply before its offset wraps round the
// segment: the rest would be read again from the segment's start.
static uint32_t PixelsInSegment(FarPtr src, uint32_t count, uint32_t bytesPerPixel)
{
    return std::min(count, (SegmentBytes - src.off) / bytesPerPixel);
}

static uint64_t PixelIndex(uint16_t x, uint16_t y)
{
    return uint64_t(y) * XResolution() + x;
}

// count pixels of screen bytes from pixel index on, cut where video memory stops being
// reachable. count * bytesPerPixel stays within one segment of src.
static void WritePixels(uint64_t pixel, uint32_t count, FarPtr src, uint32_t bytesPerPixel)
{
    const uint64_t address = pixel * bytesPerPixel;
    if (address >= ReachableBytes) return;
    const auto room = static_cast<uint32_t>((ReachableBytes - address) / bytesPerPixel);
    WriteRun(static_cast<uint32_t>(address), std::min(count, room) * bytesPerPixel, src);
}

static void WriteRow(uint16_t x, uint16_t y, uint16_t count, FarPtr bytes, uint32_t bytesPerPixel)
{
    WritePixels(PixelIndex(x, y), PixelsInSegment(bytes, count, bytesPerPixel), bytes, bytesPerPixel);
}

void WriteRow8(uint16_t x, uint16_t y, uint16_t count, FarPtr bytes) { WriteRow(x, y, count, bytes, 1); }
void WriteRow15(uint16_t x, uint16_t y, uint16_t count, FarPtr bytes) { WriteRow(x, y, count, bytes, 2); }
void WriteRow16(uint16_t x, uint16_t y, uint16_t count, FarPtr bytes) { WriteRow(x, y, count, bytes, 2); }
void WriteRow24(uint16_t x, uint16_t y, uint16_t count, FarPtr bytes) { WriteRow(x, y, count, bytes, 3); }
void WriteRow32(uint16_t x, uint16_t y, uint16_t count, FarPtr bytes) { WriteRow(x, y, count, bytes, 4); }

using Conversion = void (*)(FarPtr triples, uint32_t count);

// Converts and writes a bufferful of pixels at a time, so that no row, however long,
// is converted past the end of StagingBuffer.
static void WriteConverted(uint16_t x, uint16_t y, uint16_t count, FarPtr triples,
                           Conversion convert, uint32_t bytesPerPixel)
{
    const uint64_t start = PixelIndex(x, y);
    const uint32_t total = PixelsInSegment(triples, count, TripleBytes);
    const uint32_t perBuffer = StagingBytes / bytesPerPixel;
    uint32_t done = 0;
    do {
        const uint32_t piece = std::min(total - done, perBuffer);
        convert(triples + TripleBytes * done, piece);
        WritePixels(start + done, piece, StagingBuffer.Ptr(), bytesPerPixel);
        done += piece;
    } while (done < total);
}

void EcritBlocVesa(uint16_t x, uint16_t y, uint16_t count, FarPtr pixels)
{
    switch (BitsPerPixel()) {
    case 8: WriteRow8(x, y, count, pixels); break;
    case 15: WriteConverted(x, y, count, pixels, ConvertTo15, 2); break;
    case 16: WriteConverted(x, y, count, pixels, ConvertTo16, 2); break;
    case 24: WriteRow24(x, y, count, pixels); break;
    case 32: WriteConverted(x, y, count, pixels, ExpandTo32, 4); break;
    default: break;  // planar and other depths: nothing we know how to draw
    }
}

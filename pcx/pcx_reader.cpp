// pcx/pcx_reader.cpp: the buffered reader. With room on the heap, a picture of up to 64 KiB
// comes in with one block read and every byte after that is a memory access.
#include "pcx/pcx_reader.h"

#include "errors/fatal.h"
#include "text/cp850.h"

namespace {

constexpr uint32_t MinimumFreeBytes = 256;
// The size of a block read is a 16-bit count, so a buffer of 64 KiB would not fit one.
constexpr uint32_t LargestBuffer = 65535;

}  // namespace

FileVar ReaderFile;
FarPtr ReadBuffer;
uint16_t ReadBufferSize;
int32_t ReadLimit;
uint16_t ReadFill;
uint16_t ReadIndex;
uint8_t ReadAtEnd;

void ClearReaderState()
{
    ReaderFile = FileVar{};
    ReadBuffer = FarPtr{};
    ReadBufferSize = 0;
    ReadLimit = 0;
    ReadFill = 0;
    ReadIndex = 0;
    ReadAtEnd = 0;
}

// Continues where the file stands, which is where the last fill ended: the reader never
// seeks. It never asks for a byte at or past the limit, so a read only fails for a
// device fault, and then the file layer ends the program.
void FillReadBuffer()
{
    const int64_t position = FilePos(ReaderFile);
    int64_t n = ReadBufferSize;
    if (position + n > ReadLimit) n = ReadLimit - position;
    if (n <= 0) {
        ReadAtEnd = 1;
        return;
    }
    const auto count = static_cast<uint16_t>(n);
    BlockRead(ReaderFile, ReadBuffer, count);
    ReadFill = count;
    ReadIndex = 0;
}

void ReaderOpen(int32_t limit)
{
    // All free bytes together, not the largest piece: a heap in pieces gets past this
    // test and then ends the program in GetMem.
    const uint32_t freeBytes = MemAvail();
    if (freeBytes < MinimumFreeBytes)
        FatalErrorDetail("l'allouage du tampon de lecture dans le fichier"_cp,
                         "Mémoire libre insuffisante"_cp,
                         "manque:"_cp + DecimalText(MinimumFreeBytes - freeBytes) + " octets"_cp);

    const int32_t fileSize = FileSize(ReaderFile);
    uint32_t size = freeBytes;
    if (fileSize >= 0 && static_cast<uint32_t>(fileSize) < size) size = static_cast<uint32_t>(fileSize);
    if (size > LargestBuffer) size = LargestBuffer;
    ReadBufferSize = static_cast<uint16_t>(size);
    ReadBuffer = GetMem(ReadBufferSize);

    ReadLimit = limit < 0 ? fileSize : limit;
    ReadAtEnd = 0;
    FillReadBuffer();
}

void ReaderClose() { FreeMem(ReadBuffer, ReadBufferSize); }

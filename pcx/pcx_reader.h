// pcx/pcx_reader.h: the buffered byte reader under the picture decoder. It hands out the
// bytes of ReaderFile one at a time, from where the file stands up to a limit, out of one
// heap block sized by the free heap and the file, and 0 once those bytes are used up.
#pragma once
#include <cstdint>

#include "platform/far_ptr.h"
#include "platform/runtime.h"

// The picture file: opened, read for its header and palette, and closed by ShowPcxImage;
// the reader only asks its size and position and reads blocks from it.
extern FileVar ReaderFile;
extern FarPtr ReadBuffer;        // heap block, offset 0; holds the last fill
extern uint16_t ReadBufferSize;  // 1 to 65535, fixed by ReaderOpen
extern int32_t ReadLimit;        // file position the reader never reads, nor anything after it
extern uint16_t ReadFill;        // bytes the last fill put into ReadBuffer
extern uint16_t ReadIndex;       // next byte of ReadBuffer to hand out
extern uint8_t ReadAtEnd;        // 1 once nothing before ReadLimit is left

// ReaderFile must be open and stand at the first byte to hand out. A negative limit means
// the size of the file. Less than 256 free heap bytes ends the program with a report.
void ReaderOpen(int32_t limit);
void ReaderClose();        // gives ReadBuffer back; the file is left alone

// The next fill of ReadBuffer from the file, or ReadAtEnd set when nothing is left.
void FillReadBuffer();

// 0 on every call once the bytes before ReadLimit are used up. Inline, since it is called
// for every byte of a picture: the next block comes in as soon as the last byte of this
// one goes out, and the byte in hand is still returned when that finds nothing more.
inline uint8_t ReaderNextByte()
{
    if (ReadAtEnd) return 0;
    const uint8_t b = PeekB(ReadBuffer + ReadIndex);
    ++ReadIndex;
    if (ReadIndex >= ReadFill) FillReadBuffer();
    return b;
}

void ClearReaderState();   // zeroes this file's variables (part of ClearPcxState)

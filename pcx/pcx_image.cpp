// pcx/pcx_image.cpp: the PCX header tests, the line decoder and the palette. Lines are
// decoded whole into PcxLineBuffer and written with one EcritBlocVesa call each.
#include "pcx/pcx_image.h"

#include "errors/fatal.h"
#include "errors/file_open.h"
#include "gfx13/palette.h"
#include "pcx/pcx_reader.h"
#include "platform/runtime.h"
#include "text/cp850.h"
#include "vesa2/row_writer.h"
#include "vesa2/vesa2.h"

namespace {

constexpr uint16_t HeaderBytes = 128;
// Header fields by offset; Xmax and Ymax are little-endian words.
constexpr uint16_t ManufacturerAt = 0, VersionAt = 1, EncodingAt = 2, BitsPerPixelAt = 3;
constexpr uint16_t XmaxAt = 8, YmaxAt = 10, NPlanesAt = 65;

constexpr uint8_t ZsoftManufacturer = 10;
constexpr uint8_t PaintbrushVersion = 5;
constexpr uint8_t RunLengthEncoding = 1;

constexpr uint16_t PaletteBytes = 768;  // 256 entries of red, green, blue, 0 to 255 each
constexpr uint8_t RunMark = 0xC0;       // two top bits set: a run, its length in the rest
constexpr uint8_t RunLengthBits = 0x3F;

// Where a line is wider than the buffer holds, the decoder still takes every value of
// it, so the next line starts at its own bytes, but keeps only those that fit, and only
// the part of the line that the buffer holds is written.
constexpr uint16_t WidestPalettedLine = PcxLineBufferBytes;     // 29184 pixels
constexpr uint16_t WidestTrueColourLine = PcxLineBufferBytes / 3;  // 9728 pixels

void StoreValue(FarPtr line, uint32_t at, uint8_t v)
{
    if (at < PcxLineBufferBytes) PokeB(line + at, v);
}

// One plane of width values; value j goes to byte first + step * j of the line. A run is
// not cut at the width: its values past the last one land behind the line, unseen, and
// the next plane starts afresh with the next byte of the file. The count is kept in 32
// bits so that a run at the end of a line 65534 wide cannot wrap it.
void DecodePlane(FarPtr line, uint32_t first, uint32_t step, uint16_t width)
{
    uint32_t count = 0;
    uint32_t at = first;  // first + step * count, kept as a running sum
    do {
        const uint8_t b = ReaderNextByte();
        if (b >= RunMark) {
            // A run of length 0 (C0h) still uses up its value byte.
            const uint8_t n = b & RunLengthBits;
            const uint8_t v = ReaderNextByte();
            for (uint8_t k = 0; k < n; ++k, at += step) StoreValue(line, at, v);
            count += n;
        } else {
            StoreValue(line, at, b);
            at += step;
            ++count;
        }
    } while (count < width);
}

CountedString HeaderProblem(uint8_t depth)
{
    if (PeekB(PcxHeader.Ptr() + ManufacturerAt) != ZsoftManufacturer)
        return "Cette image n'est pas au format Zsoft Paintbrush (.pcx)"_cp;
    if (PeekB(PcxHeader.Ptr() + VersionAt) != PaintbrushVersion)
        return "Version de l'image non supportée (demandée : 3.0)"_cp;
    if (PeekB(PcxHeader.Ptr() + EncodingAt) != RunLengthEncoding) return "Compression inconnu"_cp;
    // 4 bits pass although the text names only 8 and 24: such a picture is shown as
    // nothing at all, without a report.
    if (depth != 4 && depth != 8 && depth != 24)
        return "Seules les images en 8 et 24 bits/pixel sont supportées"_cp;
    return CountedString{};
}

// Where the palette starts: DOS keeps sizes and positions in 32 bits and the file layer
// hands them out as signed, so the difference is taken in those 32 bits, wrapping as the
// PC's arithmetic does; a file of 2 GiB or more thus gives the position DOS means.
int32_t BeforePalette(int32_t fileSize)
{
    return static_cast<int32_t>(static_cast<uint32_t>(fileSize) - PaletteBytes);
}

// The picture's colours are 8-bit; the DAC takes 6.
void LoadPalette(int32_t fileSize)
{
    const FarPtr table = PcxLineBuffer.Ptr();
    Seek(ReaderFile, BeforePalette(fileSize));
    BlockRead(ReaderFile, table, PaletteBytes);
    for (uint16_t i = 0; i < PaletteBytes; ++i) PokeB(table + i, static_cast<uint8_t>(PeekB(table + i) >> 2));
    SetPaletteRange(table, 0, 256);
}

}  // namespace

DataBlock PcxHeader{"PcxHeader", HeaderBytes};
DataBlock PcxLineBuffer{"PcxLineBuffer", PcxLineBufferBytes};

void ClearPcxState() { ClearReaderState(); }

void ShowPcxImage(int16_t x, int16_t y, CountedString name)
{
    CountedString working = name;
    const uint8_t result = OpenWithDefaultExt(ReaderFile, 0, working, "pcx"_cp);
    CheckFileResult(result, "l'affichage d'une image PCX"_cp, working);

    BlockRead(ReaderFile, PcxHeader.Ptr(), HeaderBytes);
    const FarPtr header = PcxHeader.Ptr();
    const auto depth = static_cast<uint8_t>(PeekB(header + BitsPerPixelAt) * PeekB(header + NPlanesAt));
    const CountedString problem = HeaderProblem(depth);
    if (!problem.Empty())
        FatalError("l'affichage de l'image PCX '"_cp + working + "'"_cp, problem);

    // The smallest even number above Xmax, in 16 bits; Xmin plays no part.
    const uint16_t xmax = PeekW(header + XmaxAt);
    const uint16_t ymax = PeekW(header + YmaxAt);
    const auto width = static_cast<uint16_t>((xmax & 1) != 0 ? xmax + 1 : xmax + 2);

    // NOTE: the differences are unsigned, so a picture larger than the screen gets a start
    // near 32768, not a negative one. A taller one then has no row on the screen and none
    // is drawn; a wider one's rows start far to the right and run on into the lines below.
    uint16_t left = static_cast<uint16_t>(x);
    uint16_t top = static_cast<uint16_t>(y);
    if (x < 0) left = static_cast<uint16_t>(static_cast<uint16_t>(XResolution() - width) / 2);
    if (y < 0) top = static_cast<uint16_t>(static_cast<uint16_t>(YResolution() - ymax) / 2);

    const int32_t fileSize = FileSize(ReaderFile);
    // An 8-bit picture's data stop where its palette begins.
    ReaderOpen(depth == 8 ? BeforePalette(fileSize) : -1);

    // The row writer reads a pixel from the buffer as one byte in an 8-bit mode and as a
    // triple in every other, whatever the picture's depth, so the mode cuts the line too:
    // else a wide 8-bit picture in a true-colour mode would have its rows read from past
    // the end of the buffer.
    const uint16_t widestForMode = BitsPerPixel() == 8 ? WidestPalettedLine : WidestTrueColourLine;
    // A row that starts below the screen's last line is never seen, nor is any after it,
    // so drawing stops there: else a header alone, claiming 65536 rows of 65534 pixels,
    // would keep the program writing zeros where nothing shows for hours.
    const uint16_t screenRows = YResolution();

    // A picture whose last row would lie past 65535 has no row drawn at all. The row is
    // counted in 32 bits so that a last row of 65535 ends the loop.
    const auto last = static_cast<uint16_t>(top + ymax);
    if (top <= last && depth != 4) {
        const FarPtr line = PcxLineBuffer.Ptr();
        // Once the data have run out every value is 0, so the first line decoded from
        // nothing serves every row after it, and the rest need no decoding.
        bool blankLine = false;
        for (uint32_t row = top; row <= last && row < screenRows; ++row) {
            const bool fromNothing = ReadAtEnd != 0;
            uint16_t shown = width;
            if (depth == 8) {
                if (!blankLine) DecodePlane(line, 0, 1, width);
                if (shown > WidestPalettedLine) shown = WidestPalettedLine;
            } else {
                // Red, green, blue planes into each pixel's bytes 2, 1, 0: blue comes first
                // in memory, as the row writer takes true-colour pixels.
                if (!blankLine)
                    for (uint32_t plane = 0; plane < 3; ++plane) DecodePlane(line, 2 - plane, 3, width);
                if (shown > WidestTrueColourLine) shown = WidestTrueColourLine;
            }
            blankLine = fromNothing;
            if (shown > widestForMode) shown = widestForMode;
            EcritBlocVesa(left, static_cast<uint16_t>(row), shown, line);
        }
    }

    if (depth == 8) LoadPalette(fileSize);
    Close(ReaderFile);
    ReaderClose();
}

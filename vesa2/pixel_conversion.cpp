// vesa2/pixel_conversion.cpp: the 15-, 16- and 32-bit screen pixels made from blue,
// green, red bytes. The mode's colour masks are not consulted: these are the layouts
// every card we draw on uses (5-5-5 with bit 15 clear, 5-6-5, and B, G, R, 0).
#include "vesa2/pixel_conversion.h"

#include "vesa2/row_writer.h"

DataBlock StagingBuffer{"StagingBuffer", StagingBytes};

// The two parts of each byte never overlap, so + is a plain bit union here.
void ConvertTo15(FarPtr triples, uint32_t count)
{
    const FarPtr out = StagingBuffer.Ptr();
    for (uint32_t k = 0; k < count; ++k) {
        const uint8_t b0 = PeekB(triples + 3 * k);
        const uint8_t b1 = PeekB(triples + 3 * k + 1);
        const uint8_t b2 = PeekB(triples + 3 * k + 2);
        PokeB(out + 2 * k, static_cast<uint8_t>((b0 >> 3) + static_cast<uint8_t>((b1 >> 3) << 5)));
        PokeB(out + 2 * k + 1, static_cast<uint8_t>((b1 >> 6) + ((b2 >> 3) << 2)));
    }
}

void ConvertTo16(FarPtr triples, uint32_t count)
{
    const FarPtr out = StagingBuffer.Ptr();
    for (uint32_t k = 0; k < count; ++k) {
        const uint8_t b0 = PeekB(triples + 3 * k);
        const uint8_t b1 = PeekB(triples + 3 * k + 1);
        const uint8_t b2 = PeekB(triples + 3 * k + 2);
        PokeB(out + 2 * k, static_cast<uint8_t>((b0 >> 3) + static_cast<uint8_t>((b1 >> 2) << 5)));
        PokeB(out + 2 * k + 1, static_cast<uint8_t>((b1 >> 5) + (b2 & 0xF8)));
    }
}

void ExpandTo32(FarPtr triples, uint32_t count)
{
    const FarPtr out = StagingBuffer.Ptr();
    for (uint32_t k = 0; k < count; ++k) {
        PokeB(out + 4 * k, PeekB(triples + 3 * k));
        PokeB(out + 4 * k + 1, PeekB(triples + 3 * k + 1));
        PokeB(out + 4 * k + 2, PeekB(triples + 3 * k + 2));
        PokeB(out + 4 * k + 3, 0);
    }
}

// tools/keyzone_picture/palette.cpp: the colours, chosen as VGA DAC values (0 to 63).
#include "tools/keyzone_picture/palette.h"

namespace {

using Dac = DacTriple;

// The background is a middle blue, dark enough for white and yellow texts and light enough
// for the black prompt; the ON yellow stands apart from the white of "off".
constexpr Dac Black{0, 0, 0};
constexpr Dac Case{12, 12, 14};
constexpr Dac Yellow{63, 63, 21};
constexpr Dac White{63, 63, 63};
constexpr Dac Background{15, 30, 44};

void Put(std::array<uint8_t, 768>& palette, unsigned index, Dac c)
{
    // The viewer shifts each byte right by 2; widening v to v * 4 + v / 16 gives that back
    // exactly and lets other viewers show the full 0 to 255 range.
    palette[3 * index + 0] = static_cast<uint8_t>(c.red << 2 | c.red >> 4);
    palette[3 * index + 1] = static_cast<uint8_t>(c.green << 2 | c.green >> 4);
    palette[3 * index + 2] = static_cast<uint8_t>(c.blue << 2 | c.blue >> 4);
}

}  // namespace

std::array<uint8_t, 768> KeyzonePalette()
{
    std::array<uint8_t, 768> palette{};
    // The viewer's key-up red and its Pause yellow: with these the first frame of the
    // viewer shows what the picture already showed, so nothing flashes when it starts.
    for (unsigned i = FirstKeyIndex; i <= LastKeyIndex; ++i) Put(palette, i, KeyUpColour);
    Put(palette, PauseColourIndex, PauseOffColour);
    Put(palette, PromptColour, Black);
    Put(palette, CaseColour, Case);
    Put(palette, LegendColour, Black);
    Put(palette, LockOnColour, Yellow);
    Put(palette, LabelColour, White);
    Put(palette, BackgroundColour, Background);
    return palette;
}

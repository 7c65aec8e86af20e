// app/viewer_colours.h: the palette entries that the viewer and the keyboard picture
// share, as data only: the keys it recolours on every pass and the colours it gives them,
// and the entries its texts are drawn in. The picture tool, the window's trace and the
// tests read the same values here.
#pragma once
#include <cstdint>

// Keys are painted in the palette entry of their scan index, 1 to 222, and recoloured on
// every pass; Pause's entry shows the pause toggle instead of a key held.
constexpr uint8_t FirstKeyIndex = 1;
constexpr uint8_t LastKeyIndex = 222;
constexpr uint8_t PauseColourIndex = 100;

struct DacTriple {
    uint8_t red, green, blue;  // VGA DAC values, 0 to 63
    friend constexpr bool operator==(DacTriple, DacTriple) = default;
};
constexpr DacTriple KeyUpColour{63, 0, 0};
constexpr DacTriple KeyHeldColour{0, 63, 0};
constexpr DacTriple PauseOffColour{63, 63, 0};
constexpr DacTriple PauseOnColour{63, 63, 63};

// Entries the picture sets aside for the viewer's texts, which it never recolours.
constexpr uint8_t PromptInk = 0;      // "Pressez une touche"
constexpr uint8_t OverrunPaper = 0;   // behind "TAMPON PLEIN"
constexpr uint8_t LockOnInk = 253;    // "ON "
constexpr uint8_t LabelInk = 254;     // the labels, "off", the character line, "TAMPON PLEIN"
constexpr uint8_t ValuePaper = 255;   // behind the values the viewer rewrites

// app/viewer.cpp: the viewer loop. The keyboard interrupt changes the driver state at any
// moment; the loop only reads single bytes of it and takes characters through
// ReadKeyChar, which guards the buffer itself.
#include "app/viewer.h"

#include "app/viewer_colours.h"
#include "app/viewer_lines.h"
#include "gfx13/bitmap_text.h"
#include "gfx13/palette.h"
#include "gfx13/screen13.h"
#include "keyboard/kbd_driver.h"
#include "platform/ports.h"
#include "text/cp850.h"

DataBlock KeyColours{"KeyColours", 256 * 3};

// The viewer's only state is KeyColours, which the loader zeroes with the rest of the data
// segment; there are no module-level variables to reset.
void ClearAppState() {}

constexpr uint8_t EscapeKey = 1;

// By the flag's value: text number f for flag f.
constexpr CountedString LockTexts[2] = {"off"_cp, "ON "_cp};
constexpr CountedString OverrunText = "TAMPON PLEIN"_cp;
constexpr CountedString OverrunBlank = "            "_cp;
static_assert(OverrunText.length == OverrunChars && OverrunBlank.length == OverrunChars);

struct Label {
    int16_t x, y;
    CountedString text;
    uint8_t ink;
};
// The lock labels pad their names so that every colon stands in column 12 and every "ON"
// at x = 112, where the loop writes the values over it. In the character line, "???"
// starts at x = 104 and the "?" between the quotes stands at x = 160.
const Label Labels[] = {
    {0, LockLineY[0], "Majuscule   : ON"_cp, LabelInk},
    {0, LockLineY[1], "Verrouille  : ON"_cp, LabelInk},
    {0, LockLineY[2], "Arrêt défil : ON"_cp, LabelInk},
    {0, LockLineY[3], "Insertion   : ON"_cp, LabelInk},
    {0, CharLineY, "Code ASCII = ??? - \"?\""_cp, LabelInk},
    {0, 184, "->"_cp, LabelInk},
    {24, 184, "Pressez une touche"_cp, PromptInk},
};

void DrawLabels()
{
    for (const Label& l : Labels) DrawTextTransparent(l.x, l.y, l.text, l.ink);
}

static void SetKeyColour(uint8_t index, DacTriple c)
{
    const FarPtr entry = KeyColours.Ptr() + 3u * index;
    PokeB(entry, c.red);
    PokeB(entry + 1, c.green);
    PokeB(entry + 2, c.blue);
}

static void ComputeKeyColours()
{
    for (unsigned i = FirstKeyIndex; i <= LastKeyIndex; ++i) {
        const auto index = static_cast<uint8_t>(i);
        if (index == PauseColourIndex)
            SetKeyColour(index, KeyDown[PauseToggleIndex] != 0 ? PauseOnColour : PauseOffColour);
        else
            SetKeyColour(index, KeyDown[index] != 0 ? KeyHeldColour : KeyUpColour);
    }
}

static void DrawLockLine(int16_t y, uint8_t flag)
{
    // The driver keeps its flags at 0 or 1; anything else is shown as on rather than read
    // past the two texts.
    const uint8_t on = flag != 0 ? 1 : 0;
    DrawTextOpaque(LockValueX, y, LockTexts[on], on ? LockOnInk : LabelInk, ValuePaper);
}

static void ShowOverrun()
{
    DrawTextOpaque(OverrunX, OverrunY, OverrunText, LabelInk, OverrunPaper);
    // Nothing else moves until the driver has taken the next key byte: it clears the flag.
    while (KeyOverrun != 0) hlt();
    DrawTextOpaque(OverrunX, OverrunY, OverrunBlank, LabelInk, ValuePaper);
}

void RunViewer()
{
    for (;;) {
        // Colours first, so that the upload can follow the retrace wait at once and the
        // 666 bytes reach the DAC while the screen is blank.
        ComputeKeyColours();
        WaitRetrace();
        SetPaletteRange(KeyColours.Ptr() + 3u * FirstKeyIndex, FirstKeyIndex, LastKeyIndex);
        DrawLockLine(LockLineY[0], UpperCase);
        DrawLockLine(LockLineY[1], NumLockOn);
        DrawLockLine(LockLineY[2], ScrollLockOn);
        DrawLockLine(LockLineY[3], InsertOn);
        if (KeyOverrun != 0) ShowOverrun();
        // One character a pass, so a burst of typing shows every character in turn.
        if (KeyAvailable()) ShowLastChar(ReadKeyChar());
        if (KeyDown[EscapeKey] != 0) return;
    }
}

// c in decimal, right-aligned in three characters.
static CountedString CodeText(uint8_t c)
{
    const CountedString digits = DecimalText(c);
    CountedString padded;
    for (unsigned i = digits.length; i < 3; ++i) padded.Append(' ');
    return padded + digits;
}

void ShowLastChar(uint8_t c)
{
    WaitRetrace();
    DrawTextOpaque(CodeX, CharLineY, CodeText(c), LabelInk, ValuePaper);
    // Control codes such as 13 are drawn as their glyphs, never obeyed.
    DrawTextOpaque(GlyphX, CharLineY, CharText(c), LabelInk, ValuePaper);
}

void ShutDown()
{
    // Text mode first: once the BIOS routine is back, nothing of ours draws again.
    SetTextMode();
    RemoveKeyboard();
}

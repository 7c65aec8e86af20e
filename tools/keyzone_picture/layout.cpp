// tools/keyzone_picture/layout.cpp: from quarter units to screen pixels, and the checks that
// keep an edited layout drawable.
#include "tools/keyzone_picture/layout.h"

#include <set>

#include "app/viewer_colours.h"
#include "support/keyboard_keys.h"
#include "tools/keyzone_picture/legend.h"
#include "tools/keyzone_picture/legend_font.h"

namespace {

// The keyboard is 22.5 units wide and 6.5 units high, in quarters. Across, a unit is 14
// pixels: 13 of key and one of gap. Down, it is 15: a key row is 14 pixels high, two lines
// of the 4x6 legend font and a pixel of key colour above and below them. Six such rows fit
// in the 96 lines above the viewer's texts only if the function row stands 4 pixels above
// the number row rather than half a key, so the rows below it are counted from their own
// top.
constexpr int Columns = 90, Rows = 26;  // quarter units
constexpr int Left = 3, Top = 2;        // pixel of the top left key
constexpr int NumberRowQuarter = 6, NumberRowTop = 20;
constexpr int CaseBorder = 2;
// Nothing may reach the line where the viewer centres "TAMPON PLEIN".
constexpr int FirstFreeRow = 96;

// A quarter unit is 3.5 pixels across, so keys of 1.25 units come out 16 or 17 pixels
// wide. Halves go to the even pixel counted from the keyboard's left edge: that gives both
// Ctrl keys and AltGr 17 pixels, the width of "Ctrl" in the small font with its margins.
constexpr int ColumnPixel(int q)
{
    const int half = 7 * q;  // in half pixels
    const int down = half / 2;
    return Left + (half % 2 == 1 && down % 2 == 1 ? down + 1 : down);
}
// Keys start and end on row boundaries, 4 quarters apart; a quarter in between would fall
// on a fraction of a pixel and is rounded down.
constexpr int RowPixel(int q)
{
    return q < NumberRowQuarter ? Top + 15 * q / 4 : NumberRowTop + 15 * (q - NumberRowQuarter) / 4;
}

static_assert(RowPixel(4) - 1 - RowPixel(0) == 14 && RowPixel(10) - 1 - RowPixel(6) == 14, "key rows are 14 pixels high");
static_assert(RowPixel(NumberRowQuarter) - (RowPixel(4) - 1) == 4, "the function row stands 4 pixels apart");
static_assert(ColumnPixel(Columns) - 1 + CaseBorder <= 320, "keyboard wider than the screen");
static_assert(RowPixel(Rows) - 1 + CaseBorder <= FirstFreeRow, "keyboard reaches the message line");

bool Overlap(const PixelRect& a, const PixelRect& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::string Name(const KeyCap& key) { return "key " + std::to_string(key.index); }

}  // namespace

PixelRect KeyPixels(const KeyCap& key)
{
    const int x = ColumnPixel(key.x), y = RowPixel(key.y);
    return {x, y, ColumnPixel(key.x + key.w) - 1 - x, RowPixel(key.y + key.h) - 1 - y};
}

PixelRect CasePixels()
{
    const int x = ColumnPixel(0) - CaseBorder, y = RowPixel(0) - CaseBorder;
    return {x, y, ColumnPixel(Columns) - 1 + CaseBorder - x, RowPixel(Rows) - 1 + CaseBorder - y};
}

std::vector<std::string> CheckLayout(std::span<const KeyCap> keys, const LegendFont& font)
{
    std::vector<std::string> problems;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const KeyCap& key = keys[i];
        if (key.index < FirstKeyIndex || key.index > LastKeyIndex)
            problems.push_back(Name(key) + ": index outside 1 to 222, the entries the viewer recolours");
        if (key.w == 0 || key.h == 0 || key.x + key.w > Columns || key.y + key.h > Rows)
            problems.push_back(Name(key) + ": outside the keyboard");
        const PixelRect cap = KeyPixels(key);
        for (std::size_t j = 0; j < i; ++j)
            if (keys[j].index != key.index && Overlap(cap, KeyPixels(keys[j])))
                problems.push_back(Name(key) + ": overlaps " + Name(keys[j]));
        if (key.legend.kind == LegendKind::Blank) continue;
        for (std::size_t j = 0; j < i; ++j)
            if (keys[j].index == key.index && keys[j].legend.kind != LegendKind::Blank)
                problems.push_back(Name(key) + ": two legends on one key");

        const PlacedLegend legend = PlaceLegend(key, font);
        for (const char32_t c : legend.missing)
            problems.push_back(Name(key) + ": no glyph for " + CodePointName(c) + " in the legend font");
        // The legend must leave a pixel of key colour around it, or it would run into the
        // case and the key would look cut.
        const PixelRect inside{cap.x + 1, cap.y + 1, cap.w - 2, cap.h - 2};
        bool fits = true;
        for (const LegendPart& part : legend.parts)
            for (const auto& [x, y] : part.pixels) fits = fits && inside.Contains(x, y);
        if (!fits) problems.push_back(Name(key) + ": legend does not fit");
        for (std::size_t a = 0; a < legend.parts.size(); ++a)
            for (std::size_t b = 0; b < a; ++b)
                if (Overlap(legend.parts[a].ink, legend.parts[b].ink))
                    problems.push_back(Name(key) + ": parts of its legend run into each other");
    }
    return problems;
}

std::vector<std::string> CheckKeys(std::span<const KeyCap> caps, std::span<const KeyboardKey> keys)
{
    std::vector<std::string> problems;
    std::set<uint8_t> painted;
    for (const KeyCap& cap : caps) {
        painted.insert(cap.index);
        bool known = false;
        for (const KeyboardKey& key : keys) known = known || key.scanIndex == cap.index;
        if (!known) problems.push_back(Name(cap) + ": no key of the keyboard has this index");
    }
    for (const KeyboardKey& key : keys)
        if (!painted.count(key.scanIndex))
            problems.push_back(std::string("the key ") + key.name + " (index " + std::to_string(key.scanIndex) +
                               ") is not in the picture");
    return problems;
}

// tools/keyzone_picture/layout.cpp: from quarter units to screen pixels, and the checks that
// keep an edited layout drawable.
#include "tools/keyzone_picture/layout.h"

#include "app/viewer_colours.h"
#include "tools/keyzone_picture/legend.h"

namespace {

// The keyboard is 22.5 units wide and 6.5 units high. A unit is 14 pixels across and 12
// down: mode 13h pixels are 1.2 times taller than wide on a 4:3 screen, so a letter key
// of 13 by 11 pixels looks square.
constexpr int Columns = 90, Rows = 26;  // quarter units
constexpr int Left = 3, Top = 8;        // pixel of the top left key
constexpr int CaseBorder = 2;
// Nothing may reach the line where the viewer centres "TAMPON PLEIN".
constexpr int FirstFreeRow = 96;

// A quarter unit is 3.5 pixels across, so keys of 1.25 units come out 16 or 17 pixels
// wide. Halves go to the even pixel counted from the keyboard's left edge: that gives both
// Ctrl keys and AltGr the 17 pixels that their two-glyph legends need.
constexpr int ColumnPixel(int q)
{
    const int half = 7 * q;  // in half pixels
    const int down = half / 2;
    return Left + (half % 2 == 1 && down % 2 == 1 ? down + 1 : down);
}
constexpr int RowPixel(int q) { return Top + 3 * q; }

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

std::vector<std::string> CheckLayout(std::span<const KeyCap> keys)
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
        const PixelRect ink = LegendInk(key.legend);
        if (ink.w == 0) continue;
        // The legend must leave a pixel of key colour around it, or it would run into the
        // case and the key would look cut.
        if (ink.w > cap.w - 2 || ink.h > cap.h - 2) {
            problems.push_back(Name(key) + ": legend does not fit");
            continue;
        }
        for (std::size_t j = 0; j < i; ++j)
            if (keys[j].index == key.index && !keys[j].legend.Empty())
                problems.push_back(Name(key) + ": two legends on one key");
    }
    return problems;
}

// tools/keyzone_picture/legend.cpp: laying out legends in the 8x8 font and the small font.
#include "tools/keyzone_picture/legend.h"

#include <algorithm>
#include <string_view>

#include "pc/fonts.h"
#include "text/cp850_table.h"

namespace {

using Pixels = std::vector<std::pair<int, int>>;

// A text's pixels from its own origin: the top left of the first cell for the 8x8 font,
// the pen on the baseline for the small font. cell is the box of the glyphs' bitmaps,
// blank rows included, so that characters can share a baseline.
struct Run {
    Pixels pixels;
    PixelRect ink{0, 0, 0, 0};
    PixelRect cell{0, 0, 0, 0};
};

PixelRect Box(const Pixels& pixels)
{
    if (pixels.empty()) return {0, 0, 0, 0};
    int left = pixels[0].first, right = left, top = pixels[0].second, bottom = top;
    for (const auto& [x, y] : pixels) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    }
    return {left, top, right - left + 1, bottom - top + 1};
}

Run LargeRun(const CountedString& text)
{
    Run run;
    for (unsigned i = 0; i < text.length; ++i)
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col)
                if (GlyphPixel(text.chars[i], col, row)) run.pixels.emplace_back(static_cast<int>(8 * i) + col, row);
    run.ink = Box(run.pixels);
    run.cell = {0, 0, static_cast<int>(8 * text.length), 8};
    return run;
}

Run SmallRun(std::u32string_view line, const LegendFont& font, std::vector<char32_t>& missing)
{
    Run run;
    int pen = 0, cellTop = 0, cellBottom = 0;
    for (const char32_t c : line) {
        const SmallGlyph* glyph = font.Find(c);
        if (glyph == nullptr) {
            missing.push_back(c);
            continue;
        }
        for (int row = 0; row < glyph->height; ++row)
            for (int col = 0; col < glyph->width; ++col)
                if (glyph->Ink(col, row)) run.pixels.emplace_back(pen + glyph->left + col, row - glyph->top);
        cellTop = std::min(cellTop, -glyph->top);
        cellBottom = std::max(cellBottom, glyph->height - glyph->top);
        pen += glyph->advance;
    }
    run.ink = Box(run.pixels);
    run.cell = {0, cellTop, pen, cellBottom - cellTop};
    return run;
}

Run SmallChar(uint8_t c, const LegendFont& font, std::vector<char32_t>& missing)
{
    const char32_t shown = Cp850Glyphs[c];
    return SmallRun(std::u32string_view(&shown, 1), font, missing);
}

LegendPart Moved(const Run& run, int dx, int dy)
{
    LegendPart part;
    for (const auto& [x, y] : run.pixels) part.pixels.emplace_back(x + dx, y + dy);
    part.ink = Box(part.pixels);
    return part;
}

LegendPart Centred(const Run& run, const PixelRect& cap)
{
    return Moved(run, cap.x + (cap.w - run.ink.w) / 2 - run.ink.x, cap.y + (cap.h - run.ink.h) / 2 - run.ink.y);
}

// Lines one blank row apart, each centred across the key and the whole block down it.
void PlaceLines(const std::vector<Run>& lines, const PixelRect& cap, PlacedLegend& placed)
{
    int height = -1;
    for (const Run& line : lines) height += line.ink.h + 1;
    int top = cap.y + (cap.h - height) / 2;
    for (const Run& line : lines) {
        placed.parts.push_back(Moved(line, cap.x + (cap.w - line.ink.w) / 2 - line.ink.x, top - line.ink.y));
        top += line.ink.h + 1;
    }
}

std::vector<Run> SmallLines(std::u32string_view text, const LegendFont& font, std::vector<char32_t>& missing)
{
    std::vector<Run> lines;
    for (;;) {
        const std::size_t end = text.find(U'\n');
        lines.push_back(SmallRun(text.substr(0, end), font, missing));
        if (end == std::u32string_view::npos) return lines;
        text.remove_prefix(end + 1);
    }
}

// The corners of a keycap. Down, the two rows of characters fill the key but for a pixel
// of key colour above and below, and the characters of a row share a baseline, so that
// accents and descenders keep their rows. Across they stand two pixels in: with one, an
// AltGr character and the plain one of the next key would read as a pair across the gap.
enum class Corner { TopLeft, BottomLeft, BottomRight };
constexpr int CornerInset = 2;

LegendPart InCorner(const Run& run, const PixelRect& cap, Corner corner)
{
    const int dx = corner == Corner::BottomRight ? cap.x + cap.w - CornerInset - (run.ink.x + run.ink.w)
                                                 : cap.x + CornerInset - run.ink.x;
    const int dy = corner == Corner::TopLeft ? cap.y + 1 - run.cell.y : cap.y + cap.h - 1 - (run.cell.y + run.cell.h);
    return Moved(run, dx, dy);
}

void PlaceCharacters(const Legend& legend, const PixelRect& cap, const LegendFont& font, PlacedLegend& placed)
{
    if (legend.shifted == 0 && legend.altGr == 0) {
        placed.parts.push_back(Centred(LargeRun(CharText(legend.plain)), cap));
        return;
    }
    const struct {
        uint8_t c;
        Corner corner;
    } corners[] = {{legend.shifted, Corner::TopLeft}, {legend.plain, Corner::BottomLeft}, {legend.altGr, Corner::BottomRight}};
    for (const auto& [c, corner] : corners)
        if (c != 0) placed.parts.push_back(InCorner(SmallChar(c, font, placed.missing), cap, corner));
}

}  // namespace

bool GlyphPixel(uint8_t c, int col, int row)
{
    // Bit 7 of each glyph row is the leftmost pixel, as in the BIOS font.
    return (RomFont8x8[c * 8 + row] >> (7 - col)) & 1;
}

PlacedLegend PlaceLegend(const KeyCap& key, const LegendFont& font)
{
    PlacedLegend placed;
    const Legend& legend = key.legend;
    const PixelRect cap = KeyPixels(key);
    switch (legend.kind) {
    case LegendKind::Blank: break;
    case LegendKind::Letter: placed.parts.push_back(Centred(LargeRun(CharText(legend.shifted)), cap)); break;
    case LegendKind::Characters: PlaceCharacters(legend, cap, font, placed); break;
    case LegendKind::Keypad:
        if (legend.words.empty()) {
            placed.parts.push_back(Centred(LargeRun(CharText(legend.numLock)), cap));
        } else {
            std::vector<Run> lines{SmallChar(legend.numLock, font, placed.missing)};
            for (Run& line : SmallLines(legend.words, font, placed.missing)) lines.push_back(std::move(line));
            PlaceLines(lines, cap, placed);
        }
        break;
    case LegendKind::Words: PlaceLines(SmallLines(legend.words, font, placed.missing), cap, placed); break;
    case LegendKind::Symbol: placed.parts.push_back(Centred(LargeRun(legend.symbol), cap)); break;
    }
    return placed;
}

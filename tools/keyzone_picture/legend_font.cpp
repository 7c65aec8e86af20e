// tools/keyzone_picture/legend_font.cpp: the glyphs of the legend font, out of its files.
#include "tools/keyzone_picture/legend_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>

#include "support/hex_text.h"

namespace {

using Library = std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)>;
using Face = std::unique_ptr<FT_FaceRec_, decltype(&FT_Done_Face)>;

std::string Why(const std::string& path, const std::string& what, FT_Error error)
{
    return path + ": " + what + " (FreeType error " + std::to_string(error) + ")";
}

// A 1-bit bitmap keeps 8 pixels a byte, bit 7 leftmost, each row pitch bytes on.
SmallGlyph TakeGlyph(const FT_GlyphSlot slot)
{
    // Everything is copied out of the slot, because FreeType reuses that slot for the next glyph
    // loaded from the face.
    SmallGlyph glyph;
    glyph.width = static_cast<int>(slot->bitmap.width);
    glyph.height = static_cast<int>(slot->bitmap.rows);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.advance = static_cast<int>(slot->advance.x >> 6);  // 26.6 fixed point
    // A glyph without pixels, such as a space, gets an empty ink vector and skips the loops, but
    // keeps its advance.
    glyph.ink.resize(static_cast<std::size_t>(glyph.width * glyph.height));
    for (int row = 0; row < glyph.height; ++row)
        for (int col = 0; col < glyph.width; ++col) {
            // Column 10, for example, is in byte 1 of its row and is shifted right by 7 - 2 = 5.
            // The pitch can exceed the bytes that the width needs, so rows cannot be found from
            // the width.
            const unsigned char byte = slot->bitmap.buffer[row * slot->bitmap.pitch + col / 8];
            glyph.ink[static_cast<std::size_t>(row * glyph.width + col)] = (byte >> (7 - col % 8)) & 1;
        }
    return glyph;
}

}  // namespace

// Goes through the faces in order and gathers their glyphs in one map; the first failure drops the
// whole font, and an empty list of paths gives an empty one.
Result<LegendFont> LegendFont::Load(const std::vector<std::string>& paths)
{
    FT_Library raw = nullptr;
    if (const FT_Error error = FT_Init_FreeType(&raw)) return Fail(Why("FreeType", "cannot start", error));
    // Owned from here on, so that each return below closes FreeType. Faces live inside the loop
    // and are therefore closed before the library.
    const Library library(raw, &FT_Done_FreeType);

    LegendFont font;
    for (const std::string& path : paths) {
        FT_Face rawFace = nullptr;
        if (const FT_Error error = FT_New_Face(library.get(), path.c_str(), 0, &rawFace))
            return Fail(Why(path, "cannot read the font", error));
        const Face face(rawFace, &FT_Done_Face);
        // The misc-fixed fonts are bitmaps of one size; anything scalable would be drawn at
        // a size of our choosing and could no longer be trusted to fit the keys.
        if (FT_IS_SCALABLE(face) || face->num_fixed_sizes != 1) return Fail(path + ": not a bitmap font of one size");
        if (const FT_Error error = FT_Select_Size(face.get(), 0)) return Fail(Why(path, "cannot select its size", error));
        // The codes walked below are then Unicode code points, the keys that Find looks up.
        if (const FT_Error error = FT_Select_Charmap(face.get(), FT_ENCODING_UNICODE))
            return Fail(Why(path, "has no Unicode character map", error));

        FT_UInt index = 0;
        // FreeType sets index to 0 when the characters run out, which ends the loop.
        for (FT_ULong c = FT_Get_First_Char(face.get(), &index); index != 0;
             c = FT_Get_Next_Char(face.get(), c, &index)) {
            const auto code = static_cast<char32_t>(c);
            if (font.glyphs_.contains(code)) continue;  // an earlier face has it
            if (const FT_Error error = FT_Load_Glyph(face.get(), index, FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO))
                return Fail(Why(path, "cannot render " + CodePointName(code), error));
            // TakeGlyph reads one bit per pixel and would misread any other format.
            if (face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
                return Fail(path + ": a glyph came out in shades, not in one colour");
            font.glyphs_.emplace(code, TakeGlyph(face->glyph));
        }
    }
    return font;
}

// The pointer leads into the font's own map, so it must not outlive the font.
const SmallGlyph* LegendFont::Find(char32_t c) const
{
    const auto it = glyphs_.find(c);
    return it == glyphs_.end() ? nullptr : &it->second;
}

std::string CodePointName(char32_t c) { return "U+" + HexText(c, 4); }

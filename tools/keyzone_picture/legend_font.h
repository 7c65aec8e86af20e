// tools/keyzone_picture/legend_font.h: the small font of the legends, the X11 misc-fixed
// bitmap fonts read with FreeType. Every glyph is taken out of the files at load, so the
// font is plain data afterwards and FreeType is closed again.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "support/result.h"

struct SmallGlyph {
    int width = 0, height = 0;  // of the bitmap
    int left = 0, top = 0;      // the bitmap's top left from the pen on the baseline, top upwards
    int advance = 0;
    std::vector<uint8_t> ink;   // width x height, 1 where the glyph sets a pixel, rows from the top

    bool Ink(int col, int row) const { return ink[static_cast<std::size_t>(row * width + col)] != 0; }
};

class LegendFont {
public:
    // The faces in order of preference: a character takes its glyph from the first face that
    // has one, so a second face only fills the gaps of the first. Monochrome, as the picture
    // has flat colours; a face that is not a bitmap font of one size is refused.
    static Result<LegendFont> Load(const std::vector<std::string>& paths);

    // nullptr when no face has c.
    const SmallGlyph* Find(char32_t c) const;

private:
    std::map<char32_t, SmallGlyph> glyphs_;
};

// "U+2196": how the tool names a character in its messages.
std::string CodePointName(char32_t c);

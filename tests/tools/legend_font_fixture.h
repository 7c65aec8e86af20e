// tests/tools/legend_font_fixture.h: the legend font the build draws the picture with, read
// once for all the tests of this binary.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/keyzone_picture/legend_font.h"

inline const std::vector<std::string> LegendFontPaths = {LEGEND_FONT_PATHS};

inline const LegendFont& ShippedLegendFont()
{
    static const LegendFont font = [] {
        auto loaded = LegendFont::Load(LegendFontPaths);
        if (!loaded) throw std::runtime_error(loaded.error());
        return std::move(*loaded);
    }();
    return font;
}

// tools/keyzone_picture/main.cpp: writes Keyzone.pcx, the keyboard the viewer brings to life.
// Usage: make_keyzone_picture OUT.pcx FONT.pcf.gz...
// The fonts are the legends' small font, in order of preference (see LegendFont::Load).
#include <cstdio>
#include <fstream>

#include "support/keyboard_keys.h"
#include "tools/keyzone_picture/layout.h"
#include "tools/keyzone_picture/legend_font.h"
#include "tools/keyzone_picture/palette.h"
#include "tools/keyzone_picture/pcx_writer.h"
#include "tools/keyzone_picture/picture.h"

// Loads the fonts, checks the layout, and only then draws, encodes and writes the picture. The
// layout is checked against the same font that draws it. Exit code 2 means wrong usage, 1 a
// failure reported on stderr, 0 a written file.
int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_keyzone_picture OUT.pcx FONT.pcf.gz...\n");
        return 2;
    }
    const auto font = LegendFont::Load({argv + 2, argv + argc});
    if (!font) {
        std::fprintf(stderr, "make_keyzone_picture: %s\n", font.error().c_str());
        return 1;
    }
    auto problems = CheckLayout(KeyzoneLayout(), *font);
    // Both checks run before anything is reported, so one run lists the problems of both. The
    // output is not opened until the list is empty, which leaves an earlier picture intact.
    for (std::string& p : CheckKeys(KeyzoneLayout(), KeyboardKeys())) problems.push_back(std::move(p));
    for (const auto& p : problems) std::fprintf(stderr, "make_keyzone_picture: %s\n", p.c_str());
    if (!problems.empty()) return 1;

    const auto frame = DrawKeyzonePicture(KeyzoneLayout(), *font);
    const auto file = EncodePcx(PictureWidth, PictureHeight, frame, KeyzonePalette());
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    out.close();
    // Tested after close, which flushes: a failed open, write or flush all show here.
    if (!out) {
        std::fprintf(stderr, "make_keyzone_picture: cannot write %s\n", argv[1]);
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}

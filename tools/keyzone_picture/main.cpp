// tools/keyzone_picture/main.cpp: writes Keyzone.pcx, the keyboard the viewer brings to life.
// Usage: make_keyzone_picture OUT.pcx
#include <cstdio>
#include <fstream>

#include "tools/keyzone_picture/layout.h"
#include "tools/keyzone_picture/palette.h"
#include "tools/keyzone_picture/pcx_writer.h"
#include "tools/keyzone_picture/picture.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_keyzone_picture OUT.pcx\n");
        return 2;
    }
    const auto problems = CheckLayout(KeyzoneLayout());
    for (const auto& p : problems) std::fprintf(stderr, "make_keyzone_picture: %s\n", p.c_str());
    if (!problems.empty()) return 1;

    const auto frame = DrawKeyzonePicture(KeyzoneLayout());
    const auto file = EncodePcx(PictureWidth, PictureHeight, frame, KeyzonePalette());
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_keyzone_picture: cannot write %s\n", argv[1]);
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}

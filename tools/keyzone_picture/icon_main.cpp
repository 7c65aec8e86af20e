// tools/keyzone_picture/icon_main.cpp: writes the desktop icon at one size as a PNG file.
// Usage: make_keyzone_icon SIZE OUT.png FONT.pcf.gz...
// The fonts are the keyboard picture's legend fonts, as make_keyzone_picture takes them.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/keyzone_picture/icon.h"
#include "tools/keyzone_picture/layout.h"
#include "tools/keyzone_picture/legend_font.h"
#include "tools/keyzone_picture/palette.h"
#include "tools/keyzone_picture/picture.h"

int main(int argc, char** argv)
{
    const int size = argc >= 4 ? std::atoi(argv[1]) : 0;
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "usage: make_keyzone_icon SIZE OUT.png FONT.pcf.gz... (SIZE from 16 to 1024)\n");
        return 2;
    }
    const auto font = LegendFont::Load({argv + 3, argv + argc});
    if (!font) {
        std::fprintf(stderr, "make_keyzone_icon: %s\n", font.error().c_str());
        return 1;
    }
    const auto frame = DrawKeyzonePicture(KeyzoneLayout(), *font);
    const auto pixels = DrawIcon(frame, KeyzonePalette(), IconCrop(KeyzoneLayout()), size);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(size);
    image.height = png_uint_32(size);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, argv[2], 0, pixels.data(), 0, nullptr)) {
        std::fprintf(stderr, "make_keyzone_icon: cannot write %s (%s)\n", argv[2], image.message);
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
